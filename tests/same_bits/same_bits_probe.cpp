// Seeded matches of computer players alone, each played from the main menu to the results of its
// last battle, with a fingerprint of the whole game's state printed as every turn begins and as
// every battle's results show. The desktop's build and the browser's build of this program must
// print the same lines: the game's state may not depend on the compiler or its C library.
//
// Usage: same_bits_probe FONT_FOLDER (the folder that holds quadrake.fod).

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "state/game.h"

namespace quadrake {
namespace {

// FNV-1a over the bytes of the game's records, field by field, so that no padding is read.
class Fingerprint {
public:
    template <typename T>
    void Add(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            std::array<unsigned char, sizeof(T)> bytes{};
            std::memcpy(bytes.data(), &value, sizeof(T));
            for (const unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001b3ULL;
        } else {
            for (const auto& element : value) Add(element);
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::uint64_t StateFingerprint(const Game& game) {
    Fingerprint f;
    const GameSettings& s = game.settings;
    for (const float v : {s.numPlayers, s.selectedPlayer, s.gravity, s.gravitySign, s.windRandom,
                          s.erosionFactor, s.hillHeight, s.landscape})
        f.Add(v);
    f.Add(s.playerType);
    f.Add(s.missileColour);
    f.Add(s.trace);
    const PlayerTable& p = game.players;
    for (const PerPlayer& column :
         {p.posX, p.posY, p.posZ, p.elevation, p.rotation, p.power, p.score, p.state})
        f.Add(column);
    const RoundState& r = game.round;
    for (const float v : {r.windMagX, r.windSignX, r.windMagY, r.windSignY, r.currentPlayer, r.nearestPlayer,
                          r.impactDistance, r.missileLost, r.roundOver})
        f.Add(v);
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) f.Add(game.heightMap(x, y));
    }
    f.Add(game.missile.position);
    for (const float v : {game.missile.vx, game.missile.vy, game.missile.vz, game.missile.t}) f.Add(v);
    for (const float v :
         {game.viewWindow.left, game.viewWindow.bottom, game.viewWindow.right, game.viewWindow.top})
        f.Add(v);
    for (const auto& column :
         {game.aim.aimMouseY, game.aim.aimMouseX, game.aim.prevMouseY, game.aim.prevMouseX})
        f.Add(column);
    f.Add(game.services.RandomState());
    const ExtrasState& e = game.extras;
    for (const ComputerMemory& memory : e.computers) {
        f.Add(memory.windX);
        f.Add(memory.windY);
        f.Add(memory.shotsSeen);
    }
    f.Add(e.randomDraws);
    f.Add(e.match.battlesPlayed);
    f.Add(e.match.battlesWon);
    f.Add(e.match.totalScore);
    f.Add(game.screen.Width());
    f.Add(game.screen.Height());
    f.Add(game.screen.Pixels());
    return f.Value();
}

// The end of a match: the game is back at the main menu.
struct MatchOver {};

// Answers the main menu and each battle's results with Enter (START and OK in extras mode), and
// prints the fingerprint at every turn and every results screen. Its clock stands still.
class ProbeHost : public Host {
public:
    ProbeHost(const Game& game, InputState& input, std::string name)
        : game_(game), input_(input), name_(std::move(name)) {}

    // Enter at every other poll: the game's forgetting of keys typed early, which polls until
    // none waits, ends at the poll between.
    void Poll() override {
        const bool answering = status_ == "main menu" || status_ == "results";
        if (answering && ++pollsSinceStatus_ % 2 == 0 && input_.keys.empty()) input_.keys.push_back("\r");
    }
    void Delay(double /*seconds*/) override {}
    double ClockSeconds() override { return 43200; }
    void SetStatus(const std::string& status) override {
        if (status == "main menu" && menusShown_++ > 0) throw MatchOver{};
        status_ = status;
        pollsSinceStatus_ = 0;
        if (status == "results" || status.find(" aiming") != std::string::npos) {
            std::printf("%s event %d %s: %016llx\n", name_.c_str(), ++events_, status.c_str(),
                        static_cast<unsigned long long>(StateFingerprint(game_)));
        }
    }

private:
    const Game& game_;
    InputState& input_;
    std::string name_;
    std::string status_;
    int pollsSinceStatus_ = 0;
    int menusShown_ = 0;
    int events_ = 0;
};

struct MatchCase {
    std::vector<float> kinds;
    double seed;
    int battles;
};

// Every kind against every other, two to four players, each line-up on six battlefields in
// matches of two to four battles.
std::vector<MatchCase> Corpus() {
    const std::vector<std::vector<float>> lineUps{
        {kSharpType, kEasyType},
        {kFairType, kFairType},
        {kEasyType, kSharpType},
        {kEasyType, kFairType, kSharpType},
        {kSharpType, kSharpType, kFairType},
        {kEasyType, kEasyType, kEasyType, kEasyType},
        {kFairType, kSharpType, kFairType, kSharpType},
        {kSharpType, kEasyType, kFairType, kEasyType},
    };
    std::vector<MatchCase> corpus;
    for (const std::vector<float>& kinds : lineUps) {
        for (int seed = 1; seed <= 6; ++seed)
            corpus.push_back({kinds, 1000.0 * seed + static_cast<double>(corpus.size()), 2 + seed % 3});
    }
    return corpus;
}

void PlayMatch(const MatchCase& match, int number, const std::string& fontFolder) {
    Machine machine(0);
    Game game(machine, fontFolder, match.seed);
    auto host = std::make_unique<ProbeHost>(game, machine.inputState, "match " + std::to_string(number));
    machine.Attach(std::move(host));
    game.extras.startingTypes = match.kinds;
    game.extras.kept.matchLength = match.battles;
    try {
        ExtrasVariant extras;
        RunProgram(game, extras);
    } catch (const MatchOver&) {
    }
}

}  // namespace
}  // namespace quadrake

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: same_bits_probe FONT_FOLDER\n");
        return 2;
    }
    try {
        int number = 0;
        for (const quadrake::MatchCase& match : quadrake::Corpus())
            quadrake::PlayMatch(match, ++number, argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "same_bits_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
