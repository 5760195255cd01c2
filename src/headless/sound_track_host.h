#pragma once
// The whole game's sound as it would have played, rendered along the game's clock: a host in
// front of another (the headless one) that mixes every cue at the moment of the clock it came
// and hands the samples on as the game goes, at every poll and pause, so that the sound takes
// no memory however long the game.

#include <cstdint>
#include <memory>
#include <vector>

#include "headless/sound_file.h"
#include "machine/host.h"
#include "sound/mixer.h"

namespace quadrake {

class SoundTrackHost : public Host {
public:
    // The track starts at the inner host's clock as it is now, and goes into output.
    SoundTrackHost(std::unique_ptr<Host> inner, float volume, SoundOutput& output);

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void MouseMoved() override { inner_->MouseMoved(); }
    void SetStatus(const std::string& status) override { inner_->SetStatus(status); }
    // Mixes everything up to this moment, then starts the cue's sound.
    void PlaySound(const SoundCue& cue) override;

    // The track up to now, with the sounds still playing rung out to their end. The exit status
    // of the track: 1 when the output stopped short (told on standard error when it stopped).
    int Finish();

private:
    void RenderUntil(double seconds);

    std::unique_ptr<Host> inner_;
    SoundOutput& output_;
    Mixer mixer_;
    double startSeconds_;
    std::uint64_t rendered_ = 0;  // the samples handed on
    bool stopped_ = false;
    std::vector<float> block_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace quadrake
