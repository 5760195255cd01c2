#include "aiming/human_turn.h"

#include <string>

#include "aiming/aim_controls.h"
#include "aiming/aim_line.h"
#include "aiming/hud.h"

namespace quadrake {

namespace {

constexpr float kPowerStep = 0.1f;
constexpr float kMinPower = 0;
constexpr float kMaxPower = 50;

}  // namespace

void StepPower(Game& game, int player, float step) {
    float& power = game.players.power[player];
    power = power + step;
    if (power > kMaxPower) power = kMaxPower;
    if (power < kMinPower) power = kMinPower;
    ShowPower(game, power);
    power = PowerOfTenths(PowerTenths(power));  // kept to one decimal
}

void HumanTurn(Game& game, TurnKeys keys) {
    const int p = ToInt(game.round.currentPlayer);
    PlayerTable& players = game.players;
    AimMemory& aim = game.aim;
    Input& input = game.input;

    // The mouse starts where this player left it.
    input.MouseMove(aim.aimMouseY[p], aim.aimMouseX[p]);

    // The rectangle around the player, without any aiming line, puts the scene back each time
    // the line moves.
    SaveAimBlock(game, p);

    // Two numbers of the generator are drawn and left unused.
    game.services.RandomUnit();
    game.services.RandomUnit();
    ShowAimHud(game, game.round.currentPlayer, players.power[p]);
    game.services.SetStatus("player " + std::to_string(p) + " aiming");

    aim.prevMouseY[p] = 0;
    aim.prevMouseX[p] = 0;
    bool firstPass = true;
    for (;;) {
        // The shot takes the angles of the position read in the pass before.
        players.elevation[p] = ElevationOfStep(aim.aimMouseY[p]);
        players.rotation[p] = RotationOfStep(aim.aimMouseX[p]);

        const std::string key = input.PollKey();
        // The keys handed on (a variant's steering) come before the mouse is read.
        const bool keyEndsTurn = keys != nullptr && keys(game, p, key);
        const MousePosition mouse = input.MouseRead();
        aim.aimMouseY[p] = static_cast<std::int16_t>(mouse.y);
        aim.aimMouseX[p] = static_cast<std::int16_t>(mouse.x);

        // A resting mouse costs no drawing; the first pass always draws, even at (0, 0).
        bool redraw = false;
        if (aim.aimMouseY[p] != aim.prevMouseY[p] || aim.aimMouseX[p] != aim.prevMouseX[p]) {
            redraw = true;
        } else if (firstPass) {
            redraw = true;
            firstPass = false;
        }
        aim.prevMouseY[p] = aim.aimMouseY[p];
        aim.prevMouseX[p] = aim.aimMouseX[p];

        if (redraw) {
            const float e = ElevationOfStep(aim.aimMouseY[p]);
            const float r = RotationOfStep(aim.aimMouseX[p]);
            ShowAimLine(game, p, e, r);
            ShowAimAngles(game, e, r);
        }

        if (key == "+") StepPower(game, p, kPowerStep);
        if (key == "-") StepPower(game, p, -kPowerStep);

        if (keyEndsTurn || (input.MouseButtons() & kLeftButton) != 0) break;
    }

    RestoreAimBlock(game, p);
}

}  // namespace quadrake
