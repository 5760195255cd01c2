#include "extras/computer_seat.h"

#include "extras/computer_player.h"
#include "extras/computer_turn.h"

namespace quadrake {

// ComputerTurn takes its player from round.currentPlayer, which the turn cycle has set to it.
void ComputerSeat::TakeTurn(Game& game, int /*player*/) { ComputerTurn(game); }

void ComputerSeat::SawLanding(Game& game, int player) { LearnFromShot(game, player); }

}  // namespace quadrake
