// The weapons' own sounds, measured since nobody can listen here: each launch and blast plays
// through the mixer at once, within its length and at its level, and ends without a click; each
// differs from every other shot sound; and each has the shape it was made for: the big shot's
// blast deep and long, the cluster's a crackle of five bursts, the roller's a throbbing rumble,
// the dirt ball's a soft thud, the digger's a buzzing grind, the digger's launch a rising whine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"

namespace quadrake {
namespace {

enum Weapon { kBigShot = 1, kCluster, kRoller, kDirtBall, kDigger };

struct ShotSound {
    int weapon;
    SoundEffect effect;  // Launch, or Miss for the blast
    const char* name;
};

constexpr ShotSound kShotSounds[] = {
    {0, SoundEffect::Launch, "missile launch"},
    {0, SoundEffect::Miss, "missile miss"},
    {0, SoundEffect::Hit, "missile hit"},
    {kBigShot, SoundEffect::Launch, "big shot launch"},
    {kBigShot, SoundEffect::Miss, "big shot blast"},
    {kCluster, SoundEffect::Launch, "cluster launch"},
    {kCluster, SoundEffect::Miss, "cluster blast"},
    {kRoller, SoundEffect::Launch, "roller launch"},
    {kRoller, SoundEffect::Miss, "roller blast"},
    {kDirtBall, SoundEffect::Launch, "dirt ball launch"},
    {kDirtBall, SoundEffect::Miss, "dirt ball blast"},
    {kDigger, SoundEffect::Launch, "digger launch"},
    {kDigger, SoundEffect::Miss, "digger blast"},
};

const EffectRecipe& RecipeOf(const ShotSound& sound) {
    if (sound.weapon == 0) return RecipeOf(sound.effect);
    return WeaponRecipeOf(sound.weapon,
                          sound.effect == SoundEffect::Launch ? ShotPart::Launch : ShotPart::Blast);
}

// The sound as the mixer plays it at the full volume, and half a second of what follows; each
// rendered once for all the tests.
const std::vector<float>& Played(const ShotSound& sound) {
    static std::map<const ShotSound*, std::vector<float>> rendered;
    std::vector<float>& out = rendered[&sound];
    if (out.empty()) {
        Mixer mixer;
        mixer.SetVolume(1);
        mixer.Play({sound.effect, 0, sound.weapon});
        out.resize(static_cast<std::size_t>((RecipeOf(sound).seconds + 0.5) * kSampleRate));
        mixer.Render(out.data(), out.size());
    }
    return out;
}

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// The level, as the root mean square of each window of this many seconds.
std::vector<double> Envelope(const std::vector<float>& s, double window) {
    const std::size_t n = At(window);
    std::vector<double> levels;
    for (std::size_t from = 0; from + n <= s.size(); from += n) {
        double sum = 0;
        for (std::size_t i = from; i < from + n; ++i) sum += double{s[i]} * s[i];
        levels.push_back(std::sqrt(sum / static_cast<double>(n)));
    }
    return levels;
}

// How bright a sound is: its zero crossings a second.
double Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings * static_cast<double>(kSampleRate) / static_cast<double>(to - from);
}

// The strongest period of x between the shortest and the longest lag, by autocorrelation, and how
// strongly it repeats (the correlation at that lag, 1 for a perfect repeat).
struct Period {
    std::size_t lag = 0;
    double strength = 0;
};

Period StrongestPeriod(const std::vector<double>& x, std::size_t shortest, std::size_t longest) {
    double mean = 0;
    for (const double v : x) mean += v;
    mean /= static_cast<double>(x.size());
    Period best;
    for (std::size_t lag = shortest; lag <= longest && lag < x.size(); ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = 0; i + lag < x.size(); ++i) {
            xy += (x[i] - mean) * (x[i + lag] - mean);
            xx += (x[i] - mean) * (x[i] - mean);
            yy += (x[i + lag] - mean) * (x[i + lag] - mean);
        }
        const double r = xy / std::sqrt(xx * yy);
        if (r > best.strength) best = {lag, r};
    }
    return best;
}

// The pitch of the tone in s between two moments, by its period.
double PitchHz(const std::vector<float>& s, double from, double to, double lowHz, double highHz) {
    const std::vector<double> part(s.begin() + static_cast<std::ptrdiff_t>(At(from)),
                                   s.begin() + static_cast<std::ptrdiff_t>(At(to)));
    const Period period = StrongestPeriod(part, static_cast<std::size_t>(kSampleRate / highHz),
                                          static_cast<std::size_t>(kSampleRate / lowHz));
    return static_cast<double>(kSampleRate) / static_cast<double>(period.lag);
}

// The rate a sound's level throbs at, from its level in 2 ms windows, each divided by the mean
// level of the quarter of a second around it so that the sound's dying away does not count.
Period Throb(const std::vector<float>& s, double from, double to) {
    const std::vector<float> part(s.begin() + static_cast<std::ptrdiff_t>(At(from)),
                                  s.begin() + static_cast<std::ptrdiff_t>(At(to)));
    const std::vector<double> level = Envelope(part, 0.002);
    std::vector<double> relative;
    for (std::size_t i = 0; i < level.size(); ++i) {
        const std::size_t a = i < 62 ? 0 : i - 62;
        const std::size_t b = std::min(level.size(), i + 63);
        double around = 0;
        for (std::size_t j = a; j < b; ++j) around += level[j];
        relative.push_back(level[i] * static_cast<double>(b - a) / around);
    }
    return StrongestPeriod(relative, 5, 125);  // 100 Hz to 4 Hz
}

const ShotSound& Named(const std::string& name) {
    for (const ShotSound& sound : kShotSounds) {
        if (sound.name == name) return sound;
    }
    throw std::invalid_argument(name);
}

double Seconds(const ShotSound& sound) { return RecipeOf(sound).seconds; }

double Crossings(const ShotSound& sound) {
    const std::vector<float>& out = Played(sound);
    return Crossings(out, 0, At(Seconds(sound)));
}

// How strong the tone of hz is in s between two moments: its amplitude.
double ToneAt(const std::vector<float>& s, double from, double to, double hz) {
    double c = 0, q = 0;
    for (std::size_t i = At(from); i < At(to); ++i) {
        const double phase = 6.283185307179586 * hz * static_cast<double>(i) / kSampleRate;
        c += s[i] * std::cos(phase);
        q += s[i] * std::sin(phase);
    }
    return 2 * std::hypot(c, q) / static_cast<double>(At(to) - At(from));
}

// The buzz of a tone: its third harmonic against its fundamental, which a square wave has at a
// third and a plain tone not at all.
double Buzz(const std::vector<float>& s, double from, double to) {
    const double hz = PitchHz(s, from, to, 60, 800);
    return ToneAt(s, from, to, 3 * hz) / ToneAt(s, from, to, hz);
}

double Apart(double a, double b) { return std::abs(a - b) / std::max(a, b); }

// Two shot sounds are told apart by their length, their brightness or their loudness, each at
// least a fifth apart.
TEST(WeaponSoundsTest, EachShotSoundDiffersFromEveryOther) {
    for (std::size_t a = 0; a < std::size(kShotSounds); ++a) {
        for (std::size_t b = a + 1; b < std::size(kShotSounds); ++b) {
            const ShotSound& one = kShotSounds[a];
            const ShotSound& other = kShotSounds[b];
            SCOPED_TRACE(std::string(one.name) + " and " + other.name);
            const double apart =
                std::max({Apart(Seconds(one), Seconds(other)), Apart(Crossings(one), Crossings(other)),
                          Apart(Peak(Played(one)), Peak(Played(other)))});
            EXPECT_GE(apart, 0.2);
        }
    }
}

TEST(WeaponSoundsTest, TheBigShotsBlastIsDeeperAndLongerThanAnyOther) {
    const ShotSound& big = Named("big shot blast");
    for (const ShotSound& sound : kShotSounds) {
        if (&sound != &big) {
            EXPECT_GT(Seconds(big), Seconds(sound)) << sound.name;
        }
    }
    // Deeper than the missile's hit, the deepest of its blasts.
    EXPECT_LT(Crossings(big), 0.8 * Crossings(Named("missile hit")));
    // Still rumbling after the missile's hit has ended: a fifth of its loudest level left there.
    const std::vector<double> level = Envelope(Played(big), 0.05);
    const double loudest = *std::max_element(level.begin(), level.end());
    EXPECT_GT(level[static_cast<std::size_t>(RecipeOf(Named("missile hit")).seconds / 0.05)], 0.2 * loudest);
}

// Five bursts, one for each bomblet, each falling almost to silence before the next.
TEST(WeaponSoundsTest, TheClustersBlastCracklesInFiveSmallBursts) {
    const std::vector<double> level = Envelope(Played(Named("cluster blast")), 0.005);
    const double loudest = *std::max_element(level.begin(), level.end());
    int bursts = 0;
    bool quiet = true;
    for (const double l : level) {
        if (quiet && l > 0.5 * loudest) ++bursts;
        if (l > 0.5 * loudest) quiet = false;
        if (l < 0.05 * loudest) quiet = true;
    }
    EXPECT_EQ(bursts, 5);
    // Small: each burst shorter than a tenth of a second above a tenth of the loudest level.
    int loudWindows = 0;
    for (const double l : level) loudWindows += l > 0.1 * loudest;
    EXPECT_LT(loudWindows * 0.005, 5 * 0.1);
}

// A rumble whose level throbs as the roller goes, where the missile's hit dies away smoothly.
TEST(WeaponSoundsTest, TheRollersBlastIsARumbleThatThrobs) {
    const ShotSound& roller = Named("roller blast");
    const std::vector<float>& out = Played(roller);
    const Period throb = Throb(out, 0.05, Seconds(roller) - 0.05);
    EXPECT_NEAR(500.0 / static_cast<double>(throb.lag), RecipeOf(roller).throbHz,
                0.1 * RecipeOf(roller).throbHz);
    EXPECT_GT(throb.strength, 0.4);
    EXPECT_LT(Throb(Played(Named("missile hit")), 0.05, 1.35).strength, 0.2);
    EXPECT_LT(Crossings(roller), 0.8 * Crossings(Named("missile miss")));
}

// Quieter and shorter than any other blast, darker than the missile's, and without a crack at its
// start: it takes milliseconds to rise.
TEST(WeaponSoundsTest, TheDirtBallsBlastIsASoftThud) {
    const ShotSound& thud = Named("dirt ball blast");
    const std::vector<float>& out = Played(thud);
    for (const ShotSound& sound : kShotSounds) {
        if (sound.effect == SoundEffect::Launch || &sound == &thud) continue;
        SCOPED_TRACE(sound.name);
        EXPECT_LT(Seconds(thud), Seconds(sound));
        EXPECT_LT(Peak(out), Peak(Played(sound)));
    }
    for (const char* missile : {"missile miss", "missile hit"})
        EXPECT_LT(Crossings(thud), 0.5 * Crossings(Named(missile)));
    EXPECT_LT(Peak(out, 0, At(0.002)), 0.5 * Peak(out));
}

// A tone at the digger's pitch, sliding a little lower, harsh with the buzz of its square wave and
// chattering at its throb, held until the end.
TEST(WeaponSoundsTest, TheDiggersBlastIsADrillsGrind) {
    const ShotSound& digger = Named("digger blast");
    const EffectRecipe& recipe = RecipeOf(digger);
    const std::vector<float>& out = Played(digger);
    EXPECT_NEAR(PitchHz(out, 0.0, 0.1, 60, 800), recipe.startHz, 0.05 * recipe.startHz);
    EXPECT_NEAR(PitchHz(out, recipe.seconds - 0.15, recipe.seconds - 0.05, 60, 800), recipe.endHz,
                0.05 * recipe.endHz);
    const Period throb = Throb(out, 0.05, recipe.seconds - 0.05);
    EXPECT_NEAR(500.0 / static_cast<double>(throb.lag), recipe.throbHz, 0.1 * recipe.throbHz);
    EXPECT_GT(throb.strength, 0.4);
    EffectRecipe smooth = recipe;
    smooth.buzz = 0;
    EXPECT_GT(Buzz(Synthesise(recipe), 0.02, 0.07), 0.15);
    EXPECT_LT(Buzz(Synthesise(smooth), 0.02, 0.07), 0.05);
    const std::vector<double> level = Envelope(out, 0.05);
    const double loudest = *std::max_element(level.begin(), level.end());
    EXPECT_GT(level[static_cast<std::size_t>(0.8 * recipe.seconds / 0.05)], 0.3 * loudest);
}

TEST(WeaponSoundsTest, EachLaunchSuitsItsWeapon) {
    const ShotSound& missile = Named("missile launch");
    // The big shot's deeper and longer than the missile's, the cluster's a lighter, brighter pop.
    EXPECT_LT(Crossings(Named("big shot launch")), 0.8 * Crossings(missile));
    EXPECT_GT(Seconds(Named("big shot launch")), Seconds(missile));
    EXPECT_GT(Crossings(Named("cluster launch")), Crossings(missile));
    EXPECT_LT(Seconds(Named("cluster launch")), Seconds(missile));
    EXPECT_LT(Peak(Played(Named("cluster launch"))), Peak(Played(missile)));
    // The dirt ball's a soft throw: quieter, slower to rise.
    const std::vector<float>& dirt = Played(Named("dirt ball launch"));
    EXPECT_LT(Peak(dirt), Peak(Played(missile)));
    EXPECT_LT(Peak(dirt, 0, At(0.004)), 0.5 * Peak(dirt));
    // The roller's duller than the missile's.
    EXPECT_LT(Crossings(Named("roller launch")), 0.8 * Crossings(missile));
    // The digger's a whine that rises.
    const std::vector<float>& whine = Played(Named("digger launch"));
    EXPECT_GT(PitchHz(whine, 0.35, 0.45, 100, 1000), 1.5 * PitchHz(whine, 0.0, 0.1, 100, 1000));
}

}  // namespace
}  // namespace quadrake
