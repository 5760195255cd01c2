// A room of network play in one process: two human seats whose hands play scripts, a SHARP seat
// that the server plays and a spectator. Every copy's state after every turn is the referee's, and
// the room's log replayed by the program makes the same game. A spectator who comes late catches
// up by replaying the log; a player away at his turn is waited for, then played for, then back.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "extras/player_kinds.h"
#include "net/log_replay.h"
#include "net/room_hub.h"
#include "support/hang_guard.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::LogReplay;
using testing::RoomHub;

constexpr double kSeed = 4321;
const char* const kSeedText = "4321";
const char* const kPlayers = "human,human,sharp";

RoomStart ThreePlayers() { return RoomStart{kSeed, {kHumanType, kHumanType, kSharpType}, {}}; }

// The creator: START, his shot (the SHARP player knocks him out before his next turn), OK on the
// results, QUIT. His hand's clock runs only while he leads, so each line follows the one before
// in his own turns.
const char* const kCreatorHand = R"(wait 200
key enter
wait 400
mouse 200 150
wait 300
key enter
wait 2000
key enter
wait 1000
key esc
)";

// The second player: a shot in each of his turns.
const char* const kSecondHand = R"(wait 300
mouse 420 160
wait 300
key +
key enter
wait 500
mouse 400 100
wait 300
key enter
wait 500
key enter
)";

void ExpectSameHashes(const RoomHub::Copy& copy, RoomGame& referee, int turns) {
    EXPECT_EQ(copy.failure, "") << "seat " << copy.seat;
    for (int turn = 1; turn <= turns; ++turn) {
        ASSERT_EQ(copy.hashes.count(turn), 1U) << "seat " << copy.seat << ", turn " << turn;
        EXPECT_EQ(copy.hashes.at(turn), referee.TurnHash(turn)) << "seat " << copy.seat << ", turn " << turn;
    }
}

TEST(Room, EveryCopyAndTheLogsReplayAgreeAfterEveryTurn) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room");
    RoomHub hub(ThreePlayers());
    hub.SetHere(1, true);
    hub.SetHere(2, true);
    const RoomHub::Copy& creator = hub.StartCopy(1, kCreatorHand);
    const RoomHub::Copy& second = hub.StartCopy(2, kSecondHand);
    // The spectator comes in the battle's third turn.
    const RoomHub::Copy* spectator = nullptr;
    hub.RunServer(20000, [&spectator](RoomHub& room) {
        if (!spectator && room.Referee().TurnHash(2)) spectator = &room.StartCopy(0);
    });
    ASSERT_NE(spectator, nullptr);

    EXPECT_TRUE(hub.Referee().Ended()) << "the creator's QUIT ends the room's game";
    EXPECT_EQ(hub.Referee().Failure(), "");
    const LogReplay replay =
        testing::ReplayLog(dir.Write("room.log", hub.LogText("room.log")), kSeedText, kPlayers);
    EXPECT_EQ(replay.status, 0);
    const int turns = static_cast<int>(replay.hashes.size());
    EXPECT_GE(turns, 3) << "every seat had a turn";
    for (const auto& [turn, hash] : replay.hashes)
        EXPECT_EQ(hub.Referee().TurnHash(turn), hash) << "turn " << turn;
    for (const RoomHub::Copy* copy : {&creator, &second, spectator}) {
        ExpectSameHashes(*copy, hub.Referee(), turns);
        EXPECT_TRUE(copy->finalState == replay.finalState) << "seat " << copy->seat << " ends elsewhere";
    }
    EXPECT_EQ(hub.RefusedBatches(), 0);
}

// The second player types in the menu, where the creator leads: what he typed is not his to
// send when his own turn comes.
TEST(Room, WhatAPlayerTypesWhileAnotherLeadsChangesNothing) {
    const testing::HangGuard guard(120);
    RoomHub hub(ThreePlayers());
    hub.SetHere(1, true);
    hub.SetHere(2, true);
    hub.StartCopy(1, kCreatorHand);
    hub.StartCopy(2, "wait 50\nkey x\nmouse 10 10\npress\nrelease\nwheel down\nwait 30000\n", true);
    hub.RunServer(20000);
    ASSERT_TRUE(hub.Holds("lead 2")) << "the second player's turn came";
    const std::string log = hub.LogText("room.log");
    for (const char* typed : {"key x", "press", "wheel down"})
        EXPECT_EQ(log.find(typed), std::string::npos) << typed;
    EXPECT_EQ(hub.RefusedBatches(), 0);
}

// The creator of a room of two: START, a shot in each of his first two turns, and at the third he
// leaves the battle (Esc, Y) and ends the game in the menu. Each move waits longer than a shot's
// flight, which his hand's clock runs through while he still leads, so that it falls in a turn.
const char* const kWaitingCreatorHand = R"(wait 200
key enter
wait 4000
mouse 150 250
wait 300
key enter
wait 4000
mouse 500 250
wait 300
key enter
wait 4000
key esc
wait 100
key y
wait 3000
key esc
)";

// The player who comes back: a shot in his turn.
const char* const kReturningHand = R"(wait 4000
mouse 300 200
wait 300
key enter
)";

// The time of the first line of the log's stream that reads so, on the game's clock.
double TimeOf(const Script& log, ScriptAction::Kind kind, int seat, const std::string& text = "") {
    for (const ScriptAction& action : log.actions) {
        if (action.kind == kind && action.x == seat && action.text == text) return action.timeMs;
    }
    ADD_FAILURE() << "no such line";
    return 0;
}

TEST(Room, AnAwayPlayersTurnWaitsThenAComputerPlaysItUntilHeIsBack) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room-away");
    RoomHub hub(RoomStart{kSeed, {kHumanType, kHumanType}, {}});
    hub.SetHere(1, true);
    const RoomHub::Copy& creator = hub.StartCopy(1, kWaitingCreatorHand);
    // He comes back while the computer plays his turn, and replays the log to catch up.
    const RoomHub::Copy* returning = nullptr;
    hub.RunServer(40000, [&returning](RoomHub& room) {
        if (!returning && room.Holds("seat 2 fair")) {
            room.SetHere(2, true);
            returning = &room.StartCopy(2, kReturningHand);
        }
    });
    ASSERT_NE(returning, nullptr);
    EXPECT_TRUE(hub.Referee().Ended());
    EXPECT_EQ(hub.Referee().Failure(), "");

    const std::string logText = hub.LogText("away.log");
    const Script log = ParseScript(logText, "away.log");
    const double awayFrom = TimeOf(log, ScriptAction::Kind::Seat, 2, "away");
    const double waitFrom = TimeOf(log, ScriptAction::Kind::Lead, 0);
    const double fairFrom = TimeOf(log, ScriptAction::Kind::Seat, 2, "fair");
    const double backFrom = TimeOf(log, ScriptAction::Kind::Seat, 2, "here");
    EXPECT_LE(awayFrom, waitFrom);
    // The game's clock counts seconds in single precision: near noon, to about 4 ms.
    EXPECT_GE(fairFrom - waitFrom, 30000 - 4) << "his turn waits 30 s on the game's clock";
    EXPECT_LT(fairFrom - waitFrom, 30100);
    EXPECT_LT(fairFrom, backFrom);

    const LogReplay replay = testing::ReplayLog(dir.Write("away.log", logText), kSeedText, "human,human");
    EXPECT_EQ(replay.status, 0);
    const auto said = [&replay](const std::string& status) {
        return std::find(replay.statuses.begin(), replay.statuses.end(), status) != replay.statuses.end();
    };
    EXPECT_TRUE(said("player 2 away, 30 s"));
    EXPECT_TRUE(said("player 2 away, 1 s"));
    EXPECT_TRUE(said("player 2 (FAIR) aiming")) << "a FAIR computer player takes his turn";
    const int turns = static_cast<int>(replay.hashes.size());
    EXPECT_GE(turns, 3) << "he had a turn of his own after the computer's";
    for (const auto& [turn, hash] : replay.hashes)
        EXPECT_EQ(hub.Referee().TurnHash(turn), hash) << "turn " << turn;
    for (const RoomHub::Copy* copy : {&creator, returning}) {
        ExpectSameHashes(*copy, hub.Referee(), turns);
        EXPECT_TRUE(copy->finalState == replay.finalState) << "seat " << copy->seat << " ends elsewhere";
    }
    EXPECT_EQ(hub.RefusedBatches(), 0);
}

// A player whose connection drops in the middle of his own turn: the server says he is away, his
// turn waits for him, then a computer player takes it.
TEST(Room, APlayerGoneInHisOwnTurnIsWaitedForThenPlayedFor) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room-gone");
    // On this battlefield the FAIR player who takes over his turns leaves the creator in play for
    // all three of his turns.
    RoomHub hub(RoomStart{3, {kHumanType, kHumanType}, {}});
    hub.SetHere(1, true);
    hub.SetHere(2, true);
    const RoomHub::Copy& creator = hub.StartCopy(1, kWaitingCreatorHand);
    // He sits in his turn without a move until his connection drops.
    RoomHub::Copy& gone = hub.StartCopy(2, "wait 100000\n");
    // It drops once his own lines have come into the stream, however fast his copy runs.
    hub.RunServer(40000, [&gone](RoomHub& room) {
        if (gone.gone || room.Referee().Lead() != 2 || !room.Referee().TurnHash(1)) return;
        if (room.LinesFrom(gone) >= 3) {
            room.SetHere(2, false);
            room.Drop(gone);
        }
    });
    EXPECT_TRUE(gone.gone);
    EXPECT_TRUE(hub.Referee().Ended());
    const std::string logText = hub.LogText("gone.log");
    const Script log = ParseScript(logText, "gone.log");
    EXPECT_LT(TimeOf(log, ScriptAction::Kind::Lead, 2), TimeOf(log, ScriptAction::Kind::Seat, 2, "away"));
    // His turn waits from where the game took the line that says he is away.
    EXPECT_GE(
        TimeOf(log, ScriptAction::Kind::Seat, 2, "fair") - TimeOf(log, ScriptAction::Kind::Seat, 2, "away"),
        30000 - 4);

    const LogReplay replay = testing::ReplayLog(dir.Write("gone.log", logText), "3", "human,human");
    EXPECT_EQ(replay.status, 0);
    const int turns = static_cast<int>(replay.hashes.size());
    EXPECT_GE(turns, 2);
    ExpectSameHashes(creator, hub.Referee(), turns);
    EXPECT_TRUE(creator.finalState == replay.finalState);
}

}  // namespace
}  // namespace quadrake
