// The referee takes from a player only the moves of his hand and the clock, and nothing sent where
// the lead passes: what it refuses changes nothing in the room's game.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "extras/player_kinds.h"
#include "net/room_game.h"
#include "net/state_hash.h"
#include "support/menu_session.h"

namespace quadrake {
namespace {

RoomStart TwoHumans() { return RoomStart{4321, {kHumanType, kHumanType}, {}}; }

TEST(Referee, LinesThatAreNoMoveOfTheHandAreRefusedAndChangeNothing) {
    RoomGame referee(TwoHumans(), testing::BuiltProgramDir());
    ASSERT_EQ(referee.Play({"mouse 100 50", "wait 20"}).count, 2U);
    const std::string before = referee.StateText();
    const char* const refused[] = {
        "screenshot /tmp/shot.png",
        "state /tmp/state.json",
        "quit",
        "settings {}",
        "lead 2",
        "seat 2 fair",
        "jump 3",
        "mouse 1",
        "wait 60001",
        "key a\nquit",
        "click 10 10",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        const TakenLines taken = referee.Play({line, "mouse 1 2"});
        EXPECT_EQ(taken.count, 0U);
        EXPECT_NE(taken.refused, "");
        EXPECT_EQ(referee.StateText(), before);
    }
    EXPECT_EQ(referee.Play({"wait 60000", "press", "key ~    # typed: the hash key"}).count, 3U)
        << "a minute's wait, a press and the hash key as the recorder writes it are moves";
}

TEST(Referee, LinesSentPastThePointWhereTheLeadPassesAreOutOfTurn) {
    // START, then the time it takes to come to the first turn.
    const std::vector<std::string> toTheTurn{"wait 200", "key enter", "wait 3000"};
    RoomGame referee(TwoHumans(), testing::BuiltProgramDir());
    RoomGame unsent(TwoHumans(), testing::BuiltProgramDir());
    ASSERT_EQ(unsent.Play(toTheTurn).count, toTheTurn.size());

    std::vector<std::string> sent = toTheTurn;
    sent.insert(sent.end(), {"mouse 5 5", "key enter"});
    const TakenLines taken = referee.Play(sent);
    EXPECT_EQ(taken.count, toTheTurn.size());
    EXPECT_EQ(taken.refused, "sent where the lead passes, out of turn");
    EXPECT_EQ(referee.StateText(), unsent.StateText());

    // The server's mark passes the lead to player 1, who is here, and his lines are taken.
    Presence bothHere;
    bothHere.here[1] = bothHere.here[2] = true;
    EXPECT_EQ(referee.OwnLines(0, bothHere), (std::vector<std::string>{"lead 1"}));
    EXPECT_EQ(referee.Lead(), 1);
    EXPECT_EQ(referee.Play({"mouse 5 5", "wait 10"}).count, 2U);
}

TEST(Referee, OnceItsGameHasEndedItGivesTheStateOfTheEnd) {
    RoomGame referee(TwoHumans(), testing::BuiltProgramDir());
    RoomGame unended(TwoHumans(), testing::BuiltProgramDir());
    ASSERT_EQ(unended.Play({"mouse 100 50", "wait 200"}).count, 2U);
    const std::string beforeQuit = unended.StateText();
    // The menu's Esc ends the room's game, whose thread is gone with it.
    referee.Play({"mouse 100 50", "wait 200", "key esc", "wait 100"});
    ASSERT_TRUE(referee.Ended());
    const nlohmann::json end = nlohmann::json::parse(referee.StateText());
    EXPECT_EQ(end["extras"], nlohmann::json::parse(beforeQuit)["extras"]);
    EXPECT_EQ(end["input"]["mouseX"], 100);
    EXPECT_EQ(end["settings"], nlohmann::json::parse(beforeQuit)["settings"]);
    EXPECT_EQ(referee.Lead(), 0);
}

TEST(Referee, APlayerBackInHisOwnTurnAfterTheStreamSaidHimAwayIsSaidBack) {
    RoomGame referee(TwoHumans(), testing::BuiltProgramDir());
    Presence bothHere;
    bothHere.here[1] = bothHere.here[2] = true;
    Presence firstHere;
    firstHere.here[1] = true;
    ASSERT_EQ(referee.Play({"wait 200", "key enter", "wait 3000"}).count, 3U);
    ASSERT_EQ(referee.OwnLines(0, bothHere), (std::vector<std::string>{"lead 1"}));
    ASSERT_EQ(referee.Play({"mouse 150 250", "wait 300", "key enter", "wait 4000"}).count, 4U);
    ASSERT_EQ(referee.OwnLines(1, bothHere), (std::vector<std::string>{"lead 2"}));
    // The second player fires, and his connection drops while his missile flies.
    ASSERT_EQ(referee.Play({"mouse 150 250", "wait 300", "key enter", "wait 100"}).count, 4U);
    const std::vector<std::string> gone = referee.OwnLines(2, firstHere);
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(gone.front(), "seat 2 away");
    // Back before his turn is over: every copy has him away until the server says him back, his
    // own copy too, which leads nothing until then.
    const std::vector<std::string> back = referee.OwnLines(3, bothHere);
    ASSERT_FALSE(back.empty()) << "the server waits for a player whom every copy has away";
    EXPECT_EQ(back.front(), "seat 2 here");
}

// A room of two humans as a server makes it: its players in its settings line, and a gravity of its
// own.
RoomStart TwoHumansBySettings() {
    RoomStart start{4321, {}, {}};
    start.settings.numPlayers = 2;
    start.settings.gravity = 25;
    start.settings.playerType = std::array<float, 5>{0, kHumanType, kHumanType, kHumanType, kHumanType};
    return start;
}

TEST(Referee, MadeFromARoomsLogItStandsWhereTheLiveOneStood) {
    const RoomStart start = TwoHumansBySettings();
    RoomGame live(start, testing::BuiltProgramDir());
    std::vector<std::string> log = RoomLogHeader(start, "ABCDE.log");
    const auto play = [&](const std::vector<std::string>& lines) {
        ASSERT_EQ(live.Play(lines).count, lines.size());
        log.insert(log.end(), lines.begin(), lines.end());
    };
    Presence firstHere;
    firstHere.here[1] = true;
    const auto own = [&](double now) {
        const std::vector<std::string> lines = live.OwnLines(now, firstHere);
        log.insert(log.end(), lines.begin(), lines.end());
        return lines;
    };
    play({"wait 200", "key enter", "wait 3000"});
    // The second player is away at the first turn's mark: the server says so.
    EXPECT_EQ(own(1), (std::vector<std::string>{"lead 1", "seat 2 away", "wait 1"}));
    play({"mouse 150 250", "wait 300", "key enter", "wait 4000"});
    own(2);
    ASSERT_NE(log.back(), "lead 1") << "the turn passed to the second player, away";

    const std::unique_ptr<RoomGame> resumed = RefereeOfLog(log, testing::BuiltProgramDir());
    EXPECT_EQ(resumed->StateText(), live.StateText());
    EXPECT_EQ(resumed->Lead(), live.Lead());
    EXPECT_EQ(resumed->TurnHash(1), live.TurnHash(1));
    ASSERT_TRUE(resumed->TurnHash(1));
    // It knows whom the stream said away: nothing to say again of him.
    EXPECT_EQ(resumed->OwnLines(2, firstHere), live.OwnLines(2, firstHere));
}

TEST(Referee, ALogThatIsNoRoomsIsRefused) {
    const std::vector<std::string> header = RoomLogHeader(TwoHumansBySettings(), "ABCDE.log");
    struct Case {
        const char* what;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no recording", {"# a script", "wait 10"}},
        {"of the classic game",
         {"# quadrake 1.0.2 recording, seed 12: replay with quadrake --headless --seed 12 "
          "--script A.log"}},
        {"players on its first line", RoomLogHeader(RoomStart{12, {kHumanType, kHumanType}, {}}, "A.log")},
        {"bad settings", {header[0], "settings {\"gravity\":\"down\"}"}},
        {"a line that names a file", {header[0], header[1], "wait 10", "screenshot /tmp/x.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(RefereeOfLog(c.log, testing::BuiltProgramDir()), std::runtime_error);
    }
}

TEST(StateHash, IsFnv1aOf64Bits) {
    struct Case {
        const char* text;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
    };
    for (const Case& c : cases) EXPECT_EQ(Fnv1a64(c.text), c.hash) << c.text;
}

// The room's game says which seats a computer plays: those its creator made computers, and an
// away player's once a FAIR player takes his turns; none beyond the game's players.
TEST(Referee, ItSaysWhichSeatsAComputerPlays) {
    RoomGame referee(RoomStart{4321, {kHumanType, kSharpType}, {}}, testing::BuiltProgramDir());
    const auto computers = [&referee] {
        std::vector<bool> seats;
        for (int seat = 1; seat <= 4; ++seat) seats.push_back(referee.ComputerPlays(seat));
        return seats;
    };
    EXPECT_EQ(computers(), (std::vector<bool>{false, true, false, false}));
    referee.Resume({"seat 1 away", "wait 1"});
    EXPECT_EQ(computers(), (std::vector<bool>{false, true, false, false})) << "away, waited for";
    referee.Resume({"seat 1 fair", "wait 1"});
    EXPECT_EQ(computers(), (std::vector<bool>{true, true, false, false}));
    referee.Resume({"seat 1 here", "wait 1"});
    EXPECT_EQ(computers(), (std::vector<bool>{false, true, false, false}));
}

}  // namespace
}  // namespace quadrake
