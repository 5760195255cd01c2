#pragma once
// Where a copy of a room's game gets the room's stream and where it sends its own: the server's
// connection for a player's copy, the server itself for its referee, memory in the tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/online.h"

namespace quadrake {

class RoomStream {
public:
    // Lines: the stream's next lines. CatchUp: lines the stream held before this copy came to it
    // (the log on joining), which it plays as fast as it can, without frames, sounds or hashes.
    // Again: the whole stream again from its start, this copy's game having come apart from the
    // room's: the game starts again from the room's start and plays them as a catch-up.
    // Nothing: none came in the time given. Closed: the room has closed and no more will come.
    enum class Came { Lines, CatchUp, Again, Nothing, Closed };

    RoomStream() = default;
    RoomStream(const RoomStream&) = delete;
    RoomStream& operator=(const RoomStream&) = delete;
    virtual ~RoomStream() = default;

    // The stream's next lines, appended to lines (for Again, lines holds the whole stream alone),
    // waiting for them at most patienceSeconds.
    virtual Came Await(std::vector<std::string>& lines, double patienceSeconds) = 0;
    // Lines of this copy's own lead, already in its stream; false once the room has closed.
    virtual bool Send(const std::vector<std::string>& lines) = 0;
    // The hash of the game's state after the given turn (net/state_hash.h), and the state dump's
    // compact text it was taken of.
    virtual void Hashed(int turn, std::uint64_t hash, std::string_view state) = 0;
    // Where the stream tells who sits in the room's seats and how many watch, as the server says
    // beside the stream: the board of the copy's ONLINE page, which is only drawn. A stream without
    // such word (the referee's) leaves it as it is.
    virtual void ShowSeatsOn(RoomBoard& /*board*/) {}
};

}  // namespace quadrake
