// The mixer and its effects: every effect starts at once and dies away within its length, each of
// its notes fading out without a click, never near the full scale; the whistle sounds at the
// pitch of its height and fades when the flight ends; the master volume scales the mix and mute
// silences it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"

namespace quadrake {
namespace {

constexpr SoundEffect kOneShots[] = {SoundEffect::Launch,   SoundEffect::Miss,  SoundEffect::Hit,
                                     SoundEffect::KnockOut, SoundEffect::Click, SoundEffect::Fanfare};

// Every cue of a one-shot sound: the effects, and each weapon's own launch and blast (a hit's and
// a miss's alike), with the recipe it plays.
struct OneShot {
    SoundCue cue;
    const EffectRecipe* recipe;
};

std::vector<OneShot> EveryOneShot() {
    std::vector<OneShot> shots;
    for (const SoundEffect effect : kOneShots) shots.push_back({{effect}, &RecipeOf(effect)});
    for (int weapon = 1; weapon < kWeaponCount; ++weapon) {
        shots.push_back({{SoundEffect::Launch, 0, weapon}, &WeaponRecipeOf(weapon, ShotPart::Launch)});
        shots.push_back({{SoundEffect::Miss, 0, weapon}, &WeaponRecipeOf(weapon, ShotPart::Blast)});
        shots.push_back({{SoundEffect::Hit, 0, weapon}, &WeaponRecipeOf(weapon, ShotPart::Blast)});
    }
    return shots;
}

std::vector<float> Rendered(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate));
    mixer.Render(out.data(), out.size());
    return out;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// The pitch of a steady tone: rising zero crossings per second.
double PitchHz(const std::vector<float>& samples) {
    int rising = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) rising += samples[i - 1] < 0 && samples[i] >= 0;
    return rising * static_cast<double>(kSampleRate) / static_cast<double>(samples.size());
}

TEST(MixerTest, NothingPlayedIsSilence) {
    Mixer mixer;
    EXPECT_EQ(Peak(Rendered(mixer, 0.5)), 0);
}

TEST(MixerTest, EachEffectStartsAtOnceAndEndsWithinItsLength) {
    for (const OneShot& shot : EveryOneShot()) {
        SCOPED_TRACE("effect " + std::to_string(static_cast<int>(shot.cue.effect)) + " weapon " +
                     std::to_string(shot.cue.weapon));
        const EffectRecipe& recipe = *shot.recipe;
        Mixer mixer;
        mixer.Play(shot.cue);
        const std::vector<float> out = Rendered(mixer, 3);
        // None longer than the big shot's blast, so that a turn's sounds do not pile up in the voices.
        EXPECT_LE(recipe.seconds, 2.2f);
        const auto length = static_cast<std::size_t>(recipe.seconds * kSampleRate);
        // Audible within its first two milliseconds, silent from its end on.
        EXPECT_GT(Peak(out, 0, 88), 0.001f);
        EXPECT_EQ(Peak(out, length), 0);
        // Loud enough to hear, with headroom of at least 3 dB below the full scale, and at the
        // level of its recipe: the limiter leaves a sound alone.
        EXPECT_GT(Peak(out), 0.15f);
        EXPECT_LT(Peak(out), 0.708f);
        EXPECT_NEAR(Peak(out), recipe.peak * kDefaultVolume, 1e-5);
        // The last millisecond of each note (the fanfare's four, the cluster's five bursts, the
        // others' one) is at least 30 dB below the peak: no note ends with a click.
        const int notes = recipe.notes;
        for (int note = 1; note <= notes; ++note) {
            const std::size_t end = length * static_cast<std::size_t>(note) / static_cast<std::size_t>(notes);
            EXPECT_LT(Peak(out, end - 44, end), 0.0316f * Peak(out)) << "note " << note;
        }
    }
}

// A weapon only changes a shot's launch and blast; a cue with a weapon beyond the table, which
// no game sends, sounds as the missile's rather than reading past the weapons' sounds.
TEST(MixerTest, AWeaponChangesOnlyTheShotsSoundsAndOneBeyondTheTableSoundsAsTheMissile) {
    const auto played = [](const SoundCue& cue) {
        Mixer mixer;
        mixer.Play(cue);
        return Rendered(mixer, 1.5);
    };
    struct Case {
        SoundCue cue;
        SoundCue soundsAs;
    };
    const Case cases[] = {
        {{SoundEffect::Launch, 0, kWeaponCount}, {SoundEffect::Launch}},
        {{SoundEffect::Hit, 0, -1}, {SoundEffect::Hit}},
        {{SoundEffect::Click, 0, 2}, {SoundEffect::Click}},
        {{SoundEffect::KnockOut, 0, 3}, {SoundEffect::KnockOut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(static_cast<int>(c.cue.effect)) + " weapon " +
                     std::to_string(c.cue.weapon));
        EXPECT_EQ(played(c.cue), played(c.soundsAs));
    }
    EXPECT_NE(played({SoundEffect::Launch, 0, 1}), played({SoundEffect::Launch}));
}

TEST(MixerTest, EverySoundAtOnceStaysBelowTheFullScale) {
    for (const float volume : {kDefaultVolume, 1.0f}) {
        Mixer mixer;
        mixer.SetVolume(volume);
        for (const SoundEffect effect : kOneShots) mixer.Play({effect});
        mixer.Play({SoundEffect::Hit});
        mixer.Play({SoundEffect::Flight, 10});
        const std::vector<float> out = Rendered(mixer, 2);
        EXPECT_LE(Peak(out), 0.891f);
        EXPECT_GT(Peak(out), 0.85f);  // limited, not silenced
    }
}

TEST(MixerTest, TheWhistleSoundsAtThePitchOfItsHeight) {
    struct Case {
        float height;
        std::optional<float> lastFlight;  // the height of a flight whose whistle died away before
    };
    const Case cases[] = {{0, {}}, {3, {}}, {8, {}}, {15, {}}, {0, 15.0f}, {15, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Mixer mixer;
        if (c.lastFlight) {
            mixer.Play({SoundEffect::Flight, *c.lastFlight});
            Rendered(mixer, 0.1);
            mixer.Play({SoundEffect::FlightOver});
            Rendered(mixer, 0.05);
        }
        const float hz = WhistleHz(c.height);
        mixer.Play({SoundEffect::Flight, c.height});
        // A new flight's whistle is at its pitch from its first 10 ms, not gliding from the last's.
        EXPECT_NEAR(PitchHz(Rendered(mixer, 0.01)), hz, hz * 0.3);
        Rendered(mixer, 0.04);  // past the swell
        EXPECT_NEAR(PitchHz(Rendered(mixer, 0.5)), hz, hz * 0.01);
    }
    EXPECT_LT(WhistleHz(2), WhistleHz(6));
}

TEST(MixerTest, TheWhistleGlidesToANewHeightAndFadesWhenTheFlightIsOver) {
    Mixer mixer;
    mixer.Play({SoundEffect::Flight, 2});
    Rendered(mixer, 0.1);
    mixer.Play({SoundEffect::Flight, 12});
    Rendered(mixer, 0.05);
    EXPECT_NEAR(PitchHz(Rendered(mixer, 0.5)), WhistleHz(12), WhistleHz(12) * 0.01);
    mixer.Play({SoundEffect::FlightOver});
    const std::vector<float> out = Rendered(mixer, 0.1);
    EXPECT_GT(Peak(out, 0, 40), 0.1f);                                      // fading, not cut off
    EXPECT_EQ(Peak(out, static_cast<std::size_t>(0.02 * kSampleRate)), 0);  // gone after 20 ms
}

// Eight voices: a ninth sound at once takes the voice of the one playing longest. Here that is
// a hit in the second voice (a click in the first has ended), among eight short clicks.
TEST(MixerTest, TheNinthSoundAtOnceTakesTheOldestVoice) {
    for (const bool ninth : {false, true}) {
        SCOPED_TRACE(ninth ? "nine sounds" : "eight sounds");
        Mixer mixer;
        mixer.Play({SoundEffect::Click});
        mixer.Play({SoundEffect::Hit});
        Rendered(mixer, 0.05);  // the first click is over, the hit goes on
        for (int i = 0; i < (ninth ? 8 : 7); ++i) mixer.Play({SoundEffect::Click});
        const std::vector<float> out = Rendered(mixer, 0.2);
        EXPECT_GT(Peak(out, 0, 88), 0.1f);  // the clicks, the newest among them
        // Once the clicks are over, the hit is heard only if no ninth sound took its voice.
        const float afterTheClicks = Peak(out, static_cast<std::size_t>(0.05 * kSampleRate));
        if (ninth) {
            EXPECT_EQ(afterTheClicks, 0);
        } else {
            EXPECT_GT(afterTheClicks, 0.1f);
        }
    }
}

TEST(MixerTest, TheMasterVolumeScalesTheMixAndMuteSilencesIt) {
    const auto peakAt = [](float volume, bool muted) {
        Mixer mixer;
        mixer.SetVolume(volume);
        mixer.SetMuted(muted);
        mixer.Play({SoundEffect::Hit});
        return Peak(Rendered(mixer, 1.5));
    };
    EXPECT_NEAR(peakAt(0.4f, false), peakAt(0.8f, false) / 2, 1e-4);
    EXPECT_EQ(peakAt(0.8f, true), 0);
    EXPECT_EQ(peakAt(0, false), 0);
    EXPECT_NEAR(peakAt(3, false), peakAt(1, false), 1e-6);  // at most the full volume
}

TEST(MixerTest, UnmutingResumesASoundWithoutStartingItAgain) {
    Mixer mixer;
    mixer.SetMuted(true);
    mixer.Play({SoundEffect::Click});
    Rendered(mixer, 0.1);  // longer than the click
    mixer.SetMuted(false);
    EXPECT_EQ(Peak(Rendered(mixer, 0.1)), 0);
}

TEST(MixerTest, PcmSamplesCoverTheFullScaleAndClampBeyondIt) {
    EXPECT_EQ(ToPcm16(0), 0);
    EXPECT_EQ(ToPcm16(1), 32767);
    EXPECT_EQ(ToPcm16(-1), -32767);
    EXPECT_EQ(ToPcm16(2), 32767);
    EXPECT_EQ(ToPcm16(0.5f), 16384);
}

}  // namespace
}  // namespace quadrake
