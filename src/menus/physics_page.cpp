/*
 * Draws the gravity setting with its two arrows and steps it when one is clicked. Drawing and
 * clicking share GravityReadout, so the old number is erased exactly where it was drawn.
 */
#include "menus/physics_page.h"

#include <string>

#include "state/setting_ranges.h"

namespace quadrake {

namespace {

constexpr int kGravityUpId = 7;
constexpr int kGravityDownId = 8;

// The number ends in column 219 whatever its length, and " M/S" follows from column 220.
Readout GravityReadout(const Game& game) {
    const std::string number = NumberText(game.settings.gravity);
    // Characters are 5 pixels wide: "9.8" starts at 220 - 15 = 205 and its last cell ends at 219.
    return {number + " M/S", 220 - 5 * static_cast<int>(number.size()), 65};
}

// One tenth up or down, landing on a whole number of tenths every time.
float StepGravity(float gravity, float tenths) {
    // Counting in whole tenths keeps rounding errors from building up over many steps: 9.8 gives
    // 98 + 1 = 99, then 9.9.
    return static_cast<float>(ToInt(gravity * 10 + tenths)) / 10;
}

}  // namespace

void PhysicsPage(Game& game) {
    DrawPageHeading(game, "PHYSICS");
    DrawPageText(game, "GRAVITY:", kLabelX, 65, kLabelColour);
    const Readout gravity = GravityReadout(game);
    DrawPageText(game, gravity.text, gravity.x, gravity.y, kValueColour);
    DrawPageText(game, "UNEDITABLE", kLabelX, 85, kSectionColour);
    DrawPageText(game, "WIND:", kLabelX, 95, kLabelColour);
    DrawPageText(game, "RANDOM", 200, 95, kReadOnlyColour);
    StepArrow(game, 245, 65, ArrowDirection::Up, kGravityUpId);
    StepArrow(game, 255, 65, ArrowDirection::Down, kGravityDownId);
}

PageOutcome PhysicsPageClick(Game& game, int id) {
    switch (id) {
    case kGravityUpId:
        UpdateValueInPlace(game, GravityReadout, [](GameSettings& settings) {
            settings.gravity = StepGravity(settings.gravity, 1);
            // Limited inside the change, before the new readout is taken, so the number drawn is
            // the number stored.
            if (settings.gravity >= kMostGravity) settings.gravity = kMostGravity;
        });
        return PageOutcome::Handled;
    case kGravityDownId:
        UpdateValueInPlace(game, GravityReadout, [](GameSettings& settings) {
            settings.gravity = StepGravity(settings.gravity, -1);
            if (settings.gravity <= kLeastGravity) settings.gravity = kLeastGravity;
        });
        return PageOutcome::Handled;
    default: return PageOutcome::NotHandled;
    }
}

}  // namespace quadrake
