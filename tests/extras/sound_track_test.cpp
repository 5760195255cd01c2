// The sound of a whole game of extras mode, rendered along the game's clock as --sound-out writes
// it: silence where nothing sounds, each effect starting at the moment of its event, the levels
// within the full scale, and the flight's whistle rising and falling with the missile.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "headless/sound_track_host.h"
#include "replay/script.h"
#include "sound/effects.h"
#include "state/game.h"

namespace quadrake::testing {
namespace {

// The window's audio buffer: the tolerance of a sound's start.
constexpr std::size_t kBufferFrames = 512;

struct HeardCue {
    double seconds;  // since the start of the game
    SoundCue cue;
};

// The track's samples, kept as they come.
class KeptSamples : public SoundOutput {
public:
    FileWrite Append(const std::int16_t* samples, std::size_t count) override {
        kept.insert(kept.end(), samples, samples + count);
        return {};
    }
    std::vector<std::int16_t> kept;
};

// A headless host that notes every cue with the moment of the game's clock it came at.
class CueLogHost : public Host {
public:
    explicit CueLogHost(ScriptPlayer player) : inner_(std::move(player)) {}

    void Poll() override { inner_.Poll(); }
    void Delay(double seconds) override { inner_.Delay(seconds); }
    double ClockSeconds() override { return inner_.ClockSeconds(); }
    void PlaySound(const SoundCue& cue) override { cues.push_back({inner_.NowMs() / 1000, cue}); }

    std::vector<HeardCue> cues;

private:
    HeadlessHost inner_;
};

// A game of two computer players at the normal pace, from the menu's START to the results and OK.
struct SoundGame {
    SoundGame() {
        auto log = std::make_unique<CueLogHost>(ScriptPlayer(
            ParseScript("wait 300\nclick 130 146\nwait 600000\n", "sound-test"), machine.screen,
            machine.inputState, PngAndJsonFiles(machine.screen, [] { return nlohmann::json{}; })));
        cueLog = log.get();
        auto track = std::make_unique<SoundTrackHost>(std::move(log), kDefaultVolume, output);
        soundTrack = track.get();
        machine.Attach(std::move(track));
        game.sound = true;
        game.extras.startingTypes = {kEasyType, kFairType};
        game.seed = 3;
        try {
            RunProgram(game, extras);
        } catch (const ProgramEnd&) {
        }
        EXPECT_EQ(soundTrack->Finish(), 0);
        samples = std::move(output.kept);
    }

    KeptSamples output;
    Machine machine{1};
    Game game{machine};
    ExtrasVariant extras;
    CueLogHost* cueLog = nullptr;
    SoundTrackHost* soundTrack = nullptr;
    std::vector<std::int16_t> samples;
};

const SoundGame& PlayedGame() {
    static const SoundGame game;
    return game;
}

std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

// The recipe a one-shot cue plays: a weapon's own launch and blast, or the game's effect.
const EffectRecipe& RecipeHeard(const SoundCue& cue) {
    const bool ofTheShot = cue.effect == SoundEffect::Launch || cue.effect == SoundEffect::Miss ||
                           cue.effect == SoundEffect::Hit;
    if (!ofTheShot || cue.weapon == 0) return RecipeOf(cue.effect);
    return WeaponRecipeOf(cue.weapon, cue.effect == SoundEffect::Launch ? ShotPart::Launch : ShotPart::Blast);
}

// The frames where some sound may be heard: each one-shot effect for its length, the whistle from
// a flight's first cue to the end of its fade.
std::vector<std::pair<std::size_t, std::size_t>> Sounding(const std::vector<HeardCue>& cues) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    double whistleFrom = -1;
    for (const HeardCue& heard : cues) {
        const SoundEffect effect = heard.cue.effect;
        if (effect == SoundEffect::Flight) {
            if (whistleFrom < 0) whistleFrom = heard.seconds;
        } else if (effect == SoundEffect::FlightOver) {
            spans.emplace_back(FrameAt(whistleFrom), FrameAt(heard.seconds + 0.011));
            whistleFrom = -1;
        } else {
            spans.emplace_back(FrameAt(heard.seconds),
                               FrameAt(heard.seconds + RecipeHeard(heard.cue).seconds));
        }
    }
    return spans;
}

TEST(SoundTrackTest, TheGameMakesEveryKindOfSound) {
    const SoundGame& played = PlayedGame();
    ASSERT_EQ(played.game.round.roundOver, Yes);
    std::vector<int> counts(8);
    for (const HeardCue& heard : played.cueLog->cues) ++counts[static_cast<std::size_t>(heard.cue.effect)];
    EXPECT_GE(counts[static_cast<std::size_t>(SoundEffect::Launch)], 2);
    EXPECT_GT(counts[static_cast<std::size_t>(SoundEffect::Flight)], 100);
    EXPECT_EQ(counts[static_cast<std::size_t>(SoundEffect::FlightOver)],
              counts[static_cast<std::size_t>(SoundEffect::Launch)]);
    EXPECT_GE(counts[static_cast<std::size_t>(SoundEffect::Miss)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(SoundEffect::Hit)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(SoundEffect::KnockOut)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(SoundEffect::Fanfare)], 1);
    EXPECT_GE(counts[static_cast<std::size_t>(SoundEffect::Click)], 1);  // START
    // The track runs to the end of the game and the fanfare's last note.
    EXPECT_GE(played.samples.size(), FrameAt(played.cueLog->cues.back().seconds + 1.2));
}

TEST(SoundTrackTest, WhereNothingSoundsTheTrackIsSilent) {
    const SoundGame& played = PlayedGame();
    std::vector<bool> sounding(played.samples.size());
    for (const auto& [from, to] : Sounding(played.cueLog->cues))
        for (std::size_t i = from; i < std::min(to, sounding.size()); ++i) sounding[i] = true;
    std::size_t silent = 0;
    for (std::size_t i = 0; i < played.samples.size(); ++i) {
        if (sounding[i]) continue;
        ++silent;
        ASSERT_EQ(played.samples[i], 0) << "at " << static_cast<double>(i) / kSampleRate << " s";
    }
    EXPECT_GT(silent, FrameAt(1));  // the menu before START, the computers' thinking, ...
}

TEST(SoundTrackTest, EachEffectStartsAtTheMomentOfItsEvent) {
    const SoundGame& played = PlayedGame();
    const std::vector<HeardCue>& cues = played.cueLog->cues;
    const auto spans = Sounding(cues);
    int checked = 0;
    for (const HeardCue& heard : cues) {
        if (heard.cue.effect == SoundEffect::Flight || heard.cue.effect == SoundEffect::FlightOver) continue;
        const std::size_t at = FrameAt(heard.seconds);
        // Only where nothing else sounds just before it can its start be heard on its own.
        const bool alone = std::none_of(spans.begin(), spans.end(), [&](const auto& span) {
            return span.first < at && span.second + kBufferFrames > at;
        });
        if (!alone) continue;
        SCOPED_TRACE(std::to_string(static_cast<int>(heard.cue.effect)) + " at " +
                     std::to_string(heard.seconds));
        EXPECT_EQ(Peak(played.samples, at - kBufferFrames, at), 0);
        EXPECT_GT(Peak(played.samples, at, at + kBufferFrames), 100);
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(SoundTrackTest, TheLevelsStayWithinTheFullScaleWithHeadroom) {
    const std::vector<std::int16_t>& samples = PlayedGame().samples;
    const int peak = Peak(samples, 0, samples.size());
    EXPECT_LT(peak, 29205);  // -1 dB of the full scale
    EXPECT_GT(peak, 8000);   // and loud enough to hear
}

// The pitch of the track over [from, to): whole periods between its first and last rising zero
// crossings, each crossing placed between its two samples.
double PitchHz(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double first = -1;
    double last = -1;
    int periods = -1;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (!(samples[i - 1] < 0 && samples[i] >= 0)) continue;
        const double crossing =
            static_cast<double>(i - 1) + samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]);
        if (first < 0) first = crossing;
        last = crossing;
        ++periods;
    }
    return periods > 0 ? periods * static_cast<double>(kSampleRate) / (last - first) : 0;
}

TEST(SoundTrackTest, TheWhistleRisesAsTheMissileClimbsAndFallsAsItComesDown) {
    const SoundGame& played = PlayedGame();
    const std::vector<HeardCue>& cues = played.cueLog->cues;
    int flightsHeard = 0;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (cues[i].cue.effect != SoundEffect::Launch) continue;
        // The whistle alone: from when the launch's thump has died away to the end of the flight.
        const double from = cues[i].seconds + RecipeOf(SoundEffect::Launch).seconds;
        std::vector<HeardCue> steps;
        for (std::size_t j = i + 1; j < cues.size() && cues[j].cue.effect == SoundEffect::Flight; ++j)
            if (cues[j].seconds >= from) steps.push_back(cues[j]);
        if (steps.size() < 40) continue;
        // Windows of four missile steps, each measured against the height of its middle step.
        std::vector<double> pitches;
        for (std::size_t k = 0; k + 4 < steps.size(); k += 4) {
            const double measured =
                PitchHz(played.samples, FrameAt(steps[k].seconds), FrameAt(steps[k + 4].seconds));
            const double expected = WhistleHz(steps[k + 2].cue.height);
            EXPECT_NEAR(measured, expected, expected * 0.02) << "at " << steps[k].seconds << " s";
            pitches.push_back(measured);
        }
        // A flight heard climbing and coming down: its whistle rises, then falls below its start.
        const double top = *std::max_element(pitches.begin(), pitches.end());
        if (top > pitches.front() * 1.05 && top > pitches.back() * 1.05) ++flightsHeard;
    }
    EXPECT_GE(flightsHeard, 1);
}

TEST(SoundTrackTest, AGameWithoutSoundIsSilent) {
    KeptSamples output;
    Machine machine{0};
    Game game{machine};
    auto track = std::make_unique<SoundTrackHost>(
        std::make_unique<HeadlessHost>(ScriptPlayer(
            ParseScript("wait 300\nclick 130 146\nwait 600000\n", "quiet"), machine.screen,
            machine.inputState, PngAndJsonFiles(machine.screen, [] { return nlohmann::json{}; }))),
        kDefaultVolume, output);
    SoundTrackHost* soundTrack = track.get();
    machine.Attach(std::move(track));
    game.extras.startingTypes = {kSharpType, kFairType};
    game.seed = 3;
    ExtrasVariant extras;
    try {
        RunProgram(game, extras);
    } catch (const ProgramEnd&) {
    }
    EXPECT_EQ(soundTrack->Finish(), 0);
    const std::vector<std::int16_t>& samples = output.kept;
    EXPECT_GT(samples.size(), FrameAt(1));
    EXPECT_EQ(Peak(samples, 0, samples.size()), 0);
}

}  // namespace
}  // namespace quadrake::testing
