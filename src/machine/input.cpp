#include "machine/input.h"

#include <algorithm>
#include <utility>

#include "machine/host.h"
#include "machine/screen.h"

namespace quadrake {

int MouseRangeX(int /*mode*/) { return 639; }

int MouseRangeY(int mode) { return mode == kBattleMode ? 479 : 199; }

namespace {

MousePosition Clamped(MousePosition position, int mode) {
    return {std::clamp(position.x, 0, MouseRangeX(mode)), std::clamp(position.y, 0, MouseRangeY(mode))};
}

}  // namespace

void InputState::MoveMouse(int y, int x, int mode) { mouse = Clamped({.x = x, .y = y}, mode); }

void InputState::PressButton(int bit) {
    buttonsDown |= bit;
    buttonsLatched |= bit;
}

void InputState::ReleaseButton(int bit) { buttonsDown &= ~bit; }

void InputState::EndPause() { buttonsLatched &= buttonsDown; }

Input::Input(InputState& state, const Screen& screen, Host& host)
    : state_(state), screen_(screen), host_(host) {}

std::string Input::PollKey() {
    host_.Poll();
    if (state_.keys.empty()) return "";
    std::string key = std::move(state_.keys.front());
    state_.keys.pop_front();
    return key;
}

MousePosition Input::MouseRead() {
    // A mode switch can leave the position outside the new mode's range; the driver never
    // reports such a position, so it is pulled in here.
    state_.mouse = Clamped(state_.mouse, screen_.Mode());
    return state_.mouse;
}

int Input::MouseButtons() {
    host_.Poll();
    const int buttons = state_.buttonsDown | state_.buttonsLatched;
    state_.buttonsLatched = 0;
    return buttons;
}

int Input::MouseWheel() { return std::exchange(state_.wheel, 0); }

// The cursor is one flag, not the driver's show/hide counter, so calls need not be paired:
// showing a shown cursor or hiding a hidden one changes nothing.
void Input::MouseShow() { state_.cursorShown = true; }

void Input::MouseHide() { state_.cursorShown = false; }

void Input::MouseMove(int y, int x) {
    state_.MoveMouse(y, x, screen_.Mode());
    host_.MouseMoved();
}

}  // namespace quadrake
