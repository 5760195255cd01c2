#include "extras/arrow_repeat.h"

namespace quadrake {

bool RepeatHeldArrow(Game& game, int heldId) {
    ArrowHold& hold = game.extras.arrowHold;
    const bool repeated = hold.repeated;
    if (heldId <= 0 || !game.buttons.stepArrow.test(static_cast<std::size_t>(heldId))) {
        hold.id = 0;
        hold.repeated = false;
        return heldId <= 0 && repeated;
    }
    const double now = game.services.ClockSeconds();
    // A new hold, or the clock gone round past midnight: the delay starts now.
    if (hold.id != heldId || now + kArrowRepeatDelay < hold.due) {
        hold.id = heldId;
        hold.due = now + kArrowRepeatDelay;
        return false;
    }
    if (now < hold.due) return false;
    // The steps keep their beat; after a stall of the game they go on from now, not in a burst.
    hold.due += kArrowRepeatInterval;
    if (hold.due <= now) hold.due = now + kArrowRepeatInterval;
    hold.repeated = true;
    return true;
}

}  // namespace quadrake
