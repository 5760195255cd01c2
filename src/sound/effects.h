#pragma once
// The game's sound effects, synthesised at start-up from a few numbers each: a tone that sweeps
// from one pitch to another (in steps of a major chord for the fanfare, in bursts for the
// cluster's crackle), some filtered noise, and an envelope that rises quickly and dies away; for
// some of the weapons' sounds a buzz in the tone and a throb in the level.

#include <vector>

#include "machine/sound_cue.h"

namespace quadrake {

// The rate of every sound the game makes, in samples per second.
inline constexpr int kSampleRate = 44100;

struct EffectRecipe {
    float seconds;  // length of the sound
    float startHz;  // the tone's pitch at the start and at the end
    float endHz;
    int notes;             // 1: a smooth sweep; more: that many notes climbing a major chord from startHz
    float noise;           // share of low-passed noise in the sound, 0 to 1
    float rumble;          // how dark the noise is, 0 (bright) to 1 (a deep rumble)
    float attack;          // seconds to full level
    float decay;           // seconds for the level to fall to a third after the attack
    float peak;            // the loudest sample, in full scale
    float throbHz = 0;     // how often the level dips, for a roll or a grind; 0: it never does
    float throbDepth = 0;  // how far it dips, 0 to 1 (silence at the bottom of each dip)
    float buzz = 0;        // share of a square wave in the tone, 0 to 1, for a harsh grind
};

// The recipe of a one-shot effect (every effect but the flight's whistle, which the mixer plays).
const EffectRecipe& RecipeOf(SoundEffect effect);

// The weapons of the weapon table, the missile first. The missile's launch and blasts are the
// Launch, Miss and Hit effects above; every other weapon has a launch and a blast of its own.
inline constexpr int kWeaponCount = 6;

// The part of a shot a weapon's own sound is for.
enum class ShotPart { Launch, Blast };

// The recipe of weapon's own launch or blast, for weapons 1 to kWeaponCount - 1.
const EffectRecipe& WeaponRecipeOf(int weapon, ShotPart part);

// The samples of one recipe at kSampleRate, mono, their loudest exactly at its peak.
std::vector<float> Synthesise(const EffectRecipe& recipe);

// The whistle's pitch for a missile at this height: higher as it climbs, lower as it falls.
float WhistleHz(float height);
// The whistle's loudest sample, in full scale.
inline constexpr float kWhistlePeak = 0.2f;

}  // namespace quadrake
