/*
 * Builds the scripted host that feeds a test's input to the machine and dumps the game's state.
 */
#include "support/test_machine.h"

#include "headless/script_files.h"
#include "json/state_dump.h"
#include "replay/script.h"

namespace quadrake::testing {

TestMachine::TestMachine(const std::string& scriptText, double pace) : machine(pace) {
    // The dump callback keeps this pointer, so the object must stay where it was built.
    auto headless = std::make_unique<HeadlessHost>(
        ScriptPlayer(ParseScript(scriptText, "test-script"), screen, inputState,
                     PngAndJsonFiles(screen, [this] { return StateDump(*game); })));
    // Taken before the move below gives the pointer away.
    host = headless.get();
    machine.Attach(std::move(headless));
}

}  // namespace quadrake::testing
