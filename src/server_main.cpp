// quadrake-server: the server of network rooms.

#include <iostream>

#include "net/room_game.h"
#include "program_dir.h"
#include "server_program.h"

int main(int argc, char** argv) {
    const quadrake::ServerCommand command = quadrake::ReadServerCommandLine(argc, argv, std::cout, std::cerr);
    if (!command.options) return command.status;
    // Each room is refereed by the server's own copy of its game, played up to the end of its log.
    const quadrake::RefereeFactory referees =
        [dataDir = quadrake::ProgramDataDir()](
            const std::vector<std::string>& log) -> std::unique_ptr<quadrake::Referee> {
        return quadrake::RefereeOfLog(log, dataDir);
    };
    return quadrake::RunServer(*command.options, referees, quadrake::RoomLimits{}, std::cout, std::cerr);
}
