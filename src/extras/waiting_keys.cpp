/*
 * Empties the key queue by polling until an empty key returns.
 */
#include "extras/waiting_keys.h"

namespace quadrake {

void ForgetWaitingKeys(Game& game) {
    while (!game.input.PollKey().empty()) {
    }
}

}  // namespace quadrake
