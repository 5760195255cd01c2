#include "support/test_machine.h"

#include "game/state_dump.h"
#include "platform/script.h"

namespace quadrake::testing {

TestMachine::TestMachine(const std::string& scriptText, double pace) {
    ScriptPlayer player(ParseScript(scriptText, "test-script"), screen, inputState,
                        [this] { return StateDump(*game); });
    host = std::make_unique<HeadlessHost>(std::move(player));
    input = std::make_unique<Input>(inputState, screen, *host);
    services = std::make_unique<Services>(*host, pace);
    game = std::unique_ptr<Game>(new Game{screen, *input, *services, {}});
}

}  // namespace quadrake::testing
