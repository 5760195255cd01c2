#include "extras/computer_seat.h"

#include "extras/computer_player.h"
#include "extras/computer_turn.h"

namespace quadrake {

void ComputerSeat::TurnBegins(Game& game, int /*player*/) { watch_.emplace(game); }

void ComputerSeat::TurnEnded() { watch_.reset(); }

// ComputerTurn takes its player from round.currentPlayer, which the turn cycle has set to it.
void ComputerSeat::TakeTurn(Game& game, int /*player*/) { ComputerTurn(game); }

void ComputerSeat::SawLanding(Game& game, int player) { LearnFromShot(game, player); }

}  // namespace quadrake
