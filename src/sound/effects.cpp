#include "sound/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quadrake {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kFadeSeconds = 0.010f;

// The launch is a thump with a burst of noise; the blasts are rumbles, the hit's longer and
// deeper than a miss's; the knock-out a falling tone; the click a short tick; the fanfare four
// rising notes.
constexpr std::array<EffectRecipe, 8> kRecipes{{
    /* Launch     */ {0.40f, 180, 60, 1, 0.5f, 0.3f, 0.004f, 0.10f, 0.50f},
    /* Flight     */ {},
    /* FlightOver */ {},
    /* Miss       */ {0.70f, 90, 40, 1, 0.8f, 0.6f, 0.003f, 0.18f, 0.55f},
    /* Hit        */ {1.40f, 70, 30, 1, 0.9f, 0.8f, 0.003f, 0.40f, 0.60f},
    /* KnockOut   */ {0.90f, 440, 110, 1, 0.1f, 0.5f, 0.010f, 0.45f, 0.35f},
    /* Click      */ {0.03f, 2000, 1500, 1, 0.2f, 0.0f, 0.001f, 0.008f, 0.30f},
    /* Fanfare    */ {1.20f, 523.25f, 523.25f, 4, 0.0f, 0.0f, 0.010f, 0.90f, 0.50f},
}};

// The pitch of note i (0 first) of a fanfare: root, major third, fifth, octave.
float ChordNote(float rootHz, int i) {
    constexpr std::array<int, 4> kSemitones{0, 4, 7, 12};
    const int octave = i / 4;
    const int step = kSemitones[static_cast<std::size_t>(i % 4)];
    return rootHz * std::pow(2.0f, static_cast<float>(octave) + static_cast<float>(step) / 12.0f);
}

}  // namespace

const EffectRecipe& RecipeOf(SoundEffect effect) { return kRecipes[static_cast<std::size_t>(effect)]; }

std::vector<float> Synthesise(const EffectRecipe& recipe) {
    const int length = static_cast<int>(recipe.seconds * kSampleRate);
    std::vector<float> samples(static_cast<std::size_t>(std::max(length, 0)));
    const int noteLength = std::max(1, length / std::max(recipe.notes, 1));
    std::uint32_t noiseState = 0x2545F491;  // the same noise every start, so every run sounds alike
    double phase = 0;
    float filtered = 0;
    const float smoothing = 1 - recipe.rumble * 0.97f;
    float loudest = 0;
    for (int i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float along = static_cast<float>(i) / static_cast<float>(length);
        float hz = recipe.startHz * std::pow(recipe.endHz / recipe.startHz, along);
        float noteT = t;
        if (recipe.notes > 1) {
            hz = ChordNote(recipe.startHz, i / noteLength);
            noteT = static_cast<float>(i % noteLength) / kSampleRate;
        }
        phase += kTwoPi * hz / kSampleRate;
        // A tone with a little of its octave above, so that it is not a bare sine.
        const float tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
        noiseState = noiseState * 1664525u + 1013904223u;
        const float white = static_cast<float>(noiseState >> 8) / 8388608.0f - 1;
        filtered += smoothing * (white - filtered);
        const float sound = (1 - recipe.noise) * tone + recipe.noise * filtered;
        const float rise = std::min(1.0f, noteT / recipe.attack);
        const float fall = std::exp(-std::max(0.0f, noteT - recipe.attack) / recipe.decay);
        // The last 10 ms of each note (the whole sound's, for a sweep) fall as the square of the
        // time left, to 40 dB down in the last millisecond: no note ends with a click.
        const int noteEnd = std::min(length, (i / noteLength + 1) * noteLength);
        const float left = std::min(1.0f, static_cast<float>(noteEnd - i) / (kFadeSeconds * kSampleRate));
        const float tail = left * left;
        samples[static_cast<std::size_t>(i)] = sound * rise * fall * tail;
        loudest = std::max(loudest, std::abs(samples[static_cast<std::size_t>(i)]));
    }
    if (loudest > 0)
        for (float& s : samples) s *= recipe.peak / loudest;
    return samples;
}

float WhistleHz(float height) { return std::clamp(400 + 120 * height, 250.0f, 2500.0f); }

}  // namespace quadrake
