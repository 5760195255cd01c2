#pragma once
// The human seats of a network room: played by their player while he is here, waited for with a
// countdown at his turn while he is away, played by a FAIR computer player once the wait is over;
// and who leads the room's input stream at each point where it may pass.

#include <string>

#include "extras/computer_seat.h"
#include "game/seat.h"

namespace quadrake {

// The room's creator takes the first seat; he leads the menus and the results.
inline constexpr int kRoomCreator = 1;
// How long an away player's turn waits for him before a FAIR computer player takes it.
inline constexpr float kAwayWaitSeconds = 30;

// The kind that plays player p's turns now: his type, or FAIR while a computer player plays for
// him. Reads settings.playerType, extras.room.presence.
float PlayingType(const Game& game, int player);

// Who leads player p's turn: p when he is a human who is here, else the server (0). Reads
// settings.playerType, extras.room.presence.
int LeadOfTurn(const Game& game, int player);

// The lead may pass here: extras.room.lead is set to lead and the room's copy told
// (extras.room.leadPasses).
void PassLead(Game& game, int lead);

// Who a seat line's word ("here", "away" or "fair", the only ones the script's reader takes) says
// plays the seat.
SeatPresence SeatPresenceNamed(const std::string& kind);

// A "seat P KIND" line of the room's stream: who plays seat p from now ("here", "away" or "fair").
// Writes extras.room.presence.
void ChangeSeat(Game& game, int seat, const std::string& kind);

class RoomSeat final : public Seat {
public:
    // The turn of the player here, or the wait for him, or the FAIR computer's turn for him, as his
    // seat's player changes during it; where the player changes, the lead may pass.
    void TakeTurn(Game& game, int player) override;
    void TurnEnded() override;
    // A computer player's shot for him teaches it the wind.
    void SawLanding(Game& game, int player) override;

private:
    ComputerSeat computer_;
    bool computerPlayed_ = false;  // this turn
};

}  // namespace quadrake
