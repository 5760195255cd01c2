#pragma once
// A computer player's seat, EASY, FAIR or SHARP by the player's type: it aims by trial shots and
// learns the wind from where its own shots came down.

#include <optional>

#include "extras/computer_watch.h"
#include "game/seat.h"

namespace quadrake {

class ComputerSeat final : public Seat {
public:
    // While it aims and its missile flies, the keyboard is watched (ComputerWatch).
    void TurnBegins(Game& game, int player) override;
    void TurnEnded() override;
    // The computer player's turn (ComputerTurn): its aim moves to the shot it chose.
    void TakeTurn(Game& game, int player) override;
    // Where its shot came down corrects its idea of the wind (LearnFromShot).
    void SawLanding(Game& game, int player) override;

private:
    std::optional<ComputerWatch> watch_;
};

}  // namespace quadrake
