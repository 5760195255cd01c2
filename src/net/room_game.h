#pragma once
// The referee of a room: the server's own copy of the room's game, played from the room's stream
// on a thread of its own. The game's loops block where they wait for input, as in every copy; a
// blocked thread costs no processor time, so one core holds as many rooms as their players' input
// keeps busy, and each call from the server hands the game its lines and waits until it blocks
// again, so that the game is never run by two threads at once.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/following_host.h"
#include "net/referee.h"
#include "net/room_copy.h"

namespace quadrake {

class RoomGame final : public Referee {
public:
    // Starts the room's game, its menu font from dataDir, and waits until it waits for the stream.
    RoomGame(const RoomStart& start, const std::filesystem::path& dataDir);
    // The room closes: the game plays to the end of its stream and its thread ends.
    ~RoomGame() override;

    int Lead() const override;
    // Takes the lines one by one, refusing the first that is no line of a player's hand or the
    // clock, or that comes where the lead passes, and every line after it. The server calls
    // OwnLines after it, which gives the mark of a point the lines brought the game to.
    TakenLines Play(const std::vector<std::string>& lines) override;
    // The server's mark where the game waits for the lead to pass, at the stream's end, which the
    // game has not passed, so that a replay of the log takes the lines after it after the point; a seat
    // whose player went or came back ("seat P away", "seat P here"), right after a mark, while the
    // server leads or while the lead's own player is gone; then too the waits of its clock since
    // it took the lead (or the lead's player went), in steps of 50 ms; "seat P fair" once an away
    // player's turn has waited 30 s on the game's clock.
    std::vector<std::string> OwnLines(double nowSeconds, const Presence& presence) override;
    std::optional<std::uint64_t> TurnHash(int turn) const override;
    std::string StateText() const override;
    bool ComputerPlays(int seat) const override;

    // Plays the stream of a room taken up again, as its log holds it, the server's own lines among
    // it; throws std::runtime_error for a line no stream holds or a stream the game cannot follow.
    void Resume(const std::vector<std::string>& stream);

    // Whether the room's game has ended (its menu's QUIT), and why when it broke down.
    bool Ended() const;
    std::string Failure() const;

private:
    class Stream;
    struct Anchor {
        double nowSeconds = 0;
        double endMs = 0;
    };

    // Hands the game a line and waits until it waits again.
    void Feed(const std::string& line);
    // The next seat line the players' presence asks for, if any, noted as told.
    std::optional<std::string> SeatChange(const Presence& presence);

    std::unique_ptr<Stream> stream_;
    Machine* machine_ = nullptr;
    Game* game_ = nullptr;
    FollowingHost* host_ = nullptr;
    std::optional<Anchor> anchor_;  // where the server's own lead began
    // Who plays each seat as the server's seat lines have told the stream, ahead of the game
    // until it takes them at its next poll.
    std::array<SeatPresence, 5> told_{};
    std::thread thread_;
};

// The referee of the room whose whole log so far is given (its first line the recording's): its
// game started as the log's first lines say and played up to the log's end. Throws
// std::runtime_error for a log that is no room's.
std::unique_ptr<RoomGame> RefereeOfLog(const std::vector<std::string>& log,
                                       const std::filesystem::path& dataDir);

}  // namespace quadrake
