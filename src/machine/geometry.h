#pragma once
// The points of the game's screens, x before y in every one. The game's own operations that take
// the vertical coordinate first (MouseMove, MoveMouse, HitTestButtons) keep that order in their
// arguments only.

namespace quadrake {

// A pixel of the in-memory screen (or of the window), y downwards.
struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A mouse position in driver units: x 0..639 in both modes, y 0..479 or 0..199.
struct MousePosition {
    int x = 0;
    int y = 0;
    bool operator==(const MousePosition&) const = default;
};

// A world point projected onto the screen, in view-window units (y upwards).
struct ScreenPoint {
    float x = 0;
    float y = 0;
};

}  // namespace quadrake
