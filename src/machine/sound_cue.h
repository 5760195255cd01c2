#pragma once
// The sounds the game asks its host for: what just happened on the battlefield or in the menus,
// for the missile's flight its height, which the whistle's pitch follows, and for a shot's launch
// and blast the weapon fired, each of which sounds its own.

namespace quadrake {

enum class SoundEffect { Launch, Flight, FlightOver, Miss, Hit, KnockOut, Click, Fanfare };

struct SoundCue {
    SoundEffect effect = SoundEffect::Click;
    float height = 0;  // Flight: the missile's height above the battlefield's zero
    int weapon = 0;    // Launch, Miss and Hit: the weapon's place in the weapon table, 0 the missile
};

}  // namespace quadrake
