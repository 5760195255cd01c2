#pragma once
// The mixer every host plays the game's sound through: the effects synthesised once, the voices
// that play them, the flight's whistle, the master volume and the mute switch. The window's audio
// device and the headless sound track both take their samples from it, so that a rendered game
// sounds as the played one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/sound_cue.h"
#include "sound/effects.h"

namespace quadrake {

inline constexpr float kDefaultVolume = 0.8f;

class Mixer {
public:
    // Synthesises every effect, the weapons' own launches and blasts among them: 13.1 seconds of
    // sound, about 23 ms of work once at start-up.
    Mixer();

    // Starts the cue's sound at the next sample rendered: a weapon's own launch or blast for a shot
    // with a weapon other than the missile (the missile's, and a weapon beyond the table's, are the
    // launch, the miss and the hit). A flight cue starts the whistle or moves its pitch; the end of
    // the flight lets it fade.
    void Play(const SoundCue& cue);
    // The next frames of the mix, mono at kSampleRate, never above -1 dB of the full scale.
    void Render(float* out, std::size_t frames);

    // The master volume, 0 to 1.
    void SetVolume(float volume);
    // Muted, the sounds go on (so that unmuting does not start them again) but nothing is heard.
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t at = 0;
        std::uint64_t started = 0;
    };
    static constexpr std::size_t kVoices = 8;

    float NextWhistleSample();
    const std::vector<float>& SamplesOf(const SoundCue& cue) const;

    std::array<std::vector<float>, 8> effects_;
    // Each weapon's launch and blast, by its place in the weapon table; the missile's (0) are empty.
    std::array<std::array<std::vector<float>, 2>, kWeaponCount> weaponEffects_;
    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
    bool whistleOn_ = false;
    float whistleHz_ = 0;
    float whistleTargetHz_ = 0;
    float whistleLevel_ = 0;
    double whistlePhase_ = 0;
    float limit_ = 1;  // the limiter's gain
    float volume_ = kDefaultVolume;
    bool muted_ = false;
};

// A sample of the mix as a 16-bit PCM value.
std::int16_t ToPcm16(float sample);

}  // namespace quadrake
