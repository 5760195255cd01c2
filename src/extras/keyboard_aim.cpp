#include "extras/keyboard_aim.h"

#include "aiming/aim_controls.h"
#include "aiming/human_turn.h"
#include "extras/arsenal.h"
#include "extras/leave_battle.h"
#include "extras/weapon_readout.h"
#include "machine/key_names.h"

namespace quadrake {

namespace {

constexpr int kShiftedSteps = 10;
constexpr float kPowerStep = 0.1f;
constexpr float kWholePower = 1;

struct AimMove {
    std::string_view key;
    int elevationSteps;
    int rotationSteps;
};

// Up raises the aim: the mouse's elevation grows down the screen.
constexpr AimMove kAimMoves[] = {
    {"up", 1, 0},
    {"down", -1, 0},
    {"right", 0, 1},
    {"left", 0, -1},
    {"shift-up", kShiftedSteps, 0},
    {"shift-down", -kShiftedSteps, 0},
    {"shift-right", 0, kShiftedSteps},
    {"shift-left", 0, -kShiftedSteps},
};

bool IsKey(const std::string& key, std::string_view name) { return KeyTextOf(name) == key; }

// The mouse moved by the steps: the elevation stops at the screen's edge as the driver keeps it,
// the rotation goes on around the circle.
void MoveAim(Input& input, const AimMove& move) {
    const MousePosition mouse = input.MouseRead();
    const int x = ((mouse.x + move.rotationSteps) % kRotationSteps + kRotationSteps) % kRotationSteps;
    input.MouseMove(mouse.y + move.elevationSteps, x);
}

}  // namespace

bool SteerByKey(Game& game, int player, const std::string& key) {
    for (const AimMove& move : kAimMoves) {
        if (IsKey(key, move.key)) {
            MoveAim(game.input, move);
            return false;
        }
    }
    // "=" is the key "+" lies on, so the power goes up without Shift.
    if (key == "=") StepPower(game, player, kPowerStep);
    if (IsKey(key, "pgup")) StepPower(game, player, kWholePower);
    if (IsKey(key, "pgdn")) StepPower(game, player, -kWholePower);
    // Tab and the wheel down choose the next weapon in stock, Shift+Tab and the wheel up the one
    // before.
    int choices = game.input.MouseWheel();
    if (IsKey(key, "tab")) ++choices;
    if (IsKey(key, "shift-tab")) --choices;
    if (choices != 0) {
        for (int i = 0; i < (choices < 0 ? -choices : choices); ++i)
            ChooseNextWeapon(game, player, choices < 0 ? -1 : 1);
        ShowWeapon(game, player);
    }
    if (key == " " || IsKey(key, "enter")) return true;
    if (IsKey(key, "esc")) return AskLeaveBattle(game);
    return false;
}

}  // namespace quadrake
