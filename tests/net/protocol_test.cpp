/*
 * Checks the text form of the messages between a player's program and the server, in both
 * directions. Messages are written with MessageText and read back with the reader for their side,
 * and hand-written bad texts are given to the client reader, which must refuse them with a reason.
 * Further tests cover the rules beneath the messages: which stream lines each sender may use, how
 * long a message may be, which hello is accepted, and what room codes and seat tokens look like.
 * The functions are called directly, with no connection or room.
 */
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace quadrake {
namespace {

// Every message of either side, written and read back, gives the same text: the writer writes
// nothing the reader refuses, and the reader loses nothing.
TEST(ProtocolTest, EveryMessageReadsBackAsWritten) {
    KeptSettings settings;
    settings.numPlayers = 3;
    settings.gravity = 4.5f;
    // The parentheses matter: braces would make a string of two characters, the one with code 32
    // and an 'a'. Thirty-two lower-case hex digits are what the reader demands of a token.
    const std::string token(32, 'a');
    // Optional parts appear both present and absent, as with the token of a join and the state of
    // a replaying message. The turn hash begins with a zero digit, so a writer that dropped
    // leading zeros would produce 15 digits, and the reader insists on 16.
    const std::vector<ClientMessage> client = {
        Hello{"quadrake", "1.0.2", 1},
        Create{},
        Create{settings},
        Join{"ABCDE", false, std::nullopt},
        Join{"ZZZZZ", false, token},
        Join{"HJKMN", true, std::nullopt},
        InputLines{{"wait 12", "mouse 10 20", "press", "release right", "key a", "key esc"}},
        TurnHashMessage{7, 0x0123456789abcdefull},
        Replaying{7, R"({"round":{"wind":1.5}})"},
        Replaying{8, ""},
        Ping{},
        Pong{},
    };
    for (const ClientMessage& message : client) {
        const std::string text = MessageText(message);
        const MessageRead<ClientMessage> read = ReadClientMessage(text);
        // An ASSERT, because the next lines dereference the message, which is empty after a
        // refusal. The first failure therefore ends the whole test, and the later messages go
        // unchecked.
        ASSERT_TRUE(read.message) << text << ": " << read.refused;
        // The index tells which kind of message the variant holds, so a message read back as
        // another kind is caught by itself.
        EXPECT_EQ(read.message->index(), message.index()) << text;
        EXPECT_EQ(MessageText(*read.message), text);
    }
    // Ping and Pong are in both lists because either side may send them, and each side has its own
    // reader.
    const std::vector<ServerMessage> server = {
        Welcome{"1.0.2", 1},
        Refused{"another version"},
        Seated{"ABCDE", 2, token},
        Seated{"ABCDE", 0, std::nullopt},
        Log{{"# quadrake 1.0.2 recording, seed 1", "settings {\"gravity\":4.5}", "lead 1", "wait 5"}},
        Stream{{"lead 0", "seat 3 fair", "seat 3 here", "mouse 1 2"}},
        SeatsMessage{{{1, SeatsMessage::Presence::Here},
                      {2, SeatsMessage::Presence::Away},
                      {3, SeatsMessage::Presence::Computer},
                      {4, SeatsMessage::Presence::Open}},
                     5},
        Repair{3, {"# a recording", "wait 1"}},
        Closing{"out of turn"},
        Ping{},
        Pong{},
    };
    for (const ServerMessage& message : server) {
        const std::string text = MessageText(message);
        const MessageRead<ServerMessage> read = ReadServerMessage(text);
        ASSERT_TRUE(read.message) << text << ": " << read.refused;
        // Comparing texts covers all that the writer puts out, including the type, without needing
        // the message structs to be comparable.
        EXPECT_EQ(MessageText(*read.message), text);
    }
}

TEST(ProtocolTest, ACreateCarriesTheSettingsItWasGiven) {
    // The settings hold a field named "later" that must be passed over, not refused. A message
    // itself is stricter: an unknown field beside its type is refused, as the ping with "extra"
    // shows below.
    const MessageRead<ClientMessage> read =
        ReadClientMessage(R"({"type":"create","settings":{"numPlayers":4,"gravity":20,"later":[1]}})");
    ASSERT_TRUE(read.message) << read.refused;
    // The reference points into read, so read has to outlive it. std::get throws if the message is
    // of another kind, which also fails the test.
    const KeptSettings& settings = std::get<Create>(*read.message).settings;
    EXPECT_EQ(settings.numPlayers, 4.0f);
    EXPECT_EQ(settings.gravity, 20.0f);
}

// The reason needs only to occur somewhere in the refusal, so a case may leave out the leading
// message name or the end of the sentence.
struct BadMessage {
    std::string text;
    std::string reason;  // what the one line of the refusal holds
};

// Each message that is none is refused with one reason that names what is wrong.
TEST(ProtocolTest, TheReaderRefusesWhatIsNoMessageOfAPlayerWithItsReason) {
    const std::vector<BadMessage> cases = {
        {"", "not JSON"},
        {"{\"type\":\"ping\"", "not JSON"},
        {"[1]", "not a JSON object"},
        {"{}", "no type"},
        {R"({"type":7})", "no type"},
        {R"({"type":"dance"})", "unknown type \"dance\""},
        {R"({"type":"welcome","version":"1","protocol":1})", "unknown type \"welcome\""},
        {R"({"type":"ping","extra":1})", "ping: unknown field \"extra\""},
        {R"({"type":"hello","program":"quadrake","version":"1.0.2"})", "hello: no protocol"},
        {R"({"type":"hello","program":"quadrake","version":1,"protocol":1})",
         "hello: version is not a string"},
        {R"({"type":"hello","program":"quadrake","version":"1","protocol":1.5})",
         "protocol is not a whole number"},
        {R"({"type":"join","room":"ABCD","as":"seat"})", "join: room is not five of the letters"},
        {R"({"type":"join","room":"ABCDI","as":"seat"})", "join: room is not five of the letters"},
        {R"({"type":"join","room":"../..","as":"seat"})", "join: room is not five of the letters"},
        {R"({"type":"join","room":"abcde","as":"seat"})", "join: room is not five of the letters"},
        {R"({"type":"join","room":"ABCDE","as":"king"})", "join: as is neither"},
        {R"({"type":"join","room":"ABCDE","as":"seat","token":"00"})", "join: token is not 32"},
        {R"({"type":"join","room":"ABCDE","as":"spectator","token":"0123456789abcdef0123456789abcdef"})",
         "a spectator has no token"},
        {R"({"type":"create","settings":[]})", "create: settings is not a JSON object"},
        {R"({"type":"create","settings":{"gravity":1000}})", "create: settings: gravity is not"},
        {R"({"type":"input","lines":"wait 1"})", "input: lines is not a list"},
        {R"({"type":"input","lines":[1]})", "input: lines holds something other than text"},
        {R"({"type":"input","lines":["wait 1","screenshot /etc/passwd"]})",
         "input: line 2: not a line of the stream: \"screenshot\""},
        {R"({"type":"input","lines":["state x.json"]})", "not a line of the stream: \"state\""},
        {R"({"type":"input","lines":["quit"]})", "not a line of the stream: \"quit\""},
        {R"({"type":"input","lines":["settings {}"]})", "not a line of the stream: \"settings\""},
        {R"({"type":"input","lines":["lead 1"]})", "only the server sends \"lead\""},
        {R"({"type":"input","lines":["seat 2 fair"]})", "only the server sends \"seat\""},
        {R"({"type":"input","lines":["mouse 1"]})", "mouse: missing argument"},
        {R"({"type":"input","lines":["wait -1"]})", "wait: MS is not a whole number"},
        {R"({"type":"input","lines":["key nosuchkey"]})", "key: unknown key"},
        {R"({"type":"input","lines":["wait 1\nquit"]})", "not one line of printable ASCII"},
        {R"({"type":"input","lines":["wait 60001"]})", "a wait longer than a minute"},
        {R"({"type":"input","lines":["click 1 2"]})", "not a line of the stream"},
        {R"({"type":"input","lines":[""]})", "an empty line"},
        {R"({"type":"hash","turn":0,"hash":"0123456789abcdef"})", "hash: turn is not a whole number from 1"},
        {R"({"type":"hash","turn":1,"hash":"0123456789ABCDEF"})", "hash: hash is not 16"},
        {R"({"type":"hash","turn":1,"hash":"0123"})", "hash: hash is not 16"},
        {R"({"type":"replaying","turn":0,"state":""})", "replaying: turn is not a whole number from 1"},
        {R"({"type":"replaying","turn":2,"state":{}})", "replaying: state is not a string"},
        {R"({"type":"replaying","turn":2})", "replaying: no state"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nested deeper than"},
        {std::string(R"({"type":"ping","pad":")") + std::string(kLongestMessageBytes, ' ') + "\"}",
         "longer than 65536 bytes"},
    };
    for (const BadMessage& bad : cases) {
        const MessageRead<ClientMessage> read = ReadClientMessage(bad.text);
        EXPECT_FALSE(read.message) << bad.text;
        // Only the first 80 characters of the text are printed on failure, since one case is
        // longer than 65536 bytes.
        EXPECT_NE(read.refused.find(bad.reason), std::string::npos)
            << bad.text.substr(0, 80) << "\n  refused: " << read.refused << "\n  expected: " << bad.reason;
        // A refusal stays on one line even when the refused text has a line break in it, as the
        // input "wait 1\nquit" does once its JSON is decoded.
        EXPECT_EQ(read.refused.find('\n'), std::string::npos);
    }
}

TEST(ProtocolTest, TheServerAloneSendsItsOwnLinesAndOnlyWellFormedOnes) {
    struct Case {
        std::string line;
        bool fromPlayer;
        bool fromServer;
    };
    // Whatever a player may send, the server may send too; lead and seat lines are the server's
    // alone. The rows sit on both sides of each limit: a wait up to 60000, a lead from 0 to 4, a
    // seat from 1 to 4.
    const std::vector<Case> cases = {
        {"wait 50", true, true},
        {"mouse 639 479", true, true},
        {"press", true, true},
        {"release left", true, true},
        {"key +", true, true},
        {"key ~    # typed: the hash key", true, true},  // as the recorder writes the hash key
        {"wheel down", true, true},
        {"wait 60000", true, true},
        {"wait 60001", false, false},
        {"lead 0", false, true},
        {"lead 4", false, true},
        {"lead 5", false, false},
        {"lead", false, false},
        {"lead 1 2", false, false},
        {"seat 1 fair", false, true},
        {"seat 4 here", false, true},
        {"seat 3 away", false, true},
        {"seat 0 here", false, false},
        {"seat 5 fair", false, false},
        {"seat 2 sharp", false, false},
        {"click 1 2", false, false},
        {"screenshot a.png", false, false},
    };
    for (const Case& c : cases) {
        // StreamLineFault gives an empty text for a line it accepts, so empty() stands for
        // "allowed" with either sender.
        EXPECT_EQ(StreamLineFault(c.line, LineSender::Player).empty(), c.fromPlayer) << c.line;
        EXPECT_EQ(StreamLineFault(c.line, LineSender::Server).empty(), c.fromServer) << c.line;
    }
}

TEST(ProtocolTest, OnlyTheLogsMayBeLongerThanAMessage) {
    // With the limit at 65536 bytes this makes 8192 lines of 8 characters. The line texts alone
    // fill the limit, and the quotes and commas around them push any message holding them over it.
    const std::vector<std::string> many(kLongestMessageBytes / 8, "wait 100");
    EXPECT_TRUE(ReadServerMessage(MessageText(ServerMessage(Log{many}))).message);
    EXPECT_TRUE(ReadServerMessage(MessageText(ServerMessage(Repair{1, many}))).message);
    // The lines are the same as in the log and the repair above, so only the kind of message
    // decides whether the length is refused.
    const MessageRead<ServerMessage> stream = ReadServerMessage(MessageText(ServerMessage(Stream{many})));
    EXPECT_FALSE(stream.message);
    EXPECT_EQ(stream.refused, "longer than 65536 bytes");
    EXPECT_FALSE(ReadClientMessage(MessageText(ClientMessage(InputLines{many}))).message);
}

TEST(ProtocolTest, AnotherVersionOrProtocolIsRefusedNamingBoth) {
    // No value means the hello is accepted, which takes the same program, version and protocol.
    EXPECT_EQ(HelloRefusal(Hello{"quadrake", "1.3", 1}, "1.3"), std::nullopt);
    // Here both differ; the next two checks change the protocol alone and the version alone. The
    // sentence names both in each case, even the one that agrees.
    EXPECT_EQ(HelloRefusal(Hello{"quadrake", "1.2", 2}, "1.3"),
              "this server plays quadrake 1.3 (protocol 1); yours is 1.2 (protocol 2)");
    EXPECT_EQ(HelloRefusal(Hello{"quadrake", "1.3", 2}, "1.3"),
              "this server plays quadrake 1.3 (protocol 1); yours is 1.3 (protocol 2)");
    EXPECT_EQ(HelloRefusal(Hello{"quadrake", "1.2", 1}, "1.3"),
              "this server plays quadrake 1.3 (protocol 1); yours is 1.2 (protocol 1)");
    // A wrong program is refused by name alone, without a word about versions, though version and
    // protocol agree here.
    EXPECT_EQ(HelloRefusal(Hello{"tetris", "1.3", 1}, "1.3"), "this server plays quadrake, not \"tetris\"");
}

// A room code is exactly five capital letters, and I, L and O are not among them. The refused
// codes cover a wrong length, those three letters, digits, small letters and punctuation.
TEST(ProtocolTest, RoomCodesAndTokensAreOfTheirAlphabetsOnly) {
    EXPECT_TRUE(IsRoomCode("ABCDE"));
    EXPECT_TRUE(IsRoomCode("ZYXWV"));
    for (const char* bad :
         {"ABCD", "ABCDEF", "ABCDI", "ABCDL", "ABCDO", "ABCD0", "ABCD1", "abcde", "AB/DE", "A.CDE"})
        EXPECT_FALSE(IsRoomCode(bad)) << bad;
    EXPECT_TRUE(IsSeatToken("0123456789abcdef0123456789abcdef"));
    // One digit short, 31 instead of 32; the next token has the right length but capital hex
    // digits, which are refused as well.
    EXPECT_FALSE(IsSeatToken("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(IsSeatToken("0123456789ABCDEF0123456789abcdef"));
}

}  // namespace
}  // namespace quadrake
