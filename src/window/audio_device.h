#pragma once
// The window's sound: SDL's audio device, fed from the game's mixer on SDL's audio thread. Without
// a device the game plays silent; a cue never waits longer than the mixer takes for one buffer.

#include <SDL.h>

#include "machine/sound_cue.h"
#include "sound/mixer.h"

namespace quadrake {

class AudioDevice {
public:
    // Opens the default device at the given master volume; when there is none, says so once on
    // standard error and stays silent.
    explicit AudioDevice(float volume);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the cue's sound with the next buffer the device asks for.
    void Play(const SoundCue& cue);
    // Mutes or unmutes; true when now muted.
    bool ToggleMute();

private:
    static void Fill(void* self, Uint8* stream, int bytes);

    Mixer mixer_;
    bool audioStarted_ = false;  // SDL's audio is initialised
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace quadrake
