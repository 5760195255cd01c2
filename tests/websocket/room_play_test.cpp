// A room of the server program (quadrake-server on the loopback address, port 0), its players'
// copies each through a WebSocket link of its own: the creator and a second seat whose hands play
// scripts, a SHARP seat that the server plays, a spectator. The server's referee takes the lead's
// lines and forwards them; every copy's hash after every turn is the referee's (a copy that
// differed would be told to repair), and the room's log on the disk replays to the copies' end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "support/room_hand.h"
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

// The stream of a copy through its link, with the hashes it sent kept; a line, if given, fed to
// this copy alone right after the first mark that gives the server the lead, so that its game
// comes apart from the room's.
class KeptHashes final : public RoomStream {
public:
    KeptHashes(RoomLink& link, std::vector<std::string> stream, std::string strayLine)
        : link_(link, std::move(stream)), stray_(std::move(strayLine)) {}
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        const auto before = static_cast<std::ptrdiff_t>(lines.size());
        const Came came = link_.Await(lines, patienceSeconds);
        const auto mark = std::find(lines.begin() + before, lines.end(), "lead 0");
        if (came == Came::Lines && !stray_.empty() && mark != lines.end()) {
            lines.insert(mark + 1, stray_);
            stray_.clear();
        }
        return came;
    }
    bool Send(const std::vector<std::string>& lines) override { return link_.Send(lines); }
    void Hashed(int turn, std::uint64_t hash, std::string_view state) override {
        hashes[turn] = hash;
        link_.Hashed(turn, hash, state);
    }

    std::map<int, std::uint64_t> hashes;

private:
    LinkStream link_;
    std::string stray_;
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

    void Play(const std::string& hand, const std::string& strayLine = "") {
        stream = std::make_unique<KeptHashes>(*link, seat.stream, strayLine);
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
    second.Play(testing::ShootingHand(false));
    spectator.Play("");
    creator.Play(testing::ShootingHand(true));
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

// The turn whose state the server wrote beside its own from the copy in the seat given.
std::optional<int> TurnOfCopyState(const std::filesystem::path& dir, const std::string& room, int seat) {
    const std::string suffix = ".seat" + std::to_string(seat) + ".state.json";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(room + ".turn") && name.ends_with(suffix))
            return std::stoi(name.substr(room.size() + 5));
    }
    return std::nullopt;
}

TEST(RoomPlay, ACopyThatCameApartIsRepairedAndGoesOnAsTheRefereesDoes) {
    const testing::HangGuard guard(120);
    const testing::ScratchDir dir("room-repair");
    const testing::ServerProcess server([&dir] { return ServeRooms(dir.Path()); });
    Player creator(server.Port(), RoomOf({kHumanType, kSharpType}));
    // A mouse the SHARP player's turn never had, in the creator's copy alone. His hand plays on
    // from where it was once the copy has caught up (its clock ran only while he led).
    creator.Play(testing::ShootingHand(true), "mouse 7 7");
    creator.Join();
    EXPECT_EQ(creator.failure, "");

    const std::string room = creator.seat.room;
    const std::filesystem::path log = dir.Path() / (room + ".log");
    const testing::LogReplay replay = testing::ReplayLog(log, SeedText(log), "");
    ASSERT_EQ(replay.status, 0) << FileText(log);
    const std::optional<int> apart = TurnOfCopyState(dir.Path(), room, 1);
    ASSERT_TRUE(apart) << "the server wrote the copy's state of the turn that differed";
    const std::filesystem::path serverState =
        dir.Path() / (room + ".turn" + std::to_string(*apart) + ".state.json");
    const std::filesystem::path copyState =
        dir.Path() / (room + ".turn" + std::to_string(*apart) + ".seat1.state.json");
    EXPECT_NE(FileText(copyState), FileText(serverState));
    EXPECT_NE(FileText(copyState).find("\"mouseX\""), std::string::npos) << "a state dump";

    const std::map<int, std::uint64_t>& sent = creator.stream->hashes;
    ASSERT_EQ(sent.count(*apart), 1U);
    EXPECT_NE(sent.at(*apart), replay.hashes.at(*apart));
    // Every turn after it as the referee's (how many the battle gives depends on the seed the
    // server drew), and its end.
    for (const auto& [turn, hash] : replay.hashes) {
        if (turn == *apart) continue;
        ASSERT_EQ(sent.count(turn), 1U) << "turn " << turn;
        EXPECT_EQ(sent.at(turn), hash) << "turn " << turn;
    }
    EXPECT_TRUE(creator.finalState == replay.finalState) << "the repaired copy ends elsewhere";
}

}  // namespace
}  // namespace quadrake
