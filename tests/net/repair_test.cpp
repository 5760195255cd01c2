// A copy of a room's game catching up and being repaired: what the stream held before the copy
// came to it is played as fast as it goes, the hand seeing none of it and no hash sent; a copy
// whose game came apart from the room's, given the stream again from its start, starts its game
// again from the room's start and goes on as the referee does.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extras/player_kinds.h"
#include "net/heard_link.h"
#include "net/link_stream.h"
#include "net/room_copy.h"
#include "net/room_game.h"
#include "net/room_hub.h"
#include "support/hang_guard.h"
#include "support/menu_session.h"

namespace quadrake {
namespace {

RoomStart HumanAndSharp() { return RoomStart{4321, {kHumanType, kSharpType}, {}}; }

// The creator's hand: START, a shot with Space at each of his turns (each far apart on his hand's
// clock, which runs only while he leads, so that each falls in a turn of his own; Space does
// nothing on the results), then OK on the results and QUIT in the menu.
std::string CreatorsHand() {
    std::string hand = "wait 200\nkey enter\n";
    for (int shot = 0; shot < 10; ++shot) {
        hand += "wait 400\nmouse " + std::to_string(150 + 20 * shot) + " " + std::to_string(250 - 10 * shot) +
                "\nwait 300\nkey space\nwait 4000\n";
    }
    return hand + "key enter\nwait 1000\nkey esc\n";
}

// A room's game played through, with its referee: the creator against a SHARP player.
struct PlayedRoom {
    std::unique_ptr<testing::RoomHub> hub = std::make_unique<testing::RoomHub>(HumanAndSharp());
    std::vector<std::string> stream;

    PlayedRoom() {
        hub->SetHere(1, true);
        hub->StartCopy(1, CreatorsHand());
        hub->RunServer(40000);
        std::istringstream text(hub->LogText("room.log"));
        std::string line;
        std::getline(text, line);  // the recording's first line
        while (std::getline(text, line)) stream.push_back(line);
    }
    std::optional<std::uint64_t> TurnHash(int turn) const { return hub->Referee().TurnHash(turn); }
};

// The index just past the stream's n-th mark where the lead passes (counted from 1).
std::size_t PastMark(const std::vector<std::string>& stream, int n) {
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i].rfind("lead ", 0) == 0 && --n == 0) return i + 1;
    }
    ADD_FAILURE() << "too few marks";
    return stream.size();
}

// A stream given in parts, each as the kind of lines it says, then closed; the hashes sent kept.
class PartsStream final : public RoomStream {
public:
    struct Part {
        Came came;
        std::vector<std::string> lines;
    };
    explicit PartsStream(std::vector<Part> parts) : parts_(std::move(parts)) {}
    Came Await(std::vector<std::string>& lines, double /*patienceSeconds*/) override {
        if (next_ == parts_.size()) return Came::Closed;
        const Part& part = parts_[next_++];
        if (part.came == Came::Again) lines.clear();
        lines.insert(lines.end(), part.lines.begin(), part.lines.end());
        return part.came;
    }
    bool Send(const std::vector<std::string>& /*lines*/) override { return true; }
    void Hashed(int turn, std::uint64_t hash, std::string_view /*state*/) override {
        hashes.push_back({turn, hash, next_});
    }

    struct Sent {
        int turn;
        std::uint64_t hash;
        std::size_t partsGiven;  // how many parts the stream had given when the hash was sent
    };
    std::vector<Sent> hashes;

private:
    std::vector<Part> parts_;
    std::size_t next_ = 0;
};

// A hand that only notes the copy's clock at each call the copy makes of it.
class NotingHand final : public Host {
public:
    NotingHand(const FollowingHost* const& copy, std::vector<double>& times) : copy_(copy), times_(times) {}
    void Poll() override { Note(); }
    void Delay(double /*seconds*/) override { Note(); }
    double ClockSeconds() override { return 0; }
    void PlaySound(const SoundCue& /*cue*/) override { Note(); }

private:
    void Note() { times_.push_back(copy_->NowMs()); }
    const FollowingHost* const& copy_;
    std::vector<double>& times_;
};

std::string PlayCopy(PartsStream& stream, std::vector<double>* handTimes = nullptr) {
    const FollowingHost* copy = nullptr;
    return PlayRoomCopy(HumanAndSharp(), testing::BuiltProgramDir(), [&](Machine& machine, Game& game) {
        std::unique_ptr<Host> hand;
        if (handTimes) hand = std::make_unique<NotingHand>(copy, *handTimes);
        auto host = std::make_unique<FollowingHost>(game, machine.inputState, machine.screen, 0, stream,
                                                    std::move(hand));
        copy = host.get();
        return host;
    });
}

double EndMsOf(const std::vector<std::string>& lines) {
    double ms = 0;
    for (const std::string& line : lines) {
        if (line.rfind("wait ", 0) == 0) ms += std::stod(line.substr(5));
    }
    return ms;
}

using Came = RoomStream::Came;

TEST(Repair, ACopyGivenTheStreamAgainStartsAgainAndGoesOnAsTheReferee) {
    const testing::HangGuard guard(60);
    const PlayedRoom room;
    ASSERT_TRUE(room.hub->Referee().Ended());
    const std::vector<std::string>& stream = room.stream;
    PartsStream whole({{Came::Lines, stream}});
    const std::string end = PlayCopy(whole);

    // The copy comes apart in the second turn: a mouse the room's game never had.
    const std::size_t apart = PastMark(stream, 2);
    std::vector<std::string> strayed(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(apart));
    strayed.push_back("mouse 7 7");
    const std::size_t more = PastMark(stream, 4);
    strayed.insert(strayed.end(), stream.begin() + static_cast<std::ptrdiff_t>(apart),
                   stream.begin() + static_cast<std::ptrdiff_t>(more));
    const std::size_t again = PastMark(stream, 6);
    PartsStream repaired(
        {{Came::Lines, strayed},
         {Came::Again, {stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(again)}},
         {Came::Lines, {stream.begin() + static_cast<std::ptrdiff_t>(again), stream.end()}}});
    EXPECT_TRUE(PlayCopy(repaired) == end) << "the repaired copy ends where the room's game ended";

    int wrong = 0;
    int afterRepair = 0;
    for (const PartsStream::Sent& sent : repaired.hashes) {
        SCOPED_TRACE("turn " + std::to_string(sent.turn));
        ASSERT_NE(sent.partsGiven, 2U) << "a hash sent while the copy caught up";
        if (sent.partsGiven == 1) {
            wrong += sent.hash != room.TurnHash(sent.turn) ? 1 : 0;
        } else {
            EXPECT_EQ(sent.hash, room.TurnHash(sent.turn));
            ++afterRepair;
        }
    }
    EXPECT_GE(wrong, 1) << "the stray mouse made the copy come apart";
    EXPECT_GE(afterRepair, 1);
}

TEST(Repair, WhatTheStreamHeldBeforeTheCopyCameIsPlayedWithoutTheHandOrHashes) {
    const testing::HangGuard guard(60);
    const PlayedRoom room;
    const std::vector<std::string>& stream = room.stream;
    const std::size_t joined = PastMark(stream, 3);
    const std::vector<std::string> before(stream.begin(),
                                          stream.begin() + static_cast<std::ptrdiff_t>(joined));
    PartsStream late({{Came::CatchUp, before},
                      {Came::Lines, {stream.begin() + static_cast<std::ptrdiff_t>(joined), stream.end()}}});
    std::vector<double> handTimes;
    PartsStream whole({{Came::Lines, stream}});
    EXPECT_TRUE(PlayCopy(late, &handTimes) == PlayCopy(whole));
    ASSERT_FALSE(handTimes.empty());
    // The catch-up ends where the copy waits for the stream: within a pause of the lines' end.
    EXPECT_GE(*std::min_element(handTimes.begin(), handTimes.end()), EndMsOf(before) - 20);
    ASSERT_FALSE(late.hashes.empty());
    for (const PartsStream::Sent& sent : late.hashes) {
        EXPECT_EQ(sent.partsGiven, 2U) << "turn " << sent.turn;
        EXPECT_EQ(sent.hash, room.TurnHash(sent.turn)) << "turn " << sent.turn;
    }
}

// A repair gives the whole stream again, lines that came before it in the same look dropped, and
// the link answers with the copy's state of the turn it names, or none when that is no longer
// kept; what comes after it follows.
TEST(Repair, TheLinkGivesTheStreamAgainAndAnswersWithTheCopysStateOfThatTurn) {
    std::vector<std::string> log = RoomLogHeader(RoomStart{5, {}, {}}, "ABCDE.log");
    log.insert(log.end(), {"lead 1", "wait 10"});
    for (const int turn : {2, 9}) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        testing::HeardLink link({Stream{{"wait 5"}}, Repair{turn, log}, Stream{{"key a"}}});
        LinkStream stream(link, {});
        stream.Hashed(1, 11, R"({"turn":1})");
        stream.Hashed(2, 22, R"({"turn":2})");
        std::vector<std::string> lines;
        EXPECT_EQ(stream.Await(lines, 0), Came::Again);
        EXPECT_EQ(lines, (std::vector<std::string>{"lead 1", "wait 10"}));
        ASSERT_EQ(link.sent.size(), 3U);
        const auto* replaying = std::get_if<Replaying>(&link.sent.back());
        ASSERT_NE(replaying, nullptr);
        EXPECT_EQ(replaying->turn, turn);
        EXPECT_EQ(replaying->state, turn == 2 ? R"({"turn":2})" : "");
        lines.clear();
        EXPECT_EQ(stream.Await(lines, 0), Came::Lines);
        EXPECT_EQ(lines, (std::vector<std::string>{"key a"}));
    }
    testing::HeardLink noRoom({Repair{1, {"wait 1"}}});
    LinkStream stream(noRoom, {});
    std::vector<std::string> lines;
    EXPECT_THROW(stream.Await(lines, 0), StreamFault);
}

}  // namespace
}  // namespace quadrake
