#include "game/human_seat.h"

namespace quadrake {

// HumanTurn takes its player from round.currentPlayer, which the turn cycle has set to it.
void HumanSeat::TakeTurn(Game& game, int /*player*/) { HumanTurn(game, keys_); }

}  // namespace quadrake
