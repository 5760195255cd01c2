#pragma once
// The whole game's sound as it would have played, rendered along the game's clock: a host in
// front of another (the headless one) that mixes every cue at the moment of the clock it came.

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/host.h"
#include "sound/mixer.h"

namespace quadrake {

class SoundTrackHost : public Host {
public:
    // The track starts at the inner host's clock as it is now.
    SoundTrackHost(std::unique_ptr<Host> inner, float volume);

    void Poll() override { inner_->Poll(); }
    void Delay(double seconds) override { inner_->Delay(seconds); }
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void MouseMoved() override { inner_->MouseMoved(); }
    void SetStatus(const std::string& status) override { inner_->SetStatus(status); }
    // Mixes everything up to this moment, then starts the cue's sound.
    void PlaySound(const SoundCue& cue) override;

    // The track from its start to now, with the sounds still playing rung out to their end.
    std::vector<std::int16_t> Finish();

private:
    void RenderUntil(double seconds);

    std::unique_ptr<Host> inner_;
    Mixer mixer_;
    double startSeconds_;
    std::vector<std::int16_t> samples_;
    std::vector<float> block_;
};

}  // namespace quadrake
