#include "robustness/random_player.h"
#include "game/variant.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "game/game_cycle.h"
#include "machine/input.h"
#include "machine/services.h"
#include "ui/dialog.h"

namespace quadrake::testing {

namespace {

constexpr double kNoonSeconds = 43200;

// The main menu's tabs are ids 1 to 6 and its pages' controls come after them; the results
// screen has only OK.
constexpr int kQuitTab = 5;
constexpr int kStartTab = 6;
constexpr int kMenuButtons = 7;

const std::string kEscape = "\x1b";
// Keys a player might touch by accident; none of them ends the program.
const std::array<std::string, 12> kStrayKeys = {
    "t", "T", "+", "-", "a", "Z", "7", "\r", " ", "\t", std::string("\0\x48", 2), std::string("\0\x3b", 2)};

}  // namespace

RandomPlayer::RandomPlayer(std::mt19937& random, InputState& input, RandomPlayTally& tally,
                           const RandomPlayRules& rules)
    : random_(random), input_(input), tally_(tally), rules_(rules) {}

void RandomPlayer::Poll() {
    const Phase phase = CurrentPhase();
    Look(phase);
    if (tally_.events >= rules_.eventLimit || tally_.games >= rules_.gameLimit) throw ProgramEnd{0};
    if (nowMs_ >= nextActionMs_) Act(phase);
    nowMs_ += 1;
}

void RandomPlayer::Delay(double seconds) {
    if (seconds > 0) nowMs_ += seconds * 1000;
}

double RandomPlayer::ClockSeconds() { return kNoonSeconds + nowMs_ / 1000; }

RandomPlayer::Phase RandomPlayer::CurrentPhase() const {
    if (game_->screen.Mode() == kBattleMode) return Phase::Battle;
    return game_->ButtonCount >= kMenuButtons ? Phase::Menu : Phase::Results;
}

void RandomPlayer::Look(Phase phase) {
    if (lastPhase_ == Phase::Battle && phase != Phase::Battle) {
        // The first poll after a battle: the results screen is up and the table still holds the
        // battle's end.
        CheckBattleOver();
        CheckScreenColours();
        ++tally_.games;
        ++tally_.gamesWithPlayers[static_cast<std::size_t>(ToInt(game_->settings.numPlayers))];
        if (rules_.afterBattle) rules_.afterBattle(tally_);
    }
    if (phase == Phase::Battle && game_->round.currentPlayer != lastTurnPlayer_) {
        // A turn begins: everything drawn so far is on the screen.
        ++tally_.turns;
        CheckBattleGoingOn();
        CheckScreenColours();
        // With no pauses the missile flies in no time at all, so a player still holding the
        // button would fire the next player's shot too; mostly the finger is off it by now.
        if ((input_.buttonsDown & kLeftButton) != 0 && Chance(0.9)) Release(kLeftButton);
    }
    lastTurnPlayer_ = phase == Phase::Battle ? game_->round.currentPlayer : 0;
    lastPhase_ = phase;
}

void RandomPlayer::Act(Phase phase) {
    // A button held down is let go soon, now and then after a little drag.
    if (input_.buttonsDown != 0) {
        if (Chance(0.85)) {
            for (const int button : {kLeftButton, kRightButton, kMiddleButton}) {
                if ((input_.buttonsDown & button) != 0) Release(button);
            }
        } else {
            MoveTo(input_.mouse.x + Uniform(-12, 12), input_.mouse.y + Uniform(-6, 6));
        }
        Pause(1, 40);
        return;
    }
    switch (phase) {
    case Phase::Menu: ActInMenu(); break;
    case Phase::Battle: ActInBattle(); break;
    case Phase::Results: ActOnResults(); break;
    }
}

void RandomPlayer::ActInMenu() {
    const double choice = std::uniform_real_distribution<double>(0, 1)(random_);
    if (choice < 0.05) {
        ClickButton(kStartTab);
    } else if (choice < 0.62) {
        // A tab or a control of the page shown; the table may also hold areas of a page shown
        // earlier, which a player can click too.
        std::vector<int> ids;
        for (int id = 1; id <= std::min<int>(game_->ButtonCount, kMaxButtonId); ++id) {
            const auto i = static_cast<std::size_t>(id);
            const bool area =
                game_->buttons.x2[i] > game_->buttons.x1[i] || game_->buttons.y2[i] > game_->buttons.y1[i];
            if (area && id != kQuitTab && id != kStartTab) ids.push_back(id);
        }
        if (!ids.empty())
            ClickButton(ids[static_cast<std::size_t>(Uniform(0, static_cast<int>(ids.size()) - 1))]);
    } else if (choice < 0.75) {
        MoveTo(Uniform(0, 639), Uniform(0, 199));
    } else if (choice < 0.83) {
        ClickAnywhere(Chance(0.7) ? kLeftButton : Chance(0.5) ? kRightButton : kMiddleButton);
    } else if (choice < 0.93) {
        Type(StrayKey());
    } else if (choice < 0.932 && !rules_.neverQuit) {
        if (Chance(0.5)) {
            Type(kEscape);
        } else {
            ClickButton(kQuitTab);
        }
    } else {
        Pause(100, 1500);
        return;
    }
    Pause(1, 60);
}

void RandomPlayer::ActInBattle() {
    const double choice = std::uniform_real_distribution<double>(0, 1)(random_);
    if (choice < 0.40) {
        // Aiming: a new position, or a small correction of the last.
        if (Chance(0.5)) {
            MoveTo(Uniform(0, 639), Uniform(0, 479));
        } else {
            MoveTo(input_.mouse.x + Uniform(-20, 20), input_.mouse.y + Uniform(-20, 20));
        }
    } else if (choice < 0.65) {
        // The power: a few steps either way, or turned far down for a short, steep shot.
        if (Chance(0.1)) {
            Type("-", Uniform(20, 160));
        } else {
            Type(Chance(0.5) ? "+" : "-", Uniform(1, 10));
        }
    } else if (choice < 0.80) {
        Press(kLeftButton);
    } else if (choice < 0.92) {
        Press(Chance(0.5) ? kRightButton : kMiddleButton);
    } else if (choice < 0.97) {
        // Esc does nothing here, but a key still waiting when the menu opens is read there.
        Type(Chance(0.3) && !rules_.neverQuit ? kEscape : StrayKey());
    } else {
        Pause(200, 1500);
        return;
    }
    Pause(1, 50);
}

void RandomPlayer::ActOnResults() {
    const double choice = std::uniform_real_distribution<double>(0, 1)(random_);
    if (choice < 0.7) {
        ClickButton(1);  // OK
    } else if (choice < 0.8) {
        ClickAnywhere(kLeftButton);
    } else if (choice < 0.9) {
        Type(Chance(0.5) && !rules_.neverQuit ? kEscape : "t");
    } else {
        MoveTo(Uniform(0, 639), Uniform(0, 199));
    }
    Pause(1, 60);
}

void RandomPlayer::ClickButton(int id) {
    const auto i = static_cast<std::size_t>(id);
    const ButtonTable& b = game_->buttons;
    // Well inside the rectangle (the press and the release land in it whichever way the menu
    // rounds them), or now and then sloppily near its edge.
    int x = 0;
    int y = 0;
    if (Chance(0.85)) {
        x = Uniform(b.x1[i], std::max<int>(b.x1[i], b.x2[i] - 1));
        y = Uniform(b.y1[i], std::max<int>(b.y1[i], b.y2[i] - 1));
    } else {
        x = Uniform(b.x1[i] - 3, b.x2[i] + 3);
        y = Uniform(b.y1[i] - 3, b.y2[i] + 3);
    }
    MoveTo(2 * x, y);  // two mouse units per pixel of the menu screen
    Press(kLeftButton);
}

void RandomPlayer::ClickAnywhere(int button) {
    MoveTo(Uniform(0, 639), Uniform(0, game_->screen.Mode() == kBattleMode ? 479 : 199));
    Press(button);
}

void RandomPlayer::MoveTo(int x, int y) {
    // A player who never quits keeps the mouse off QUIT in the menu, where a press, or a drag
    // with the button held, would choose it; the menu reads a press and a release one pixel
    // apart.
    if (rules_.neverQuit && CurrentPhase() == Phase::Menu) {
        const float half = static_cast<float>(std::clamp(x, 0, 639)) * 0.5f;
        const int row = std::clamp(y, 0, 199);
        if (HitTestButtons(*game_, row + 1, ToInt(half + 1)) == kQuitTab ||
            HitTestButtons(*game_, row, ToInt(half)) == kQuitTab) {
            x = 639 - x;
        }
    }
    input_.MoveMouse(y, x, game_->screen.Mode());
    ++tally_.events;
}

void RandomPlayer::Press(int button) {
    input_.PressButton(button);
    ++tally_.events;
}

void RandomPlayer::Release(int button) {
    input_.ReleaseButton(button);
    ++tally_.events;
}

void RandomPlayer::Type(const std::string& key, int times) {
    for (int i = 0; i < times; ++i) input_.keys.push_back(key);
    tally_.events += times;
}

void RandomPlayer::Pause(int shortestMs, int longestMs) {
    nextActionMs_ = nowMs_ + Uniform(shortestMs, longestMs);
    ++tally_.pauses;
}

int RandomPlayer::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

const std::string& RandomPlayer::StrayKey() {
    return kStrayKeys[static_cast<std::size_t>(Uniform(0, static_cast<int>(kStrayKeys.size()) - 1))];
}

bool RandomPlayer::Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

namespace {

struct Census {
    int inPlay = 0;
    int knockedOut = 0;
    float scoreSum = 0;
    bool scoresValid = true;
};

Census TakeCensus(const Game& game) {
    Census census;
    const int numPlayers = ToInt(game.settings.numPlayers);
    for (int p = 1; p <= numPlayers; ++p) {
        const auto i = static_cast<std::size_t>(p);
        census.inPlay += game.players.state[i] == InPlay;
        census.knockedOut += game.players.state[i] == KnockedOut;
        const float score = game.players.score[i];
        if (!(score >= 0 && score <= static_cast<float>(numPlayers - 1)) ||
            score != static_cast<float>(ToInt(score))) {
            census.scoresValid = false;
        }
        census.scoreSum += score;
    }
    return census;
}

}  // namespace

void RandomPlayer::CheckBattleGoingOn() const {
    const int numPlayers = ToInt(game_->settings.numPlayers);
    if (numPlayers < 2 || numPlayers > MaxPlayers) Broken("the battle has 2 to 4 players");
    const Census census = TakeCensus(*game_);
    if (census.inPlay + census.knockedOut != numPlayers) Broken("every player is in play or knocked out");
    if (census.inPlay < 2) Broken("a battle goes on while two or more players are in play");
    if (!census.scoresValid) Broken("every score is a whole number from 0 to numPlayers - 1");
    if (census.scoreSum > static_cast<float>(census.knockedOut))
        Broken("the scores add up to at most the knock-outs");
}

void RandomPlayer::CheckBattleOver() const {
    const Census census = TakeCensus(*game_);
    if (census.inPlay != 1) Broken("exactly one player is in play after the battle");
    if (!census.scoresValid) Broken("every score is a whole number from 0 to numPlayers - 1");
    if (census.scoreSum > static_cast<float>(census.knockedOut))
        Broken("the scores add up to at most the knock-outs");
}

void RandomPlayer::CheckScreenColours() const {
    const Screen& screen = game_->screen;
    const std::size_t colours = screen.Palette().size();
    if (colours != (screen.Mode() == kBattleMode ? 16u : 256u)) Broken("the palette has the mode's colours");
    // Both palettes have a power of two of colours, so every pixel is below their number exactly
    // when all the pixels together have no higher bit set. Eight pixels are read at a time: the
    // screens are large, and this runs at every turn under the sanitizers.
    const std::span<const std::uint8_t> pixels = screen.Pixels();
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + sizeof bits <= pixels.size(); i += sizeof bits) {
        std::uint64_t word = 0;
        std::memcpy(&word, pixels.data() + i, sizeof word);
        bits |= word;
    }
    for (; i < pixels.size(); ++i) bits |= pixels[i];
    std::uint8_t any = 0;
    for (std::size_t byte = 0; byte < sizeof bits; ++byte)
        any |= static_cast<std::uint8_t>(bits >> (8 * byte));
    if (any >= colours) Broken("every pixel is a colour of the mode");
}

void RandomPlayer::Broken(const std::string& rule) const {
    std::string table;
    for (int p = 1; p <= MaxPlayers; ++p) {
        const auto i = static_cast<std::size_t>(p);
        table += " player " + std::to_string(p) + ": state " +
                 std::to_string(ToInt(game_->players.state[i])) + ", score " +
                 std::to_string(game_->players.score[i]) + ";";
    }
    throw BrokenRule("game " + std::to_string(tally_.games + 1) + " with " +
                     std::to_string(ToInt(game_->settings.numPlayers)) + " players: broken rule: " + rule +
                     " (" + table + " )");
}

RandomPlayTally PlayRandomly(std::uint32_t seed, const RandomPlayRules& rules) {
    std::mt19937 random(seed);
    RandomPlayTally tally;
    for (;;) {
        Machine machine(0);
        const double gameSeed = std::uniform_real_distribution<double>(0, 86400)(random);
        const auto game =
            std::make_unique<Game>(machine, std::filesystem::path(QUADRAKE_BUILD_DIR) / "bin", gameSeed);
        auto player = std::make_unique<RandomPlayer>(random, machine.inputState, tally, rules);
        player->Watch(*game);
        machine.Attach(std::move(player));
        try {
            Variant classic;
            RunProgram(*game, classic);
        } catch (const ProgramEnd& end) {
            if (end.status != 0)
                throw BrokenRule("the program ended with status " + std::to_string(end.status));
        }
        if (tally.events >= rules.eventLimit || tally.games >= rules.gameLimit) return tally;
        ++tally.quits;
    }
}

}  // namespace quadrake::testing
