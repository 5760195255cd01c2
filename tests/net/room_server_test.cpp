/*
 * Drives a RoomServer without a network: messages go in as text through Received, time is a number
 * the test passes, and what the server sends or closes is collected by SentMessages. The fixture
 * uses table referees in place of the game and a scratch folder for the files, so tests can
 * compare the streams, the files and the referee's lines with one another. Restart puts a new
 * server on the same folder, and Resume then takes up the rooms found there. A test that changes
 * the limits, or who leads, does so before Restart.
 */
#include "net/room_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "support/scratch_dir.h"
#include "support/table_referee.h"
#include "websocket/token_digest.h"

namespace quadrake {
namespace {

using testing::TableReferee;

// The messages the server sent, each connection's in order, and the connections it closed.
class SentMessages : public Connections {
public:
    void Send(ConnectionId id, SharedText text) override { texts[id].push_back(*text); }
    // Closing is only written down: the server isn't told Closed in return and the test can go on
    // sending, so tests report Closed themselves where they need it.
    void Close(ConnectionId id) override { closed.insert(id); }

    // Reads the texts back through ReadServerMessage, so one that can't be read fails the test
    // here and is left out. A connection that was sent nothing gives an empty list, since at()
    // would throw for it.
    std::vector<ServerMessage> To(ConnectionId id) const {
        std::vector<ServerMessage> messages;
        if (texts.count(id) == 0) return messages;
        for (const std::string& text : texts.at(id)) {
            MessageRead<ServerMessage> read = ReadServerMessage(text);
            EXPECT_TRUE(read.message) << text << ": " << read.refused;
            if (read.message) messages.push_back(*read.message);
        }
        return messages;
    }
    // Picks one kind of message out of To, in the order sent; To parses the texts anew on each
    // call.
    template <typename Message>
    std::vector<Message> All(ConnectionId id) const {
        std::vector<Message> found;
        for (const ServerMessage& message : To(id)) {
            if (const auto* m = std::get_if<Message>(&message)) found.push_back(*m);
        }
        return found;
    }
    // The lines of every stream message to the connection, in order.
    std::vector<std::string> Streamed(ConnectionId id) const {
        // Batches are joined, so a test can't see where one message ended. Lines that came in a
        // Log or Repair are not among them.
        std::vector<std::string> lines;
        for (const Stream& stream : All<Stream>(id))
            lines.insert(lines.end(), stream.lines.begin(), stream.lines.end());
        return lines;
    }
    std::string ClosingReason(ConnectionId id) const {
        // The last closing counts; an empty string also stands for a connection closed without
        // one.
        const auto closings = All<Closing>(id);
        return closings.empty() ? "" : closings.back().reason;
    }

    std::map<ConnectionId, std::vector<std::string>> texts;
    std::set<ConnectionId> closed;
};

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

const std::string kVersion = "1.0.2";

// Gives each test a folder, referees, limits and a server. server_ is declared last and so
// destroyed first, while sent_, which it sends to, still exists.
class RoomServerTest : public ::testing::Test {
protected:
    RoomServerTest() : dir_("room-server") { Restart(); }

    // A new server on the same folder, as after the old one was killed.
    void Restart() {
        // The old server goes before its record is cleared and before the new one opens the
        // folder. Files stay, but their rooms are not taken up until Resume is called.
        server_.reset();
        sent_.texts.clear();
        sent_.closed.clear();
        server_ = std::make_unique<RoomServer>(dir_.Path().string(), kVersion, referees_.Factory(),
                                               TokenSha256, sent_, limits_);
    }

    // The message goes through MessageText, so the server gets text as it would from a link;
    // ill-formed text has to be given to Received directly. The time, now, is in seconds.
    void Say(ConnectionId id, const ClientMessage& message, double now = 0) {
        server_->Received(id, MessageText(message), now);
    }
    void Connect(ConnectionId id, const std::string& address = "192.0.2.1") {
        // Opens and says hello at time 0, whatever the test's clock has reached. Tests that leave
        // the address out share one, which counts toward the limits per address.
        server_->Opened(id, address, 0);
        Say(id, Hello{"quadrake", kVersion, kProtocolVersion});
    }
    // A room made by connection id; its code.
    std::string Create(ConnectionId id, const std::string& address = "192.0.2.1") {
        Connect(id, address);
        // The quadrake:: is needed because the fixture's own Create hides the message type.
        Say(id, quadrake::Create{});
        const auto seated = sent_.All<Seated>(id);
        // An empty code means that the server gave no seat.
        return seated.empty() ? "" : seated.back().room;
    }
    Seated Join(ConnectionId id, const std::string& room, bool spectator = false,
                std::optional<std::string> token = std::nullopt) {
        Connect(id);
        Say(id, quadrake::Join{room, spectator, std::move(token)});
        const auto seated = sent_.All<Seated>(id);
        // Seat -1 stands for a refused join; it can't be mistaken for 0, the spectator's.
        return seated.empty() ? Seated{"", -1, std::nullopt} : seated.back();
    }
    std::string LogText(const std::string& room) const { return FileText(dir_.Path() / (room + ".log")); }

    testing::ScratchDir dir_;
    testing::TableReferees referees_;
    RoomLimits limits_;
    SentMessages sent_;
    std::unique_ptr<RoomServer> server_;
};

TEST_F(RoomServerTest, TheCreatorTakesSeatOneWithATokenAndTheRoomsLogIsARecording) {
    const std::string room = Create(1);
    ASSERT_TRUE(IsRoomCode(room));
    const auto seated = sent_.All<Seated>(1);
    ASSERT_EQ(seated.size(), 1u);
    EXPECT_EQ(seated[0].seat, 1);
    ASSERT_TRUE(seated[0].token);
    const auto logs = sent_.All<Log>(1);
    // The Log message has just the header, without "lead 1"; the mark follows as a stream, and the
    // file holds both.
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_FALSE(logs[0].lines.empty());
    EXPECT_TRUE(logs[0].lines[0].starts_with("# quadrake 1.0.2 recording in extras mode, seed "))
        << logs[0].lines[0];
    EXPECT_NE(logs[0].lines[0].find("--extras"), std::string::npos) << logs[0].lines[0];
    // The server's mark that seat 1 leads came at once, and the log on the disk holds it all.
    EXPECT_EQ(sent_.Streamed(1), std::vector<std::string>{"lead 1"});
    EXPECT_EQ(LogText(room), logs[0].lines[0] + "\nlead 1\n");
    // The disk has the token's digest, never the token.
    const std::string seats = FileText(dir_.Path() / (room + ".seats"));
    EXPECT_EQ(seats, "1 " + TokenSha256(*seated[0].token) + "\n");
    EXPECT_EQ(seats.find(*seated[0].token), std::string::npos);
}

TEST_F(RoomServerTest, ACreatorsSettingsStartTheLog) {
    Connect(1);
    const auto read = ReadClientMessage(R"({"type":"create","settings":{"gravity":20,"numPlayers":3}})");
    ASSERT_TRUE(read.message);
    Say(1, *read.message);
    const std::string room = sent_.All<Seated>(1).at(0).room;
    const auto lines = WholeLines(LogText(room));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("settings {")) << lines[1];
    EXPECT_NE(lines[1].find("\"gravity\":20"), std::string::npos) << lines[1];
}

TEST_F(RoomServerTest, PlayersTakeTheOpenSeatsInTurnAndSpectatorsWatch) {
    const std::string room = Create(1);
    const Seated second = Join(2, room);
    const Seated spectator = Join(3, room, true);
    EXPECT_EQ(second.seat, 2);
    EXPECT_TRUE(second.token);
    EXPECT_EQ(spectator.seat, 0);
    EXPECT_FALSE(spectator.token);
    // Each newcomer catches up with the whole log.
    EXPECT_EQ(sent_.All<Log>(3).at(0).lines, WholeLines(LogText(room)));
    const auto seats = sent_.All<SeatsMessage>(1).back();
    using P = SeatsMessage::Presence;
    EXPECT_EQ(seats.seats,
              (std::vector<std::pair<int, P>>{{1, P::Here}, {2, P::Here}, {3, P::Open}, {4, P::Open}}));
    EXPECT_EQ(seats.spectators, 1);
    // Connections 4 and 5 take seats 3 and 4, the last of the four, so connection 6 finds none.
    Join(4, room);
    Join(5, room);
    EXPECT_EQ(Join(6, room).seat, -1);
    EXPECT_EQ(sent_.ClosingReason(6), "room " + room + " has no open seat; join it as a spectator");
    // ZZZZZ is a well-formed code, so the refusal is for the missing room and not for its
    // spelling.
    EXPECT_EQ(Join(7, "ZZZZZ").seat, -1);
    EXPECT_EQ(sent_.ClosingReason(7), "there is no room ZZZZZ on this server");
}

// A seat whose player the room's game makes a computer, by the creator's menu or for an away
// player, is the computer's; the seats go out again when the lines the game played change that.
TEST_F(RoomServerTest, ASeatTheRoomsGamePlaysByAComputerIsTheComputers) {
    using P = SeatsMessage::Presence;
    const std::string room = Create(1);
    Join(2, room);
    TableReferee& referee = *referees_.last;
    const auto seatsTo = [this](ConnectionId id) { return sent_.All<SeatsMessage>(id); };
    const std::size_t before = seatsTo(2).size();
    referee.computers = {3};
    Say(1, InputLines{{"mouse 1 1"}});
    ASSERT_EQ(seatsTo(2).size(), before + 1);
    EXPECT_EQ(seatsTo(2).back().seats,
              (std::vector<std::pair<int, P>>{{1, P::Here}, {2, P::Here}, {3, P::Computer}, {4, P::Open}}));

    server_->Closed(2, 0);
    EXPECT_EQ(seatsTo(1).back().seats,
              (std::vector<std::pair<int, P>>{{1, P::Here}, {2, P::Away}, {3, P::Computer}, {4, P::Open}}));
    // Setting this sends nothing by itself; the server notices when it plays the next line. Seat 2
    // then counts as the computer's though its player is away.
    referee.computers = {2, 3};
    Say(1, InputLines{{"wait 1"}});
    EXPECT_EQ(seatsTo(1).back().seats, (std::vector<std::pair<int, P>>{
                                           {1, P::Here}, {2, P::Computer}, {3, P::Computer}, {4, P::Open}}));
    const std::size_t unchanged = seatsTo(1).size();
    // The third line ends seat 1's turn, so the lead passes on; that is no change of who plays a
    // seat, and no SeatsMessage is sent.
    Say(1, InputLines{{"press"}});
    EXPECT_EQ(seatsTo(1).size(), unchanged) << "nobody's player changed";
}

TEST_F(RoomServerTest, TheLeadsInputIsLoggedAndForwardedToEveryoneElse) {
    const std::string room = Create(1);
    Join(2, room);
    Join(3, room, true);
    Say(1, InputLines{{"mouse 10 20", "wait 50"}});
    EXPECT_EQ(referees_.last->Played(), (std::vector<std::string>{"mouse 10 20", "wait 50"}));
    // The lead isn't sent its own lines back, only the server's mark.
    EXPECT_EQ(sent_.Streamed(1), std::vector<std::string>{"lead 1"});
    EXPECT_EQ(sent_.Streamed(2), (std::vector<std::string>{"mouse 10 20", "wait 50"}));
    EXPECT_EQ(sent_.Streamed(3), (std::vector<std::string>{"mouse 10 20", "wait 50"}));
    // The third line ends seat 1's turn: the server marks seat 2's lead for everyone, seat 1 too.
    Say(1, InputLines{{"press"}});
    EXPECT_EQ(sent_.Streamed(1), (std::vector<std::string>{"lead 1", "lead 2"}));
    EXPECT_EQ(sent_.Streamed(2), (std::vector<std::string>{"mouse 10 20", "wait 50", "press", "lead 2"}));
    Say(2, InputLines{{"key a"}});
    EXPECT_EQ(sent_.Streamed(1).back(), "key a");
    const auto lines = WholeLines(LogText(room));
    // Adding 1 to begin() passes over the header, whose text holds a seed.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"lead 1", "mouse 10 20", "wait 50", "press", "lead 2", "key a"}));
    EXPECT_TRUE(sent_.closed.empty());
}

TEST_F(RoomServerTest, InputOutOfTurnClosesThatConnectionAndChangesNothing) {
    struct Case {
        std::string name;
        int from;                        // 1, 2: the seats; 3: the spectator
        std::vector<std::string> lines;  // sent while seat 1 leads
        std::size_t taken;               // of them
        std::string reason;
    };
    // In the last case "wait 1" to "wait 3" fill turn 1 and are kept, "lead 2" is logged, and
    // "wait 4" is out of turn. A batch is thus taken up to the point where it goes wrong, and not
    // undone.
    const std::vector<Case> cases = {
        {"another seat", 2, {"mouse 1 1"}, 0, "out of turn: seat 2 sent input while seat 1 leads"},
        {"a spectator", 3, {"mouse 1 1"}, 0, "a spectator sends no input"},
        {"past the turn's end", 1, {"wait 1", "wait 2", "wait 3", "wait 4"}, 3, "out of turn: turn 1 ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const std::string room = Create(1);
        Join(2, room);
        Join(3, room, true);
        const std::string before = LogText(room);
        const auto streamedBefore = sent_.Streamed(c.from == 1 ? 2 : 1);
        Say(c.from, InputLines{c.lines});
        EXPECT_EQ(sent_.ClosingReason(c.from), c.reason);
        EXPECT_EQ(sent_.closed, std::set<ConnectionId>{static_cast<ConnectionId>(c.from)});
        EXPECT_EQ(referees_.last->Played().size(), c.taken);
        std::string taken;
        for (std::size_t i = 0; i < c.taken; ++i) taken += c.lines[i] + "\n";
        EXPECT_EQ(LogText(room), before + taken + (c.taken == 3 ? "lead 2\n" : ""));
        if (c.taken == 0) {
            EXPECT_EQ(sent_.Streamed(c.from == 1 ? 2 : 1), streamedBefore);
        }
        // Whatever it sends afterwards is not heard.
        Say(c.from, InputLines{{"wait 9"}});
        // The test can still call Received for this connection, as Close merely noted it, so it is
        // the server that must ignore the line.
        EXPECT_EQ(referees_.last->Played().size(), c.taken);
    }
}

TEST_F(RoomServerTest, AMalformedMessageClosesItsConnectionWithWhyAndLeavesTheRoomAsItWas) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "a malformed message: not JSON"},
        {R"({"type":"input","lines":["screenshot /tmp/x.png"]})",
         "a malformed message: input: line 1: not a line of the stream: \"screenshot\""},
        {R"({"type":"input","lines":["lead 2"]})",
         "a malformed message: input: line 1: only the server sends \"lead\""},
        {R"({"type":"join","room":"../../etc","as":"seat"})", "a malformed message: join: room is not five"},
        {R"({"type":"hello","program":"quadrake","version":"1.0.2","protocol":1})", "a second hello"},
        {R"({"type":"create","settings":{}})", "already in room "},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        Restart();
        const std::string room = Create(1);
        Join(2, room);
        const std::string before = LogText(room);
        // Sent raw, since Say could not make text such as "not json". Connection 1 holds the seat
        // in the lead, so the refusal is for the message itself and not for being out of turn.
        server_->Received(1, text, 0);
        EXPECT_TRUE(sent_.ClosingReason(1).starts_with(reason)) << sent_.ClosingReason(1);
        EXPECT_EQ(sent_.closed, std::set<ConnectionId>{1});
        EXPECT_EQ(LogText(room), before);
        EXPECT_EQ(server_->RoomCount(), 1u);
        // The seat is away now, not lost.
        using P = SeatsMessage::Presence;
        // Here the server marks seat 1 away on its own: the test reports no Closed for it.
        EXPECT_EQ(sent_.All<SeatsMessage>(2).back().seats.at(0), std::make_pair(1, P::Away));
    }
}

TEST_F(RoomServerTest, TheFirstMessageMustBeAHelloOfThisVersion) {
    server_->Opened(1, "192.0.2.1", 0);
    Say(1, quadrake::Create{});
    EXPECT_EQ(sent_.ClosingReason(1), "the first message must be a hello");
    server_->Opened(2, "192.0.2.1", 0);
    Say(2, Hello{"quadrake", "1.0.1", 2});
    const auto refused = sent_.All<Refused>(2);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].reason,
              "this server plays quadrake 1.0.2 (protocol 1); yours is 1.0.1 (protocol 2)");
    EXPECT_TRUE(sent_.closed.count(2));
    EXPECT_TRUE(sent_.All<Welcome>(2).empty());
    Connect(3);
    EXPECT_EQ(sent_.All<Welcome>(3).size(), 1u);
    EXPECT_EQ(server_->RoomCount(), 0u);
}

TEST_F(RoomServerTest, AConnectionSendingFasterThanItsRateIsClosed) {
    Connect(1);
    // The hello took one of the burst; the rest go at once, then one more is too many.
    for (int i = 1; i < static_cast<int>(limits_.messageBurst); ++i) Say(1, Ping{}, 0);
    EXPECT_EQ(sent_.All<Pong>(1).size(), static_cast<std::size_t>(limits_.messageBurst) - 1);
    EXPECT_TRUE(sent_.closed.empty());
    // Still at time 0, so no allowance has come back since the burst was used up.
    Say(1, Ping{}, 0);
    EXPECT_EQ(sent_.ClosingReason(1), "more than 40 messages a second");
    // A connection that keeps to the rate goes on as long as it likes.
    Connect(2);
    // Ping i comes at i / messagesPerSecond, so the allowance comes back as fast as it is spent.
    for (int i = 1; i <= 400; ++i) Say(2, Ping{}, i / limits_.messagesPerSecond);
    EXPECT_FALSE(sent_.closed.count(2));
}

TEST_F(RoomServerTest, AForgedTokenIsRefusedAndTheRightOneGetsTheSeatBack) {
    const std::string room = Create(1);
    const Seated second = Join(2, room);
    server_->Closed(2, 1);
    using P = SeatsMessage::Presence;
    EXPECT_EQ(sent_.All<SeatsMessage>(1).back().seats.at(1), std::make_pair(2, P::Away));
    std::string forged = *second.token;
    // Changes the first character to one that surely differs, keeping the length: 0 becomes 1, and
    // whatever else becomes 0.
    forged[0] = forged[0] == '0' ? '1' : '0';
    // Seats 3 and 4 are open, yet a wrong token isn't turned into an ordinary join.
    EXPECT_EQ(Join(3, room, false, forged).seat, -1);
    EXPECT_EQ(sent_.ClosingReason(3), "that token holds no seat of room " + room);
    const Seated back = Join(4, room, false, second.token);
    EXPECT_EQ(back.seat, 2);
    EXPECT_FALSE(back.token);  // its owner has it; the server never sends it again
    EXPECT_EQ(sent_.All<SeatsMessage>(1).back().seats.at(1), std::make_pair(2, P::Here));
    // The same token on yet another connection takes the seat over from the one before.
    EXPECT_EQ(Join(5, room, false, second.token).seat, 2);
    // Connection 4 was not reported closed, so two connections claim seat 2: the newer gets it and
    // the older is told why.
    EXPECT_EQ(sent_.ClosingReason(4), "seat 2 was taken up again with its token");
}

TEST_F(RoomServerTest, AServerStartedAgainTakesUpItsRoomsAndTheirSeats) {
    const std::string room = Create(1);
    const std::string token1 = *sent_.All<Seated>(1).at(0).token;
    const Seated second = Join(2, room);
    Say(1, InputLines{{"mouse 1 2", "wait 5", "press"}});
    Say(2, InputLines{{"key a"}});
    const std::string closedRoom = Create(3, "192.0.2.9");
    server_->Closed(3, 0);
    server_->Tick(limits_.emptyRoomSeconds + 1);  // the second room has had nobody for an hour
    EXPECT_EQ(server_->RoomCount(), 1u);
    const std::string log = LogText(room);
    // Killed in the middle of a batch.
    std::ofstream(dir_.Path() / (room + ".log"), std::ios::app) << "mouse 3";
    Restart();
    EXPECT_EQ(server_->Resume(), std::vector<std::string>{});
    EXPECT_EQ(server_->RoomCount(), 1u);
    EXPECT_EQ(LogText(room), log);
    // The new referee has been given the log's input again, without the header and the lead marks.
    EXPECT_EQ(referees_.last->Played(), (std::vector<std::string>{"mouse 1 2", "wait 5", "press", "key a"}));
    EXPECT_EQ(Join(10, closedRoom).seat, -1);
    // The seats file brings the digests back, so both old tokens still open their seats, on new
    // connections.
    EXPECT_EQ(Join(11, room, false, second.token).seat, 2);
    EXPECT_EQ(sent_.All<Log>(11).at(0).lines, WholeLines(log));
    EXPECT_EQ(Join(12, room, false, token1).seat, 1);
    // Seat 2 had the lead when the server stopped and has it still; seat 1 is streamed just the
    // new line, the earlier ones being in the log it catches up from.
    Say(11, InputLines{{"wait 7"}});
    EXPECT_EQ(sent_.Streamed(12), std::vector<std::string>{"wait 7"});
}

TEST_F(RoomServerTest, NoAddressOrServerHoldsMoreRoomsOrConnectionsThanItsLimits) {
    limits_.roomsPerAddress = 2;
    limits_.rooms = 3;
    limits_.connectionsPerAddress = 4;
    Restart();
    EXPECT_FALSE(Create(1, "192.0.2.1").empty());
    EXPECT_FALSE(Create(2, "192.0.2.1").empty());
    // The server could hold one more here (2 of 3), so it is the address's own limit of 2 that
    // refuses.
    EXPECT_TRUE(Create(3, "192.0.2.1").empty());
    EXPECT_EQ(sent_.ClosingReason(3), "this address has 2 rooms open already");
    EXPECT_FALSE(Create(4, "192.0.2.2").empty());
    EXPECT_TRUE(Create(5, "192.0.2.3").empty());
    EXPECT_EQ(sent_.ClosingReason(5), "this server has as many rooms open as it holds (3); try again later");
    // Connections 6 to 9 make the four allowed. The limit acts when a connection opens, so no
    // hello is needed to meet it.
    for (ConnectionId id = 6; id <= 9; ++id) server_->Opened(id, "192.0.2.7", 0);
    EXPECT_TRUE(sent_.closed.count(9) == 0);
    server_->Opened(10, "192.0.2.7", 0);
    EXPECT_EQ(sent_.ClosingReason(10), "this address has 4 connections open already");
    server_->Closed(6, 0);
    server_->Opened(11, "192.0.2.7", 0);
    EXPECT_EQ(sent_.closed.count(11), 0u);
}

TEST_F(RoomServerTest, EveryConnectionIsPingedAndASilentOneClosedWithoutEndingItsLink) {
    Connect(1);
    Connect(2);
    server_->Tick(0.5);
    EXPECT_TRUE(sent_.All<Ping>(1).empty());
    server_->Tick(1.0);
    EXPECT_EQ(sent_.All<Ping>(1).size(), 1u);
    Say(2, Pong{}, 4.0);
    // Connection 1 was last heard at 0 and has been silent for 5 seconds; connection 2 answered at
    // 4.0, 1 second ago.
    server_->Tick(5.0);
    // Closed without a reason, which would end its link for good: it comes back with its token.
    EXPECT_TRUE(sent_.closed.count(1));
    EXPECT_TRUE(sent_.All<Closing>(1).empty());
    EXPECT_FALSE(sent_.closed.count(2));
}

TEST_F(RoomServerTest, OnlyAConnectionNotBothHeardAndSentToInTheLastSecondIsPingedYetSilenceStillCloses) {
    // Seat 1 leads throughout and a turn lasts 1000 lines, so the ten lines sent below never pass
    // the lead on.
    referees_.leads = {1};
    referees_.linesPerTurn = 1000;
    Restart();
    const std::string room = Create(1);
    Join(2, room);
    Join(3, room, true);
    // In the second before the clock's step, seat 1 was heard (its input) and sent nothing; seat 2
    // was heard (its own ping) and sent the input and its pong; the spectator was sent the input
    // and said nothing.
    Say(1, InputLines{{"wait 1"}}, 0.5);
    Say(2, Ping{}, 0.5);
    server_->Tick(1.2);
    EXPECT_EQ(sent_.All<Ping>(1).size(), 1u);
    EXPECT_TRUE(sent_.All<Ping>(2).empty());
    EXPECT_EQ(sent_.All<Ping>(3).size(), 1u);
    // Seat 2 is sent the lead's input every half second from then on, and says nothing more: 5 s
    // after it was last heard it is closed all the same; the others, who answer, are not.
    for (double now = 1.5; now <= 5.5; now += 0.5) {
        // Steps of 0.5 are exact in floating point, so the last pass is at 5.5 itself, 5 seconds
        // after seat 2's ping at 0.5. The check comes before the Tick, so seat 2 must still be
        // open at the start of that pass.
        EXPECT_EQ(sent_.closed.count(2), 0u) << now;
        Say(1, InputLines{{"wait 1"}}, now);
        Say(3, Pong{}, now);
        server_->Tick(now);
    }
    EXPECT_EQ(sent_.closed.count(2), 1u);
    EXPECT_TRUE(sent_.All<Closing>(2).empty());
    EXPECT_EQ(sent_.closed.count(1), 0u);
    EXPECT_EQ(sent_.closed.count(3), 0u);
}

TEST_F(RoomServerTest, AnEmptyRoomIsClosedAfterAnHourItsFilesKept) {
    const std::string room = Create(1);
    server_->Closed(1, 10);
    // The room is empty from 10, and this is one second before its time runs out.
    server_->Tick(10 + limits_.emptyRoomSeconds - 1);
    EXPECT_EQ(server_->RoomCount(), 1u);
    Join(2, room, true);
    server_->Closed(2, 20);
    // This is past 10 + emptyRoomSeconds, when the first wait would have ended; the spectator's
    // visit has started the count again from 20.
    server_->Tick(20 + limits_.emptyRoomSeconds - 1);
    EXPECT_EQ(server_->RoomCount(), 1u);
    server_->Tick(20 + limits_.emptyRoomSeconds);
    EXPECT_EQ(server_->RoomCount(), 0u);
    EXPECT_TRUE(LogText(room).ends_with(std::string(kRoomClosedLine) + "\n"));
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / (room + ".seats")));
}

TEST_F(RoomServerTest, ACopyWhoseHashDiffersIsSentTheWholeLogToPlayAgain) {
    const std::string room = Create(1);
    Join(2, room);
    Join(3, room, true);
    // Hashes of turn 1 before the server has played it wait for it.
    const std::vector<std::string> turn1 = {"mouse 1 1", "wait 3", "press"};
    Say(2, TurnHashMessage{1, TableReferee::HashOf(turn1)});
    // Flipping the lowest bit gives a hash that surely differs. Neither hash is answered until the
    // server has played turn 1 itself.
    Say(3, TurnHashMessage{1, TableReferee::HashOf(turn1) ^ 1});
    EXPECT_TRUE(sent_.All<Repair>(3).empty());
    Say(1, InputLines{turn1});
    EXPECT_TRUE(sent_.All<Repair>(2).empty());
    const auto repairs = sent_.All<Repair>(3);
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].turn, 1);
    // The repair has the whole log, header and the new "lead 2" included, so the copy can start
    // over from the beginning.
    EXPECT_EQ(repairs[0].lines, WholeLines(LogText(room)));
    EXPECT_EQ(FileText(dir_.Path() / (room + ".turn1.state.json")), referees_.last->StateText());
    Say(1, TurnHashMessage{1, TableReferee::HashOf(turn1) ^ 2});
    EXPECT_EQ(sent_.All<Repair>(1).size(), 1u);
    EXPECT_TRUE(sent_.closed.empty());
}

// What a copy told to repair sends before it says that it plays again came from its game as it
// was: passed over, nothing closed. Its state of that turn is written beside the server's.
TEST_F(RoomServerTest, ACopyToldToRepairIsHeardAgainOnceItReplaysItsStateKeptBesideTheServers) {
    const std::string room = Create(1);
    Join(2, room);
    const std::vector<std::string> turn1 = {"mouse 1 1", "wait 3", "press"};
    Say(1, InputLines{turn1});
    // Seat 2, whose turn is next, differs after turn 1.
    Say(2, TurnHashMessage{1, TableReferee::HashOf(turn1) ^ 1});
    const auto repairs = sent_.All<Repair>(2);
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].turn, 1);
    const std::string before = LogText(room);
    // Seat 2 has the lead, so without the pending repair this line would be logged.
    Say(2, InputLines{{"mouse 5 5"}});
    Say(2, TurnHashMessage{2, 7});
    EXPECT_EQ(LogText(room), before);
    EXPECT_TRUE(sent_.closed.empty());
    EXPECT_EQ(sent_.All<Repair>(2).size(), 1u);

    const std::string state = R"({"round":{"windMagX":0.5}})";
    Say(2, Replaying{1, state});
    EXPECT_EQ(nlohmann::json::parse(FileText(dir_.Path() / (room + ".turn1.seat2.state.json"))),
              nlohmann::json::parse(state));
    // The same line as before, now taken because the copy has said that it plays again.
    Say(2, InputLines{{"mouse 5 5"}});
    EXPECT_TRUE(LogText(room).ends_with("\nmouse 5 5\n"));
    // The first Replaying used the repair up, so a second for turn 1 has none to answer and closes
    // the connection.
    Say(2, Replaying{1, ""});
    EXPECT_EQ(sent_.ClosingReason(2), "replaying without a repair of turn 1");
}

TEST_F(RoomServerTest, TheServerLeadsWithItsOwnLinesAsTheClockRuns) {
    // A 0 in leads is the server itself, as the reason at the end shows.
    referees_.leads = {0};
    Restart();
    const std::string room = Create(1);
    Join(2, room);
    const std::size_t before = sent_.Streamed(2).size();
    server_->Tick(0.05);
    server_->Tick(0.10);
    EXPECT_EQ(sent_.Streamed(2).size(), before + 2);
    EXPECT_EQ(sent_.Streamed(2).back(), "wait 10");
    Say(1, InputLines{{"wait 1"}});
    EXPECT_EQ(sent_.ClosingReason(1), "out of turn: seat 1 sent input while the server leads");
}

}  // namespace
}  // namespace quadrake
