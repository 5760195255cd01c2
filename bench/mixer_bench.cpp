// The sound's cost: one second of the mix as the window's audio device asks for it (buffers of
// 512 frames) while a missile flies, its whistle moved at every missile step (100 a second at the
// normal pace), and the same with every voice busy as well. The time of one iteration over one
// second is the share of a core the mixing takes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"

namespace quadrake::bench {
namespace {

constexpr std::size_t kBufferFrames = 512;
constexpr std::size_t kStepFrames = kSampleRate / 100;  // a missile step at the normal pace

void MixOneSecond(benchmark::State& state, bool busy) {
    Mixer mixer;
    std::vector<float> buffer(kBufferFrames);
    float height = 0;
    for (auto _ : state) {
        mixer.Play({SoundEffect::Launch});
        if (busy)
            for (const SoundEffect effect :
                 {SoundEffect::Miss, SoundEffect::Hit, SoundEffect::KnockOut, SoundEffect::Fanfare,
                  SoundEffect::Click, SoundEffect::Miss, SoundEffect::Hit})
                mixer.Play({effect});
        std::size_t untilStep = 0;
        for (std::size_t done = 0; done < static_cast<std::size_t>(kSampleRate); done += kBufferFrames) {
            // The cues of the steps that fall in this buffer arrive before the device asks for it.
            while (untilStep < done + kBufferFrames) {
                height = height > 12 ? 0 : height + 0.1f;
                mixer.Play({SoundEffect::Flight, height});
                untilStep += kStepFrames;
            }
            mixer.Render(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSampleRate);
}

void MixFlight(benchmark::State& state) { MixOneSecond(state, false); }
void MixFlightAllVoices(benchmark::State& state) { MixOneSecond(state, true); }

BENCHMARK(MixFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixFlightAllVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quadrake::bench
