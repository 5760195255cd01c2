#pragma once
// While a computer player aims and its missile flies, the game looks at the keyboard as it does in
// a human's turn: Esc asks whether to leave the battle, and the window's close button and the
// ending signals, which the host answers at a poll, end the program there.

#include "game/seat.h"
#include "state/game.h"

namespace quadrake {

// Looks at the keyboard during the pauses of one computer player's turn and shot, from its
// construction to its end: after every 20 ms of pauses (on the game's clock, at any pace above 0)
// it polls once and takes every key waiting. Esc asks AskLeaveBattle's question: Y stops the
// missile's whistle and throws BattleLeft, N or Esc goes on. Other keys, typed while no human aims, are
// dropped. At pace 0 a computer's turn has no pauses and passes between two polls, as it always has.
// Uses input, services, and screen for the question.
class ComputerWatch {
public:
    explicit ComputerWatch(Game& game);
    ComputerWatch(const ComputerWatch&) = delete;
    ComputerWatch& operator=(const ComputerWatch&) = delete;
    ~ComputerWatch();

private:
    void PauseEnded(double seconds);

    Game& game_;
    double pausedSeconds_ = 0;  // since the last look at the keyboard
};

}  // namespace quadrake
