#pragma once
// A random but plausible player for the whole headless game. It is the machine's host: at its
// polls it looks at what the game shows (the menu, the battle or the results screen, and the
// buttons on the screen) and answers with mouse moves, presses, releases, keys and pauses, most
// of them on the game's own buttons in the menus and aiming, power and firing in the battle.
// After every battle, and at the start of every turn, it checks what must always hold.

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "machine/host.h"
#include "state/game.h"

namespace quadrake::testing {

// A rule of the game found broken; the message says which, and in which game.
class BrokenRule : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RandomPlayTally {
    std::int64_t events = 0;                             // moves, presses, releases and keys
    std::int64_t pauses = 0;                             // the waits between them
    std::int64_t turns = 0;                              // turns of the battles, each ended by a shot
    int games = 0;                                       // battles played to the results screen
    int quits = 0;                                       // program ends by Esc or QUIT in the menu
    std::array<int, MaxPlayers + 1> gamesWithPlayers{};  // games by their number of players
};

struct RandomPlayRules {
    // The run ends (ProgramEnd{0}, as at the end of a script) at the first poll after this many
    // events in all, or after this many games.
    std::int64_t eventLimit = INT64_MAX;
    int gameLimit = INT_MAX;
    // The player never presses Esc (which a menu reads even when it was typed earlier) and never
    // clicks QUIT.
    bool neverQuit = false;
    // Called after each battle, once its rules are checked.
    std::function<void(const RandomPlayTally&)> afterBattle;
};

class RandomPlayer : public Host {
public:
    // Draws its choices from `random` and counts what happened in `tally`, both of which may
    // outlive one program run.
    RandomPlayer(std::mt19937& random, InputState& input, RandomPlayTally& tally,
                 const RandomPlayRules& rules);

    // The game to look at; set before the game first polls.
    void Watch(const Game& game) { game_ = &game; }

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;

private:
    enum class Phase { Menu, Battle, Results };

    Phase CurrentPhase() const;
    // Looks at the game as this poll finds it: a battle has just ended, a turn is being aimed.
    void Look(Phase phase);
    void Act(Phase phase);
    void ActInMenu();
    void ActInBattle();
    void ActOnResults();
    // The left button on button `id` of the ButtonTable, usually well inside it.
    void ClickButton(int id);
    void ClickAnywhere(int button);
    void MoveTo(int x, int y);
    void Press(int button);
    void Release(int button);
    void Type(const std::string& key, int times = 1);
    void Pause(int shortestMs, int longestMs);
    int Uniform(int lo, int hi);
    bool Chance(double probability);
    const std::string& StrayKey();

    void CheckBattleGoingOn() const;
    void CheckBattleOver() const;
    void CheckScreenColours() const;
    [[noreturn]] void Broken(const std::string& rule) const;

    std::mt19937& random_;
    InputState& input_;
    RandomPlayTally& tally_;
    const RandomPlayRules& rules_;
    const Game* game_ = nullptr;
    double nowMs_ = 0;
    double nextActionMs_ = 0;
    Phase lastPhase_ = Phase::Menu;
    float lastTurnPlayer_ = 0;
};

// Plays the whole program, start-up included, on fresh machines with the random player, one
// program run after another (a run ends when the player quits), until the rules' limits. Each
// run's game is seeded with a random real, as by --seed; the same seed plays the same games.
RandomPlayTally PlayRandomly(std::uint32_t seed, const RandomPlayRules& rules);

}  // namespace quadrake::testing
