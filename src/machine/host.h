#pragma once
// What shows the screen and supplies the input and the time: the SDL window or the headless
// script player. The game never sees a host; the machine's input and services call it.

#include <string>

#include "machine/sound_cue.h"

namespace quadrake {

class Host {
public:
    virtual ~Host() = default;

    // Brings the input up to date. Called at every keyboard and mouse-button poll; the window
    // sleeps briefly here when nothing happened and presents a frame when one is due.
    virtual void Poll() = 0;
    // Waits the given number of seconds (missile steps and sparks), keeping a running deadline
    // so that many short waits add up to their true total.
    virtual void Delay(double seconds) = 0;
    // Seconds since midnight.
    virtual double ClockSeconds() = 0;
    // The game moved the mouse itself (InputState already holds the new position).
    virtual void MouseMoved() {}
    // What the game is waiting for, in a few words ("main menu", "player 2 aiming"): the window
    // shows it in its title; without a window it goes nowhere.
    virtual void SetStatus(const std::string& /*status*/) {}
    // Whether the game takes typed text now (a field of a menu page): while it does, the letter
    // keys that are the host's own (M for the sound) are the game's.
    virtual void TakesText(bool /*takes*/) {}
    // A sound at this moment of the game's clock; a host without sound lets it pass.
    virtual void PlaySound(const SoundCue& /*cue*/) {}
};

}  // namespace quadrake
