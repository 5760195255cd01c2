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

// Each weapon's launch and blast but the missile's, in the order of the weapon table.
constexpr std::array<std::array<EffectRecipe, 2>, kWeaponCount - 1> kWeaponRecipes{{
    // BIG SHOT: a heavy thump, and a blast deeper and longer than any other.
    {{{0.60f, 110, 35, 1, 0.55f, 0.6f, 0.004f, 0.18f, 0.55f},
      {2.20f, 45, 18, 1, 0.9f, 0.92f, 0.004f, 1.0f, 0.62f}}},
    // CLUSTER: a light pop, and a crackle of five small bursts, one for each bomblet.
    {{{0.25f, 420, 160, 1, 0.5f, 0.2f, 0.002f, 0.05f, 0.45f},
      {0.90f, 300, 300, 5, 0.85f, 0.25f, 0.002f, 0.025f, 0.50f}}},
    // ROLLER: a dull thump, and a rumble that throbs as the roller goes.
    {{{0.45f, 130, 50, 1, 0.6f, 0.7f, 0.004f, 0.12f, 0.50f},
      {1.60f, 70, 35, 1, 0.8f, 0.85f, 0.02f, 0.9f, 0.55f, 9, 0.7f, 0}}},
    // DIRT BALL: a soft throw, and a soft thud: slow to rise, quiet and dark.
    {{{0.35f, 130, 80, 1, 0.4f, 0.7f, 0.012f, 0.08f, 0.35f},
      {0.45f, 90, 45, 1, 0.6f, 0.9f, 0.008f, 0.07f, 0.40f}}},
    // DIGGER: a whine that rises, and a drill's grind: a buzzing tone that chatters as it bites.
    {{{0.50f, 220, 520, 1, 0.1f, 0.3f, 0.01f, 0.35f, 0.40f, 0, 0, 0.5f},
      {1.20f, 140, 110, 1, 0.2f, 0.4f, 0.01f, 1.2f, 0.50f, 26, 0.6f, 0.6f}}},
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

const EffectRecipe& WeaponRecipeOf(int weapon, ShotPart part) {
    return kWeaponRecipes[static_cast<std::size_t>(weapon - 1)][part == ShotPart::Launch ? 0 : 1];
}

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
        // A tone with a little of its octave above, so that it is not a bare sine; with a buzz, part
        // of it a square wave of the same pitch.
        const double fundamental = std::sin(phase);
        float tone = static_cast<float>(fundamental + 0.3 * std::sin(2 * phase));
        if (recipe.buzz > 0) tone = (1 - recipe.buzz) * tone + recipe.buzz * (fundamental < 0 ? -1.0f : 1.0f);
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
        float sample = sound * rise * fall * tail;
        // A throb dips the level from full throbHz times a second, starting at full.
        if (recipe.throbDepth > 0)
            sample *= 1 - recipe.throbDepth * 0.5f *
                              (1 - static_cast<float>(std::cos(kTwoPi * recipe.throbHz * t)));
        samples[static_cast<std::size_t>(i)] = sample;
        loudest = std::max(loudest, std::abs(samples[static_cast<std::size_t>(i)]));
    }
    if (loudest > 0)
        for (float& s : samples) s *= recipe.peak / loudest;
    return samples;
}

float WhistleHz(float height) { return std::clamp(400 + 120 * height, 250.0f, 2500.0f); }

}  // namespace quadrake
