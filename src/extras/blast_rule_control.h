#pragma once
// Extras mode's rule of the blasts on the physics page: ONE HIT (a landing within the weapon's
// reach of the nearest player knocks him out) or DAMAGE (every blast takes health by distance),
// a switch drawn as the geology page draws its trace switch, under a heading of its own.

#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Draws the heading, the label and the switch, and registers its two words, ids 27 and 28.
// Reads extras.damage, glyphs; writes buttons, ButtonCount. Uses screen.
void BlastRuleControl(Game& game);
// Id 27 chooses ONE HIT and id 28 DAMAGE, the switch's words drawn again in their new colours;
// every other id is NotHandled. Reads glyphs; writes extras.damage. Uses screen.
PageOutcome BlastRuleClick(Game& game, int id);

}  // namespace quadrake
