#include "support/test_machine.h"

#include "replay/script.h"
#include "json/state_dump.h"

namespace quadrake::testing {

TestMachine::TestMachine(const std::string& scriptText, double pace) : machine(pace) {
    auto headless = std::make_unique<HeadlessHost>(ScriptPlayer(
        ParseScript(scriptText, "test-script"), screen, inputState, [this] { return StateDump(*game); }));
    host = headless.get();
    machine.Attach(std::move(headless));
}

}  // namespace quadrake::testing
