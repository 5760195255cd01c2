/*
 * Keeps a mixer in step with the inner host's clock by rendering the samples up to each cue before
 * starting its sound.
 */
#include "headless/sound_track_host.h"

#include <cmath>
#include <utility>

#include "sound/effects.h"

namespace quadrake {

namespace {

// Long enough for the longest effect, the hit's explosion, to die away.
constexpr double kRingOutSeconds = 1.5;

}  // namespace

SoundTrackHost::SoundTrackHost(std::unique_ptr<Host> inner, float volume)
    : inner_(std::move(inner)), startSeconds_(inner_->ClockSeconds()) {
    mixer_.SetVolume(volume);
}

void SoundTrackHost::PlaySound(const SoundCue& cue) {
    RenderUntil(inner_->ClockSeconds());
    mixer_.Play(cue);
    inner_->PlaySound(cue);
}

std::vector<std::int16_t> SoundTrackHost::Finish() {
    RenderUntil(inner_->ClockSeconds() + kRingOutSeconds);
    // The samples are moved out, so this is for the end of the run, once.
    return std::move(samples_);
}

void SoundTrackHost::RenderUntil(double seconds) {
    // Counted from the track's start rather than call by call, so rounding does not add up.
    const auto end = static_cast<std::size_t>(std::llround((seconds - startSeconds_) * kSampleRate));
    // A second cue within the same sample renders nothing more.
    if (end <= samples_.size()) return;
    block_.resize(end - samples_.size());
    mixer_.Render(block_.data(), block_.size());
    for (const float sample : block_) samples_.push_back(ToPcm16(sample));
}

}  // namespace quadrake
