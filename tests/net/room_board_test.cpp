// The board of a player's ONLINE page in a room: the server's word of who sits where, as the link
// hears it beside the room's stream, which it changes in nothing.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/heard_link.h"
#include "net/link_stream.h"

namespace quadrake {
namespace {

using Presence = SeatsMessage::Presence;

using testing::HeardLink;

TEST(RoomBoardTest, TheServersWordOfTheSeatsIsPutOnTheBoard) {
    struct Case {
        const char* name;
        SeatsMessage seats;
        std::array<BoardPresence, 5> shown;
    };
    const auto open = BoardPresence::Open;
    const std::vector<Case> cases{
        {"each kind",
         {{{1, Presence::Here}, {2, Presence::Away}, {3, Presence::Computer}, {4, Presence::Open}}, 2},
         {open, BoardPresence::Here, BoardPresence::Away, BoardPresence::Computer, open}},
        {"seats not named are open",
         {{{2, Presence::Here}}, 0},
         {open, open, BoardPresence::Here, open, open}},
        {"no seat beyond the fourth",
         {{{0, Presence::Here}, {5, Presence::Here}}, 0},
         {open, open, open, open, open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomBoard board;
        board.seats.fill(BoardPresence::Here);
        ShowSeats(c.seats, board);
        EXPECT_EQ(board.seats, c.shown);
        EXPECT_EQ(board.spectators, c.seats.spectators);
        EXPECT_EQ(board.changes, 1U);
    }
}

TEST(RoomBoardTest, TheLinkPutsWhatItHearsOnTheBoardAndTheStreamGoesOn) {
    HeardLink link(
        {Stream{{"wait 5"}}, SeatsMessage{{{1, Presence::Here}, {2, Presence::Away}}, 3}, Stream{{"key a"}}});
    LinkStream stream(link, {"wait 1"});
    RoomBoard board;
    stream.ShowSeatsOn(board);
    std::vector<std::string> lines;
    // The stream the room had played comes first, alone, as the copy's catch-up.
    EXPECT_EQ(stream.Await(lines, 0), RoomStream::Came::CatchUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"wait 1"}));
    EXPECT_EQ(stream.Await(lines, 0), RoomStream::Came::Lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"wait 1", "wait 5", "key a"}));
    EXPECT_EQ(board.seats[2], BoardPresence::Away);
    EXPECT_EQ(board.spectators, 3);
    EXPECT_EQ(board.changes, 1U);
}

}  // namespace
}  // namespace quadrake
