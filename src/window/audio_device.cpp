#include "window/audio_device.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

#include "sound/effects.h"

namespace quadrake {

namespace {

// About 12 ms a buffer: a sound starts at most that late, and the device is never short of one.
constexpr int kBufferFrames = 512;

extern "C" void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                                  const char* /*format*/, ...) {}

// ALSA prints every step of a failed search for a device straight on standard error (eight lines
// where there is no sound card); the game says in one line that it plays silent, with the reason
// SDL gives. The library is the one SDL loads for its ALSA driver; where it is missing SDL has no
// such driver and nothing is printed.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<SetErrorHandler>(set)(&IgnoreAlsaMessage);
    }
    // Left loaded: SDL opens the same library, with the handler set, and may use it until the end.
}

void SayPlayingSilent() {
    std::cerr << "quadrake: no sound device (" << SDL_GetError() << "); playing silent\n";
}

}  // namespace

AudioDevice::AudioDevice(float volume) {
    mixer_.SetVolume(volume);
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayPlayingSilent();
        return;
    }
    audioStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::Fill;
    wanted.userdata = this;
    // SDL converts to whatever the device takes, so the mixer always renders what it is asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        SayPlayingSilent();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Play(const SoundCue& cue) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.Play(cue);
    SDL_UnlockAudioDevice(device_);
}

bool AudioDevice::ToggleMute() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    mixer_.SetMuted(!mixer_.Muted());
    const bool muted = mixer_.Muted();
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    return muted;
}

void AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioDevice*>(self)->mixer_.Render(reinterpret_cast<float*>(stream),
                                                   static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace quadrake
