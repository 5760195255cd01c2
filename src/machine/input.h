#pragma once
// The keyboard queue and the mouse, with the semantics of the PC mouse driver. A host writes
// the InputState; the game reads it through Input, whose polls let the host bring it up to date.

#include <deque>
#include <string>

#include "machine/geometry.h"

namespace quadrake {

class Host;
class Screen;

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Driver units of a mode: x 0..639 in both modes (two units per pixel in mode 13), y 0..479 in
// mode 12 and 0..199 in mode 13. Each returns the largest value (639, 479 or 199).
int MouseRangeX(int mode);
int MouseRangeY(int mode);

// What the host knows of the keyboard and the mouse.
struct InputState {
    // Waiting keys, oldest first: one character, or character 0 and the scan code.
    std::deque<std::string> keys;
    MousePosition mouse;     // driver units, kept inside the range of the current mode
    int buttonsDown = 0;     // button bits held now
    int buttonsLatched = 0;  // presses since the last MouseButtons, held or let go again
    // The wheel's notches since the last MouseWheel: towards the player (down) count 1 each,
    // away from him (up) -1.
    int wheel = 0;
    bool cursorShown = false;

    // Moves the mouse, clamped to the driver's range of the mode.
    void MoveMouse(int y, int x, int mode);
    void PressButton(int bit);
    void ReleaseButton(int bit);
    // A timed pause is over. The game read no buttons during it: a press made since its last
    // MouseButtons and let go again is forgotten; one still held stays latched.
    void EndPause();
};

class Input {
public:
    Input(InputState& state, const Screen& screen, Host& host);

    // The oldest waiting key ("" when none waits); never waits itself.
    std::string PollKey();
    MousePosition MouseRead();
    // Button bits 1 left, 2 right, 4 middle: those held now, and those pressed and released
    // again since the last MouseButtons, so that a quick click between two polls of a loop is
    // never lost (a timed pause in between forgets them: InputState::EndPause).
    int MouseButtons();
    // The wheel's notches turned since the last call (InputState::wheel), read without a poll of
    // its own: the loop that reads it polls the keys or the buttons beside it.
    int MouseWheel();
    // Each acts only when it changes the cursor's state.
    void MouseShow();
    void MouseHide();
    void MouseMove(int y, int x);

private:
    InputState& state_;
    const Screen& screen_;
    Host& host_;
};

}  // namespace quadrake
