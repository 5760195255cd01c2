// quadrake-server: the server of network rooms.

#include <iostream>
#include <stdexcept>

#include "server_program.h"

int main(int argc, char** argv) {
    const quadrake::ServerCommand command = quadrake::ReadServerCommandLine(argc, argv, std::cout, std::cerr);
    if (!command.options) return command.status;
    // The room's game that referees each room comes with the network game's clients; until then a
    // room cannot be made, and the client is told so.
    const quadrake::RefereeFactory referees =
        [](const std::vector<std::string>&) -> std::unique_ptr<quadrake::Referee> {
        throw std::runtime_error("this server has no referee of the room's game yet");
    };
    return quadrake::RunServer(*command.options, referees, quadrake::RoomLimits{}, std::cout, std::cerr);
}
