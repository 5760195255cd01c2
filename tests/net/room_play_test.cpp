// A player's copy of a room as the program plays it, on a link of the test's own: the room the
// options name, the new room's code told, the seat's token kept and offered again, the end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "net/link_stream.h"
#include "net/room_copy.h"
#include "net/room_play.h"
#include "support/hang_guard.h"
#include "support/menu_session.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

// 32 hexadecimal digits, which must come back from the token's file unchanged; a file with other
// text yields no token.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// A server that seats the copy, gives it the room's log, and then, if a reason is given, ends
// the link with it once the copy has taken everything.
class GivenLink final : public RoomLink {
public:
    GivenLink(std::deque<ServerMessage> messages, std::optional<std::string> end)
        : messages_(std::move(messages)), end_(std::move(end)) {}
    // Adds one for a batch of input lines and nothing for other messages, so a test can tell
    // whether a hand ever led.
    void Send(const ClientMessage& message) override { sent += std::holds_alternative<InputLines>(message); }
    std::optional<ServerMessage> Receive() override {
        if (messages_.empty()) return std::nullopt;
        ServerMessage message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }
    // The reason shows only once the queue is empty, so Seated, Log and what follows are taken
    // before the link counts as ended. With no reason given the link just stays silent.
    std::optional<std::string> Ended() const override { return messages_.empty() ? end_ : std::nullopt; }

    int sent = 0;  // batches of the lead's lines

private:
    std::deque<ServerMessage> messages_;
    std::optional<std::string> end_;
};

// The room's copy as the program plays it with the words' room option: the requests it made.
struct Played {
    // Stays -1 when PlayRoom throws, which tells an exception from a status it returned.
    int status = -1;
    std::string failure;
    std::string out;
    std::vector<ClientMessage> requests;
    std::vector<std::string> servers;
};

// Runs PlayRoom once from a real command line, with connect replaced by a GivenLink. The stream is
// the log's lines after its header, end is the reason the link ends with, more holds extra words
// for the command line, and after holds the messages that follow the log. An exception's text
// lands in failure.
Played PlayWith(const std::string& option, const std::string& address, const Seated& seated,
                const std::vector<std::string>& stream, std::optional<std::string> end, SeatTokens& tokens,
                std::optional<Script> hand = std::nullopt, const std::vector<std::string>& more = {},
                const std::vector<ServerMessage>& after = {}) {
    Played played;
    std::vector<std::string> lines = RoomLogHeader(RoomStart{5, {}, {}}, seated.room + ".log");
    lines.insert(lines.end(), stream.begin(), stream.end());
    RoomPlayer player;
    // The lambda holds played, lines and the parameters by reference. They outlive player, but the
    // function must not be kept past this call.
    player.connect = [&](const ServerAddress& server, const ClientMessage& request) {
        played.requests.push_back(request);
        played.servers.push_back(AddressText(server));
        std::deque<ServerMessage> messages{seated, Log{lines}};
        messages.insert(messages.end(), after.begin(), after.end());
        return std::make_unique<GivenLink>(std::move(messages), end);
    };
    player.tokens = &tokens;
    player.dataDir = testing::BuiltProgramDir();
    std::vector<const char*> argv{"quadrake", "--extras", "--headless", option.c_str(), address.c_str()};
    // A watcher has no hand, so --script is left out for --watch; the other roles get an empty
    // script unless the test gives one.
    if (option != "--watch") {
        argv.push_back("--script");
        argv.push_back("hand.txt");
    }
    for (const std::string& word : more) argv.push_back(word.c_str());
    const Options options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // The hand is parsed here from text and passed beside the options; its name, hand.txt, is what
    // errors quote, as in "hand.txt:1".
    if (!hand && option != "--watch") hand = ParseScript("", "hand.txt");
    std::ostringstream out;
    try {
        played.status = PlayRoom(options, std::move(hand), player, out);
    } catch (const std::exception& error) {
        played.failure = error.what();
    }
    played.out = out.str();
    return played;
}

// The menu's QUIT, as the room's creator plays it.
const std::vector<std::string> kQuit{"wait 200", "key esc", "wait 100"};

TEST(RoomPlay, ANewRoomsCodeIsToldAndItsSeatsTokenKeptForTheNextJoin) {
    const ScratchDir dir("room-play-token");
    SeatTokenFiles tokens(dir.Path() / "config" / "rooms");
    // LocalHost is given in mixed case and comes back as localhost in the printed line, the
    // address asked and the token's file name, so a later join in lower case finds the same token.
    const Played created =
        PlayWith("--create", "LocalHost:7000", Seated{"ABCDE", 1, kToken}, kQuit, std::nullopt, tokens);
    EXPECT_EQ(created.failure, "");
    EXPECT_EQ(created.status, 0);
    EXPECT_EQ(created.out, "room ABCDE: others join with --join ABCDE@localhost:7000\n");
    ASSERT_EQ(created.requests.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<Create>(created.requests[0]));
    EXPECT_EQ(created.servers[0], "localhost:7000");

    const std::filesystem::path kept = dir.Path() / "config" / "rooms" / "ABCDE@localhost:7000";
    struct stat status {};
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U) << "only its owner reads a seat's token";
    EXPECT_EQ(tokens.Token("ABCDE@localhost:7000"), kToken);

    struct Case {
        const char* option;
        const char* address;
        std::optional<std::string> token;  // the token the join offers
        bool spectator;
    };
    // The first case differs in letter case alone and gets the token. The others change the port,
    // the code or the role, and one such change is enough for the join to offer none.
    const Case cases[] = {
        {"--join", "abcde@localhost:7000", kToken, false},
        {"--join", "ABCDE@localhost:7001", std::nullopt, false},
        {"--join", "ABCDF@localhost:7000", std::nullopt, false},
        {"--watch", "ABCDE@localhost:7000", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.address);
        const Played joined =
            PlayWith(c.option, c.address, Seated{"ABCDE", c.spectator ? 0 : 2, std::nullopt}, kQuit,
                     std::nullopt, tokens);
        EXPECT_EQ(joined.failure, "");
        EXPECT_EQ(joined.out, "") << "only a new room's code is told";
        ASSERT_EQ(joined.requests.size(), 1U);
        const Join* join = std::get_if<Join>(&joined.requests[0]);
        ASSERT_NE(join, nullptr);
        // Codes go out in upper case: abcde is asked for as ABCDE.
        EXPECT_EQ(join->room, std::string(c.address).substr(0, 5) == "ABCDF" ? "ABCDF" : "ABCDE");
        EXPECT_EQ(join->token, c.token);
        EXPECT_EQ(join->spectator, c.spectator);
    }

    // What the folder holds that is no token is none.
    std::ofstream(dir.Path() / "config" / "rooms" / "ABCDE@localhost:7000") << "not a token\n";
    // The temporary ofstream above is closed at the end of its statement, so the bad text is in
    // the file before this join reads it.
    const Played again = PlayWith("--join", "ABCDE@localhost:7000", Seated{"ABCDE", 2, std::nullopt}, kQuit,
                                  std::nullopt, tokens);
    ASSERT_EQ(again.requests.size(), 1U);
    EXPECT_EQ(std::get<Join>(again.requests[0]).token, std::nullopt);
}

TEST(RoomPlay, TheCreatorsHandGivesTheRoomItsSettings) {
    const ScratchDir dir("room-play-settings");
    SeatTokenFiles tokens(dir.Path() / "rooms");
    const Played created =
        PlayWith("--create", "host:7000", Seated{"ABCDE", 1, kToken}, kQuit, std::nullopt, tokens,
                 ParseScript("settings {\"numPlayers\":3,\"gravity\":1.6}\nwait 10\n", "hand.txt"));
    EXPECT_EQ(created.failure, "");
    ASSERT_EQ(created.requests.size(), 1U);
    const KeptSettings& settings = std::get<Create>(created.requests[0]).settings;
    EXPECT_EQ(settings.numPlayers, 3);
    // Compared as a float, since the double 1.6 and the float nearest to it are different values.
    EXPECT_EQ(settings.gravity, 1.6F);

    // A seat's hand gives the room nothing: its settings line is refused before anything starts.
    const Played joined =
        PlayWith("--join", "ABCDE@host:7000", Seated{"ABCDE", 2, std::nullopt}, kQuit, std::nullopt, tokens,
                 ParseScript("settings {\"numPlayers\":3}\n", "hand.txt"));
    EXPECT_EQ(joined.failure, "hand.txt:1: settings: a player's hand takes none");
    // An empty list shows that the refusal came before connect was called.
    EXPECT_TRUE(joined.requests.empty());
}

TEST(RoomPlay, ALinkThatEndsForAReasonIsAFailureNamingTheOption) {
    const ScratchDir dir("room-play-end");
    SeatTokenFiles tokens(dir.Path() / "rooms");
    // The log holds just its header here, so the link ends with its reason as soon as Seated and
    // Log are taken.
    const Played refused = PlayWith("--join", "ABCDE@host:7000", Seated{"ABCDE", 2, std::nullopt}, {},
                                    "room ABCDE has no open seat", tokens);
    EXPECT_EQ(refused.status, -1);
    EXPECT_EQ(refused.failure, "--join ABCDE@host:7000: room ABCDE has no open seat");
}

// The room's creator, who leads in the menu, joins again: he plays the room's stream so far before
// he leads, and here the stream ends the game with his QUIT before his hand has done anything.
TEST(RoomPlay, ASeatThatJoinsARoomUnderWayPlaysItsStreamBeforeItLeads) {
    // The link runs dry after two messages and gives no reason for ending, so a seat still waiting
    // for more would never be released by it.
    const testing::HangGuard guard(20);
    std::vector<std::string> log = RoomLogHeader(RoomStart{5, {}, {}}, "ABCDE.log");
    GivenLink link({Seated{"ABCDE", 1, std::nullopt}, Log{log}}, std::nullopt);
    const SeatInRoom seat = AwaitSeat(link, 1);
    // The stream so far is handed over here as kQuit; the Log message in the link has only the
    // header.
    LinkStream stream(link, kQuit);
    EXPECT_FALSE(
        PlaySeat(seat, stream, ParseScript("wait 10\nkey space\n", "hand"), testing::BuiltProgramDir())
            .empty());
    // The hand's "key space" would have gone out as InputLines. None did, so the hand did not lead
    // before the stream was played out.
    EXPECT_EQ(link.sent, 0);
}

std::string FileText(const std::string& path) {
    std::ostringstream text;
    // For a file that can't be opened the result is an empty string, as no characters are copied.
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// A copy's recording at path of the room given: its first lines, then the stream.
std::string RecordingOf(const std::string& path, const std::vector<std::string>& stream) {
    std::string text;
    // The header is made with the recording's own path, while PlayWith names the room's log in its
    // header. The RoomStart must stay the same as PlayWith's for the two to match.
    for (const std::string& line : RoomLogHeader(RoomStart{5, {}, {}}, path)) text += line + "\n";
    for (const std::string& line : stream) text += line + "\n";
    return text;
}

TEST(RoomPlay, ACopysRecordingIsTheRoomsFirstLinesAndTheStreamItPlayedWithItsFinalStateBeside) {
    const ScratchDir dir("room-play-record");
    SeatTokenFiles tokens(dir.Path() / "rooms");
    const std::string record = (dir.Path() / "copy.rec").string();
    const Played watched = PlayWith("--watch", "ABCDE@host:7000", Seated{"ABCDE", 0, std::nullopt}, kQuit,
                                    std::nullopt, tokens, std::nullopt, {"--record", record});
    EXPECT_EQ(watched.failure, "");
    EXPECT_EQ(watched.status, 0);
    EXPECT_EQ(FileText(record), RecordingOf(record, kQuit));
    std::ostringstream state;
    state << std::ifstream(record + ".state.json").rdbuf();
    EXPECT_NE(state.str().find("\"extras\""), std::string::npos) << "the final state of extras mode";

    // A recording never overwrites a file: refused before the server is asked anything.
    const Played again = PlayWith("--watch", "ABCDE@host:7000", Seated{"ABCDE", 0, std::nullopt}, kQuit,
                                  std::nullopt, tokens, std::nullopt, {"--record", record});
    // This refusal is thrown and its text names the file, unlike the one below, which returns
    // status 1.
    EXPECT_NE(again.failure.find("copy.rec"), std::string::npos) << again.failure;
    EXPECT_TRUE(again.requests.empty());
    // A missing parent folder makes the recording impossible to open. PlayRoom then returns 1,
    // again without connecting.
    const std::string nowhere = (dir.Path() / "missing" / "copy.rec").string();
    const Played unopened = PlayWith("--watch", "ABCDE@host:7000", Seated{"ABCDE", 0, std::nullopt}, kQuit,
                                     std::nullopt, tokens, std::nullopt, {"--record", nowhere});
    EXPECT_EQ(unopened.status, 1);
    EXPECT_TRUE(unopened.requests.empty());
}

// A copy repaired plays the room's stream again from its start: that takes the place of what its
// recording held, which then replays to where the room's game went.
TEST(RoomPlay, ARepairedCopysRecordingIsTheStreamItWasGivenAgain) {
    const ScratchDir dir("room-play-record-repair");
    SeatTokenFiles tokens(dir.Path() / "rooms");
    const std::string record = (dir.Path() / "copy.rec").string();
    // The repair carries a full log, header included, with kQuit in place of the "wait 50" and
    // "mouse 9 9" that the copy is given first.
    std::vector<std::string> log = RoomLogHeader(RoomStart{5, {}, {}}, "ABCDE.log");
    log.insert(log.end(), kQuit.begin(), kQuit.end());
    const Played watched =
        PlayWith("--watch", "ABCDE@host:7000", Seated{"ABCDE", 0, std::nullopt}, {"wait 50", "mouse 9 9"},
                 std::nullopt, tokens, std::nullopt, {"--record", record}, {Repair{1, log}});
    EXPECT_EQ(watched.failure, "");
    EXPECT_EQ(watched.status, 0);
    // Neither "wait 50" nor "mouse 9 9" may remain: the repair's lines replace what was recorded
    // and are not appended to it.
    EXPECT_EQ(FileText(record), RecordingOf(record, kQuit));
}

TEST(RoomPlay, AnAddressThatIsNoRoomsIsAUsageError) {
    struct Case {
        RoomOption option;
        const char* why;
    };
    // Each entry breaks one rule: no port, port 0, no @, a letter outside the alphabet (it lacks
    // I, L and O), four letters in place of five, and a slash in the host. The whole text is
    // compared, option and address included.
    const Case cases[] = {
        {{RoomRole::Create, "host"}, "--create host: not HOST:PORT (the port is missing)"},
        {{RoomRole::Create, "host:0"}, "--create host:0: a server's port is 1 to 65535"},
        {{RoomRole::Join, "host:7000"}, "--join host:7000: not CODE@SERVER"},
        {{RoomRole::Join, "ABCDI@host:7000"},
         "--join ABCDI@host:7000: a room's code is five of the letters ABCDEFGHJKMNPQRSTUVWXYZ"},
        {{RoomRole::Watch, "ABCD@host:7000"},
         "--watch ABCD@host:7000: a room's code is five of the letters ABCDEFGHJKMNPQRSTUVWXYZ"},
        {{RoomRole::Watch, "ABCDE@host/x:7000"},
         "--watch ABCDE@host/x:7000: not HOST:PORT (a host is a name of letters, digits, hyphens and dots)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.address);
        try {
            ReadRoomTarget(c.option);
            // ADD_FAILURE records the failure without throwing, so an address wrongly accepted is
            // reported and the loop goes on to the next case.
            ADD_FAILURE() << "taken";
        } catch (const ProgramRefused& refused) {
            EXPECT_EQ(refused.what(), std::string(c.why));
            EXPECT_EQ(refused.status, kUsageStatus);
        }
    }
    // The code is raised to upper case, and the brackets keep the colons of ::1 apart from the one
    // before the port.
    const RoomTarget target = ReadRoomTarget({RoomRole::Join, "xyzab@[::1]:7000"});
    EXPECT_EQ(target.code, "XYZAB");
    EXPECT_EQ(AddressText(target.server), "[::1]:7000");
}

}  // namespace
}  // namespace quadrake
