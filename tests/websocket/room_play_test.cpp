// A room of the server program (quadrake-server on the loopback address, port 0), its players'
// copies each through a WebSocket link of its own: the creator and a second seat whose hands play
// scripts, a SHARP seat that the server plays, a spectator. The server's referee takes the lead's
// lines and forwards them; every copy's hash after every turn is the referee's (a copy that
// differed would be told to repair), and the room's log on the disk replays to the copies' end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/usage.h"
#include "extras/player_kinds.h"
#include "net/link_stream.h"
#include "net/log_replay.h"
#include "replay/recorder.h"
#include "support/hang_guard.h"
#include "support/menu_session.h"
#include "support/scratch_dir.h"
#include "websocket/room_client.h"
#include "websocket/server_process.h"

namespace quadrake {
namespace {

constexpr double kSeatPatienceSeconds = 10;

// bin/quadrake-server listening on 127.0.0.1 and a port the system picks, its rooms in dir.
int ServeRooms(const std::filesystem::path& dir) {
    const std::string program = (testing::BuiltProgramDir() / "quadrake-server").string();
    const std::string rooms = dir.string();
    ::execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--rooms", rooms.c_str(), nullptr);
    return 127;
}

// The stream of a copy through its link, with the hashes it sent kept; the hash of one turn, if
// given, sent wrong, as a copy that came apart from the others would.
class KeptHashes final : public RoomStream {
public:
    KeptHashes(RoomLink& link, std::vector<std::string> stream, std::optional<int> wrongTurn)
        : link_(link, std::move(stream)), wrongTurn_(wrongTurn) {}
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        return link_.Await(lines, patienceSeconds);
    }
    bool Send(const std::vector<std::string>& lines) override { return link_.Send(lines); }
    void Hashed(int turn, std::uint64_t hash) override {
        hashes[turn] = hash;
        link_.Hashed(turn, turn == wrongTurn_ ? hash + 1 : hash);
    }

    std::map<int, std::uint64_t> hashes;

private:
    LinkStream link_;
    std::optional<int> wrongTurn_;
};

// A player's copy of the room's game on a thread of its own, through its own link.
struct Player {
    std::unique_ptr<RoomLink> link;
    SeatInRoom seat;
    std::unique_ptr<KeptHashes> stream;
    std::string finalState;
    std::string failure;
    std::thread thread;

    Player(std::uint16_t port, const ClientMessage& request)
        : link(ConnectToRoom("127.0.0.1", port, Version(), request)),
          seat(AwaitSeat(*link, kSeatPatienceSeconds)) {}
    ~Player() {
        if (thread.joinable()) thread.join();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Play(const std::string& hand, std::optional<int> wrongTurn = std::nullopt) {
        stream = std::make_unique<KeptHashes>(*link, seat.stream, wrongTurn);
        thread = std::thread([this, hand] {
            try {
                std::optional<Script> script;
                if (!hand.empty()) script = ParseScript(hand, "hand");
                finalState = PlaySeat(seat, *stream, std::move(script), testing::BuiltProgramDir());
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
    }
    void Join() { thread.join(); }
};

// A human player's hand for a room whose seed the server draws, whatever the battle does: a shot
// with Space (which fires in a battle and does nothing on the results or in the menu) at each of
// his turns, each far apart on his hand's clock, which runs only while he leads, so that each
// falls in a turn of his own, more of them than a battle gives him. The creator starts the battle
// first and at the end takes the results (Enter) and ends the game in the menu (Esc).
std::string Hand(bool creator) {
    std::string hand = creator ? "wait 200\nkey enter\n" : "";
    for (int shot = 0; shot < 10; ++shot) {
        hand += "wait 400\nmouse " + std::to_string(150 + 20 * shot) + " " + std::to_string(250 - 10 * shot) +
                "\nwait 300\nkey space\nwait 4000\n";
    }
    if (creator) hand += "key enter\nwait 1000\nkey esc\n";
    return hand;
}

Create RoomOf(std::vector<float> types) {
    Create create;
    create.settings.numPlayers = static_cast<float>(types.size());
    std::array<float, 5> playerType{0, kHumanType, kHumanType, kHumanType, kHumanType};
    for (std::size_t p = 0; p < types.size(); ++p) playerType[p + 1] = types[p];
    create.settings.playerType = playerType;
    return create;
}

std::string FileText(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The seed as the log's first line writes it in its replay command.
std::string SeedText(const std::filesystem::path& log) {
    std::string first;
    std::getline(std::ifstream(log), first);
    const std::size_t at = first.find(" --seed ");
    if (at == std::string::npos) return "";
    return first.substr(at + 8, first.find(' ', at + 8) - at - 8);
}

bool AnyTurnStateIn(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".turn") != std::string::npos) return true;
    }
    return false;
}

TEST(RoomPlay, EveryCopyIsTheRefereesAfterEveryTurnAndTheLogReplaysToTheirEnd) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room-play");
    const testing::ServerProcess server([&dir] { return ServeRooms(dir.Path()); });
    Player creator(server.Port(), RoomOf({kHumanType, kHumanType, kSharpType}));
    ASSERT_EQ(creator.seat.seat, 1);
    Player second(server.Port(), Join{creator.seat.room, false, std::nullopt});
    Player spectator(server.Port(), Join{creator.seat.room, true, std::nullopt});
    EXPECT_EQ(second.seat.seat, 2);
    EXPECT_EQ(spectator.seat.seat, 0);
    // Everyone is seated before the creator's hand starts the game.
    second.Play(Hand(false));
    spectator.Play("");
    creator.Play(Hand(true));
    for (Player* player : {&creator, &second, &spectator}) player->Join();

    const std::filesystem::path log = dir.Path() / (creator.seat.room + ".log");
    const testing::LogReplay replay = testing::ReplayLog(log, SeedText(log), "");
    ASSERT_EQ(replay.status, 0) << FileText(log);
    EXPECT_GE(replay.hashes.size(), 3U) << "every seat had a turn";
    EXPECT_NE(FileText(log).find("\nlead 0\n"), std::string::npos)
        << "the server led the SHARP player's turn";
    for (const Player* player : {&creator, &second, &spectator}) {
        SCOPED_TRACE("seat " + std::to_string(player->seat.seat));
        EXPECT_EQ(player->failure, "");
        EXPECT_EQ(player->stream->hashes, replay.hashes);
        EXPECT_TRUE(player->finalState == replay.finalState) << "the copy ends elsewhere";
    }
    EXPECT_FALSE(AnyTurnStateIn(dir.Path())) << "the server found a copy that differed";
}

TEST(RoomPlay, ACopyWhoseHashDiffersFromTheRefereesIsToldSo) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room-repair");
    const testing::ServerProcess server([&dir] { return ServeRooms(dir.Path()); });
    Player creator(server.Port(), RoomOf({kHumanType, kSharpType}));
    creator.Play(Hand(true), 1);
    creator.Join();
    EXPECT_EQ(creator.failure, "this copy's game came apart from the server's");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / (creator.seat.room + ".turn1.state.json")));
}

}  // namespace
}  // namespace quadrake
