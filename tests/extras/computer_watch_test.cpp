#include "extras/computer_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/flight.h"
#include "extras/computer_turn.h"
#include "extras/extras_machine.h"
#include "machine/key_names.h"

namespace quadrake::testing {
namespace {

// Long enough for any shot: the polls find no end of the script.
const std::string kLongWait = "wait 1000000\n";

// The pauses of a computer's turn and its shot, each with the number of polls made before it.
struct Pause {
    int pollsBefore;
    double seconds;
};

std::vector<Pause> PausesOfAShot(ComputerBattle& battle, bool watched) {
    std::vector<Pause> pauses;
    NotingHost& host = battle.host();
    host.atDelay = [&] { pauses.push_back({host.polls, host.delays.back()}); };
    std::optional<ComputerWatch> watch;
    if (watched) watch.emplace(battle.game());
    ComputerTurn(battle.game());
    FlyMissile(battle.game());
    return pauses;
}

// Between two looks at the keyboard the pauses come to 20 ms, the last of them reaching it; at
// pace 0 there is no pause and no look; a shot nobody watches (a human's) looks at nothing.
TEST(ComputerWatchTest, ItPollsOnceAfterEvery20MsOfPauses) {
    for (const double pace : {1.0, 0.5, 0.05}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        ComputerBattle battle(kFairType, 8, pace, kLongWait);
        const std::vector<Pause> pauses = PausesOfAShot(battle, true);
        ASSERT_FALSE(pauses.empty());
        double sinceLook = 0;
        int looks = 0;
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            const bool looked = i + 1 < pauses.size() ? pauses[i + 1].pollsBefore > pauses[i].pollsBefore
                                                      : battle.host().polls > pauses[i].pollsBefore;
            sinceLook += pauses[i].seconds;
            EXPECT_EQ(looked, sinceLook >= 0.02) << "pause " << i;
            if (looked) {
                sinceLook = 0;
                ++looks;
            }
        }
        EXPECT_GE(looks, 40 * pace) << "at least one look a frame of the aim's second";
    }
    ComputerBattle still(kFairType, 8, 0);
    EXPECT_TRUE(PausesOfAShot(still, true).empty());
    EXPECT_EQ(still.host().polls, 0);
    ComputerBattle human(kFairType, 8, 1);
    EXPECT_FALSE(PausesOfAShot(human, false).empty());
    EXPECT_EQ(human.host().polls, 0) << "a shot nobody watches looks at nothing";
}

// A key as the queue holds it, by its name in a script or as its one character.
std::string Typed(const std::string& name) {
    const auto text = KeyTextOf(name);
    return text ? std::string(*text) : name;
}

struct KeysCase {
    const char* name;
    std::vector<std::string> keys;  // typed during the 30th pause of the turn
    bool leaves;
};

// Esc asks the question at the next look, in the aim's second or during the flight: Y leaves the
// battle at once; N or Esc puts the scene back and the shot goes on exactly as without the keys,
// and so do keys that mean nothing while a computer plays, which are dropped.
TEST(ComputerWatchTest, EscAsksTheQuestionAndOtherKeysAreDropped) {
    const std::vector<KeysCase> cases{
        {"Esc, Y in the aim", {"esc", "y"}, true},
        {"Esc, N in the aim", {"esc", "n"}, false},
        {"Esc, Esc in the aim", {"esc", "esc"}, false},
        {"keys of a human's turn", {"space", "+", "up", "enter"}, false},
    };
    for (const int atPause : {30, 80}) {
        ComputerBattle quiet(kSharpType, 21, 1, kLongWait);
        PausesOfAShot(quiet, true);
        const Game& reference = quiet.game();
        for (const KeysCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", at pause " + std::to_string(atPause));
            ComputerBattle battle(kSharpType, 21, 1, kLongWait);
            Game& game = battle.game();
            game.sound = true;
            int pause = 0;
            battle.host().atDelay = [&] {
                if (++pause != atPause) return;
                for (const std::string& key : c.keys)
                    battle.extras.machine.inputState.keys.push_back(Typed(key));
            };
            bool left = false;
            try {
                const ComputerWatch watch(game);
                ComputerTurn(game);
                FlyMissile(game);
            } catch (const BattleLeft&) {
                left = true;
            }
            EXPECT_EQ(left, c.leaves);
            EXPECT_EQ(game.extras.leavingBattle, c.leaves);
            EXPECT_TRUE(battle.extras.machine.inputState.keys.empty());
            if (c.leaves) {
                EXPECT_LT(battle.host().delays.size(), quiet.host().delays.size())
                    << "the shot was cut short";
                ASSERT_FALSE(battle.host().sounds.empty());
                EXPECT_EQ(battle.host().sounds.back(), SoundEffect::FlightOver) << "no whistle over the menu";
                continue;
            }
            EXPECT_EQ(game.players.elevation[1], reference.players.elevation[1]);
            EXPECT_EQ(game.players.rotation[1], reference.players.rotation[1]);
            EXPECT_EQ(game.players.power[1], reference.players.power[1]);
            EXPECT_EQ(game.round.impactDistance, reference.round.impactDistance);
            EXPECT_TRUE(std::equal(game.screen.Pixels().begin(), game.screen.Pixels().end(),
                                   reference.screen.Pixels().begin(), reference.screen.Pixels().end()));
            EXPECT_EQ(game.services.RandomState(), reference.services.RandomState());
        }
    }
}

}  // namespace
}  // namespace quadrake::testing
