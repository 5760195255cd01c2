#pragma once
// The server's judge of a room: its own copy of the room's game, played from the room's log. It
// says who may send the stream's next lines, plays what that seat sends, adds the server's own
// lines (its marks where the lead passes, the clock running through a turn it leads, a seat's
// controller changing) and gives the state after each turn, for the players' copies to be checked
// against.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quadrake {

// How many of the lines sent were played: fewer than were sent when the game came to a point where
// the lead passes, the rest being out of turn, and then why.
struct TakenLines {
    std::size_t count = 0;
    std::string refused;  // empty when all were taken
};

// Which seats have a player connected: seat 1 to 4 at [1] to [4]; [0] is never used.
struct Presence {
    bool here[5] = {};
};

class Referee {
public:
    Referee() = default;
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;
    virtual ~Referee() = default;

    // Who may send the stream's next lines: a seat 1 to 4, or 0 while the server leads.
    virtual int Lead() const = 0;
    // Plays lines the seat that leads sent, each already read as one of the stream's kinds.
    virtual TakenLines Play(const std::vector<std::string>& lines) = 0;
    // The lines the server appends itself now: its mark where the game waits for the lead to
    // pass, the waits of its own lead as the server's clock (in seconds) has run on, a seat's
    // controller changing with who is here.
    virtual std::vector<std::string> OwnLines(double nowSeconds, const Presence& presence) = 0;
    // The hash of the game's state after the given turn of the room (counted from 1), once played.
    virtual std::optional<std::uint64_t> TurnHash(int turn) const = 0;
    // The state dump of the game as it stands, written beside the log when a player's copy differs.
    virtual std::string StateText() const = 0;
    // Whether the room's game plays seat 1 to 4 by a computer player now: the type its creator
    // gave that player in the menu, or FAIR for a player away.
    virtual bool ComputerPlays(int seat) const = 0;
};

}  // namespace quadrake
