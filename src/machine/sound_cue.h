#pragma once
// The sounds the game asks its host for: what just happened on the battlefield or in the menus,
// and for the missile's flight its height, which the whistle's pitch follows.

namespace quadrake {

enum class SoundEffect { Launch, Flight, FlightOver, Miss, Hit, KnockOut, Click, Fanfare };

struct SoundCue {
    SoundEffect effect = SoundEffect::Click;
    float height = 0;  // Flight: the missile's height above the battlefield's zero
};

}  // namespace quadrake
