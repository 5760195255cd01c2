// The cues of a shot's launch and blast: each carries the weapon fired to the host, and a game
// without sound sends none.

#include "state/sound_cues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/machine.h"
#include "sound/effects.h"
#include "state/weapons.h"

namespace quadrake::testing {
namespace {

// Launches and blasts are cued on a Game whose host appends each cue it is asked to play to a
// vector owned by the test, which is then compared, in order, with the expected effects and
// weapons; with game.sound off the vector must stay empty.
static_assert(kWeaponCount == static_cast<int>(kWeapons.size()),
              "every weapon of the table has sounds of its own");

class CueHost : public Host {
public:
    explicit CueHost(std::vector<SoundCue>& cues) : cues_(cues) {}
    void Poll() override {}
    void Delay(double /*seconds*/) override {}
    double ClockSeconds() override { return 0; }
    void PlaySound(const SoundCue& cue) override { cues_.push_back(cue); }

private:
    std::vector<SoundCue>& cues_;
};

TEST(SoundCuesTest, AShotsLaunchAndBlastCarryItsWeapon) {
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        // Declared before the machine, so it is destroyed after it and the host's reference stays
        // valid; a fresh one per pass keeps the first pass's five cues out of the emptiness check.
        std::vector<SoundCue> cues;
        Machine machine(0);
        machine.Attach(std::make_unique<CueHost>(cues));
        Game game(machine);
        game.sound = sound;
        CueLaunch(game, 0);
        CueLaunch(game, 3);
        // The last argument picks the effect: false for weapon 2 expects Miss, true for weapon 5
        // expects Hit.
        CueBlast(game, 2, false);
        CueBlast(game, 5, true);
        CueBlast(game, 0, true);
        if (!sound) {
            EXPECT_TRUE(cues.empty());
            continue;
        }
        const std::vector<std::pair<SoundEffect, int>> expected{{SoundEffect::Launch, 0},
                                                                {SoundEffect::Launch, 3},
                                                                {SoundEffect::Miss, 2},
                                                                {SoundEffect::Hit, 5},
                                                                {SoundEffect::Hit, 0}};
        // A wrong count ends the test here, so the loop can't index past the end of expected.
        ASSERT_EQ(cues.size(), expected.size());
        for (std::size_t i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(cues[i].effect, expected[i].first) << i;
            EXPECT_EQ(cues[i].weapon, expected[i].second) << i;
        }
    }
}

}  // namespace
}  // namespace quadrake::testing
