#pragma once
// Who plays a seat of the battle: the controller that takes a player's turns. The turn cycle asks
// each seat's controller for its turn and knows no kinds of player; a variant chooses each seat's
// controller once per battle.

#include "state/game.h"

namespace quadrake {

// Thrown out of a seat's turn or its shot when the players chose to leave the battle there; the
// turn cycle ends the battle at once.
struct BattleLeft {};

class Seat {
public:
    Seat() = default;
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;
    virtual ~Seat() = default;

    // Player p's turn and shot are about to begin; TurnEnded follows once the shot is over, or
    // when the battle is left during them.
    virtual void TurnBegins(Game& /*game*/, int /*player*/) {}
    virtual void TurnEnded() {}

    // Player p's turn: on return the PlayerTable holds the aim the missile flies with, unless
    // the players chose to leave the battle (the variant's LeavesBattle then says so).
    virtual void TakeTurn(Game& game, int player) = 0;
    // After the flight of player p's own missile, before its hit is counted: round.missileLost,
    // .nearestPlayer, .impactDistance and missile.position tell where it came down.
    virtual void SawLanding(Game& /*game*/, int /*player*/) {}
};

}  // namespace quadrake
