// The title of a player's window in a network room: the room's code, and in a battle whose turn
// it is and who plays it.

#include <gtest/gtest.h>

#include <string>

#include "extras/player_kinds.h"
#include "machine/machine.h"
#include "net/room_window.h"
#include "state/game.h"

namespace quadrake {
namespace {

// The turn part drops out when the round is over or the player on turn is 0, which leaves the room
// and the status.
TEST(RoomWindow, TheTitleNamesTheRoomAndInABattleWhoseTurnItIsAndWhoPlaysIt) {
    struct Case {
        const char* name;
        float roundOver;
        float player;
        SeatPresence presence;  // of the player on turn
        const char* status;
    };
    // The status handed in reads "player 2 aiming" in every row, even with player 3 on turn, so
    // the turn part must come from the game. Seat 3 is a SHARP player and reads "computer"
    // although his presence is Here.
    const Case cases[] = {
        {"a human here", No, 2, SeatPresence::Here, "room ABCDE - player 2's turn, here - player 2 aiming"},
        {"a human away", No, 2, SeatPresence::Away, "room ABCDE - player 2's turn, away - player 2 aiming"},
        {"FAIR for him", No, 2, SeatPresence::Fair,
         "room ABCDE - player 2's turn, computer - player 2 aiming"},
        {"a computer player", No, 3, SeatPresence::Here,
         "room ABCDE - player 3's turn, computer - player 2 aiming"},
        {"the results", Yes, 2, SeatPresence::Here, "room ABCDE - player 2 aiming"},
        {"before the first battle", 0, 0, SeatPresence::Here, "room ABCDE - player 2 aiming"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps one row's presence, such as Away at seat 2, out of the
        // next.
        Machine machine(0);
        Game game(machine);
        game.settings.playerType = {0, kHumanType, kHumanType, kSharpType, kHumanType};
        game.round.roundOver = c.roundOver;
        game.round.currentPlayer = c.player;
        game.extras.room.presence[static_cast<std::size_t>(c.player)] = c.presence;
        EXPECT_EQ(RoomStatus(game, "ABCDE", "player 2 aiming"), c.status);
    }
    // An empty status adds no trailing " - " after the room's code.
    Machine machine(0);
    const Game game(machine);
    EXPECT_EQ(RoomStatus(game, "ABCDE", ""), "room ABCDE");
}

}  // namespace
}  // namespace quadrake
