#pragma once
// A player at this machine: the mouse aims, "+" and "-" set the power, the left button fires.

#include "aiming/human_turn.h"
#include "game/seat.h"

namespace quadrake {

class HumanSeat final : public Seat {
public:
    // keys: the keys the turn hands on before it looks at them itself (HumanTurn); none in the
    // classic game.
    explicit HumanSeat(TurnKeys keys = nullptr) : keys_(keys) {}

    // The human turn. Reads and writes what HumanTurn does.
    void TakeTurn(Game& game, int player) override;

private:
    TurnKeys keys_;
};

}  // namespace quadrake
