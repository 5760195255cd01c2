#include "headless/sound_track_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sound/effects.h"

namespace quadrake {

namespace {

// Long enough for the longest effect, the hit's explosion, to die away.
constexpr double kRingOutSeconds = 1.5;
// The samples mixed at once, however long the game went on without a poll.
constexpr std::uint64_t kBlockFrames = 4096;

}  // namespace

SoundTrackHost::SoundTrackHost(std::unique_ptr<Host> inner, float volume, SoundOutput& output)
    : inner_(std::move(inner)), output_(output), startSeconds_(inner_->ClockSeconds()) {
    mixer_.SetVolume(volume);
}

void SoundTrackHost::Poll() {
    RenderUntil(inner_->ClockSeconds());
    inner_->Poll();
}

void SoundTrackHost::Delay(double seconds) {
    inner_->Delay(seconds);
    RenderUntil(inner_->ClockSeconds());
}

void SoundTrackHost::PlaySound(const SoundCue& cue) {
    RenderUntil(inner_->ClockSeconds());
    mixer_.Play(cue);
    inner_->PlaySound(cue);
}

int SoundTrackHost::Finish() {
    RenderUntil(inner_->ClockSeconds() + kRingOutSeconds);
    return stopped_ ? 1 : 0;
}

void SoundTrackHost::RenderUntil(double seconds) {
    const auto end =
        static_cast<std::uint64_t>(std::max(0.0, std::round((seconds - startSeconds_) * kSampleRate)));
    while (!stopped_ && rendered_ < end) {
        const std::size_t frames = static_cast<std::size_t>(std::min(end - rendered_, kBlockFrames));
        block_.resize(frames);
        pcm_.resize(frames);
        mixer_.Render(block_.data(), frames);
        std::transform(block_.begin(), block_.end(), pcm_.begin(), ToPcm16);
        rendered_ += frames;
        const FileWrite written = output_.Append(pcm_.data(), frames);
        // The game goes on without its sound; the file holds what was written.
        if (written.Failed()) stopped_ = Report(written) != 0;
    }
}

}  // namespace quadrake
