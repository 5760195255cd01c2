#pragma once
// The computer players' trial shots: a shot flown with the game's own flight arithmetic, without
// drawing, in a wind that the computer only guesses; and the aim that brings a trial shot down
// on a chosen point.

#include <optional>

#include "state/game.h"

namespace quadrake {

// A launch as the controls set it: elevation and rotation in degrees, and the power.
struct Aim {
    float elevation = 0;
    float rotation = 0;
    float power = 0;
};

// A wind across the ground, each component from -1 to 1.
struct Wind {
    float x = 0;
    float y = 0;
};

// Where a trial shot came down, or the first point off the grid; t is its flight time.
struct TrialLanding {
    float x = 0;
    float y = 0;
    float z = 0;
    float t = 0;
    bool lost = false;
};

TrialLanding TrialShot(const Game& game, int player, const Aim& aim, Wind wind);

// An aim at the given elevation whose trial shot comes down on the ground at (x, y), found by
// moving a point aimed at in still air until the trial shot in the wind lands where wanted; and
// how far from (x, y) that trial shot lands. None when the elevation cannot reach the point
// within the power of the controls.
struct Solution {
    Aim aim;
    float miss = 0;
    TrialLanding landing;
};
std::optional<Solution> AimAtPoint(const Game& game, int player, float x, float y, float elevation,
                                   Wind wind);

// The aim as the player's controls can set it (the mouse's steps of elevation and rotation, power
// in tenths), chosen among the settings next to the aim given as the one whose trial shot lands
// nearest to (x, y).
Solution OnTheControls(const Game& game, int player, const Aim& aim, float x, float y, Wind wind);

}  // namespace quadrake
