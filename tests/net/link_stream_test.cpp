// A copy's stream through its link when the link takes its seat again: the log it is sent then
// gives the lines the server added while the copy was away, after those it had played and sent;
// a log that does not go on from them is played again from the start.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/link_stream.h"
#include "net/room_copy.h"

namespace quadrake {
namespace {

// A link whose messages from the server the test gives; what the copy sends is dropped.
class GivenLink final : public RoomLink {
public:
    void Send(const ClientMessage&) override {}
    std::optional<ServerMessage> Receive() override {
        if (given.empty()) return std::nullopt;
        ServerMessage message = given.front();
        given.pop_front();
        return message;
    }
    std::optional<std::string> Ended() const override { return std::nullopt; }

    std::deque<ServerMessage> given;
};

// The room's whole log: its first lines, then the stream given.
Log LogOf(const std::vector<std::string>& stream) {
    Log log{RoomLogHeader(RoomStart{3, {}, {}}, "ABCDE.log")};
    log.lines.insert(log.lines.end(), stream.begin(), stream.end());
    return log;
}

struct Rejoin {
    const char* what;
    std::vector<std::string> sent;    // lines of the copy's own lead, after the first lines "a", "b"
    std::vector<std::string> before;  // a stream message just before the log, if any
    std::vector<std::string> log;     // the stream part of the log sent on taking the seat again
    std::optional<std::vector<std::string>> given;  // what the copy is given then; none: the log again
};

TEST(LinkStream, ALogSentOnTakingTheSeatAgainGivesWhatTheServerAddedMeanwhile) {
    const std::vector<Rejoin> cases = {
        {"lines added while away", {}, {}, {"a", "b", "c", "d"}, std::vector<std::string>{"c", "d"}},
        {"after the copy's own lines",
         {"x", "y"},
         {},
         {"a", "b", "x", "y", "lead 0"},
         std::vector<std::string>{"lead 0"}},
        {"after a stream just before", {}, {"c"}, {"a", "b", "c", "d"}, std::vector<std::string>{"c", "d"}},
        {"nothing added", {"x"}, {}, {"a", "b", "x"}, std::vector<std::string>{}},
        {"own lines never taken", {"x"}, {}, {"a", "b", "seat 2 away"}, std::nullopt},
        {"a log shorter than the stream", {}, {}, {"a"}, std::nullopt},
        {"another stream", {}, {}, {"a", "c", "d"}, std::nullopt},
    };
    for (const Rejoin& rejoin : cases) {
        SCOPED_TRACE(rejoin.what);
        GivenLink link;
        LinkStream stream(link, {"a", "b"});
        std::vector<std::string> lines;
        ASSERT_EQ(stream.Await(lines, 0), RoomStream::Came::CatchUp);
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
        if (!rejoin.sent.empty()) stream.Send(rejoin.sent);
        if (!rejoin.before.empty()) link.given.emplace_back(Stream{rejoin.before});
        link.given.emplace_back(LogOf(rejoin.log));
        lines.clear();
        if (!rejoin.given) {
            EXPECT_EQ(stream.Await(lines, 0), RoomStream::Came::Again);
            EXPECT_EQ(lines, rejoin.log) << "the room's whole stream, to play from the start";
            link.given.emplace_back(Stream{{"e"}});
            lines.clear();
            EXPECT_EQ(stream.Await(lines, 0), RoomStream::Came::Lines);
            EXPECT_EQ(lines, (std::vector<std::string>{"e"})) << "and what follows it";
            continue;
        }
        const RoomStream::Came came = stream.Await(lines, 0);
        EXPECT_EQ(lines, *rejoin.given);
        EXPECT_EQ(came, rejoin.given->empty() ? RoomStream::Came::Nothing : RoomStream::Came::Lines);
        // What comes after goes on from there, once only.
        link.given.emplace_back(LogOf(rejoin.log));
        lines.clear();
        EXPECT_EQ(stream.Await(lines, 0), RoomStream::Came::Nothing);
        EXPECT_TRUE(lines.empty());
    }
}

}  // namespace
}  // namespace quadrake
