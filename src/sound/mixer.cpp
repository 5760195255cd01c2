#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "sound/effects.h"

namespace quadrake {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// How quickly the whistle's pitch follows the missile (about 5 ms) and how quickly it swells and
// fades (about 10 ms), so that its steps and its ends make no clicks.
constexpr float kGlide = 1.0f / (0.005f * kSampleRate);
constexpr float kSwell = 1.0f / (0.010f * kSampleRate);
// The limiter keeps the mix below this level, whatever sounds meet; it lets go over about 50 ms.
constexpr float kCeiling = 0.89f;  // -1 dB of the full scale
constexpr float kRelease = 1.0f / (0.050f * kSampleRate);

bool IsOneShot(SoundEffect effect) {
    return effect != SoundEffect::Flight && effect != SoundEffect::FlightOver;
}

}  // namespace

Mixer::Mixer() {
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        const auto effect = static_cast<SoundEffect>(i);
        if (IsOneShot(effect)) effects_[i] = Synthesise(RecipeOf(effect));
    }
    for (int weapon = 1; weapon < kWeaponCount; ++weapon) {
        auto& sounds = weaponEffects_[static_cast<std::size_t>(weapon)];
        sounds[0] = Synthesise(WeaponRecipeOf(weapon, ShotPart::Launch));
        sounds[1] = Synthesise(WeaponRecipeOf(weapon, ShotPart::Blast));
    }
}

const std::vector<float>& Mixer::SamplesOf(const SoundCue& cue) const {
    const bool shot = cue.effect == SoundEffect::Launch || cue.effect == SoundEffect::Miss ||
                      cue.effect == SoundEffect::Hit;
    if (shot && cue.weapon > 0 && cue.weapon < kWeaponCount)
        return weaponEffects_[static_cast<std::size_t>(cue.weapon)]
                             [cue.effect == SoundEffect::Launch ? 0 : 1];
    return effects_[static_cast<std::size_t>(cue.effect)];
}

void Mixer::Play(const SoundCue& cue) {
    switch (cue.effect) {
    case SoundEffect::Flight:
        whistleTargetHz_ = WhistleHz(cue.height);
        if (!whistleOn_ && whistleLevel_ == 0) whistleHz_ = whistleTargetHz_;
        whistleOn_ = true;
        return;
    case SoundEffect::FlightOver: whistleOn_ = false; return;
    default: break;
    }
    // A new sound takes a free voice, or else the one playing longest.
    Voice* voice = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.samples) {
            voice = &v;
            break;
        }
        if (v.started < voice->started) voice = &v;
    }
    *voice = {&SamplesOf(cue), 0, ++starts_};
}

float Mixer::NextWhistleSample() {
    if (!whistleOn_ && whistleLevel_ == 0) return 0;
    whistleLevel_ =
        whistleOn_ ? std::min(1.0f, whistleLevel_ + kSwell) : std::max(0.0f, whistleLevel_ - kSwell);
    whistleHz_ += (whistleTargetHz_ - whistleHz_) * kGlide;
    whistlePhase_ += kTwoPi * whistleHz_ / kSampleRate;
    if (whistlePhase_ > kTwoPi) whistlePhase_ -= kTwoPi;
    return kWhistlePeak * whistleLevel_ * static_cast<float>(std::sin(whistlePhase_));
}

void Mixer::Render(float* out, std::size_t frames) {
    const float gain = muted_ ? 0 : volume_;
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = NextWhistleSample();
        for (Voice& v : voices_) {
            if (!v.samples) continue;
            sum += (*v.samples)[v.at];
            if (++v.at == v.samples->size()) v = {};
        }
        // The effects' peaks leave room for the ones that meet in a game (a hit with its
        // knock-out), so the limiter stays out of the way until more meet than that.
        const float level = std::abs(sum * gain);
        limit_ = std::min(1.0f, limit_ + (1 - limit_) * kRelease);
        if (level * limit_ > kCeiling) limit_ = kCeiling / level;
        out[i] = sum * gain * limit_;
    }
}

void Mixer::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

std::int16_t ToPcm16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
}

}  // namespace quadrake
