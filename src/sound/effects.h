#pragma once
// The game's sound effects, synthesised at start-up from a few numbers each: a tone that sweeps
// from one pitch to another (in steps of a major chord for the fanfare), some filtered noise,
// and an envelope that rises quickly and dies away.

#include <vector>

#include "machine/sound_cue.h"

namespace quadrake {

// The rate of every sound the game makes, in samples per second.
inline constexpr int kSampleRate = 44100;

struct EffectRecipe {
    float seconds;  // length of the sound
    float startHz;  // the tone's pitch at the start and at the end
    float endHz;
    int notes;     // 1: a smooth sweep; more: that many notes climbing a major chord from startHz
    float noise;   // share of low-passed noise in the sound, 0 to 1
    float rumble;  // how dark the noise is, 0 (bright) to 1 (a deep rumble)
    float attack;  // seconds to full level
    float decay;   // seconds for the level to fall to a third after the attack
    float peak;    // the loudest sample, in full scale
};

// The recipe of a one-shot effect (every effect but the flight's whistle, which the mixer plays).
const EffectRecipe& RecipeOf(SoundEffect effect);

// The samples of one recipe at kSampleRate, mono, their loudest exactly at its peak.
std::vector<float> Synthesise(const EffectRecipe& recipe);

// The whistle's pitch for a missile at this height: higher as it climbs, lower as it falls.
float WhistleHz(float height);
// The whistle's loudest sample, in full scale.
inline constexpr float kWhistlePeak = 0.2f;

}  // namespace quadrake
