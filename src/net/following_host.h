#pragma once
// The host of a copy of a room's game: it plays the room's stream as it grows, each action at its
// time on the game's clock as the headless mode plays a script, and never runs past the stream's
// end: a poll or a pause that would pass it waits for more. While the copy's own seat leads, what
// its player's hand does is written into the stream at the poll that first sees it (the copy
// plays it from there like every other copy) and sent in batches; otherwise the hand reaches
// nothing. Where the lead may pass, the copy waits for the server's mark. What the stream held
// before the copy came to it is played as a catch-up: as fast as it goes, the hand seeing
// nothing of it (no frames, no sounds) and leading nothing, no hash sent, until the copy has
// played it all and waits for the stream.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "net/room_stream.h"
#include "replay/script.h"
#include "state/game.h"

namespace quadrake {

// The stream breaks its own rules, or this copy's game has come apart from it: the copy cannot
// follow it further.
class StreamFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown through the game when the stream starts again from its start (a repair): the game is
// made again from the room's start (FollowingHost::StartAgain) and played anew.
struct GameStartsAgain {};

class FollowingHost final : public Host {
public:
    // seat: the room's seat this copy plays (1 to 4), or 0 for a copy that never leads (a
    // spectator's, the server's own). hand: the window or the browser's canvas, whose frames it
    // keeps presenting and whose input it takes while the seat leads; none without one. Sets
    // game.extras.room.leadPasses to itself.
    FollowingHost(Game& game, InputState& input, const Screen& screen, int seat, RoomStream& stream,
                  std::unique_ptr<Host> hand);
    ~FollowingHost() override;
    FollowingHost(const FollowingHost&) = delete;
    FollowingHost& operator=(const FollowingHost&) = delete;

    void Poll() override;
    void Delay(double seconds) override;
    // Noon plus the game's clock, as the headless mode counts it.
    double ClockSeconds() override;
    void MouseMoved() override;
    void SetStatus(const std::string& status) override;
    void PlaySound(const SoundCue& cue) override;

    // After the game's end: the lines its own lead wrote last are sent, for the other copies to
    // end where it did.
    void Finish() { Flush(); }
    // After GameStartsAgain: follows the stream given again, as a catch-up, with the game made
    // again from the room's start, keeping the hand and what it holds. Sets
    // game.extras.room.leadPasses to itself.
    void StartAgain(Game& game);

    // Whether what the hand does now goes into the stream: the copy's seat leads, past its mark,
    // caught up.
    bool Leads() const;
    double NowMs() const { return nowMs_; }
    // The end of the stream's waits so far.
    double EndMs() const { return reader_.Read().endMs; }
    // Whether the game waits where the lead may pass, and for whom it passes there.
    bool AtLeadPoint() const { return atPoint_; }
    int PointLead() const { return pointLead_; }

private:
    // Reads a line of the stream; throws StreamFault or ScriptError for a line it may not hold.
    void Append(const std::string& line);
    // Runs f with the hand's input in the game's input state, where the hand's host writes it.
    template <typename F>
    void WithHand(F f);
    // Waits until the stream reaches the time given: past it for a poll, up to it for a pause.
    void AwaitStream(double timeMs, bool poll);
    void Fetch();
    // Takes what the stream gave: its lines read, a catch-up noted, the game started again.
    void Take(RoomStream::Came came, std::vector<std::string>& lines);
    // Makes the actions up to the time given take effect (at it too for a poll), stopping at a mark.
    void RunUntil(double timeMs, bool poll);
    // The hand's input since the last look, as the stream's lines, at the poll at nowMs_.
    void WriteHand();
    void WriteOwn(const std::string& line);
    void Flush();
    // Sends the lead's batch and hears whatever the stream has, the repair among it.
    void FlushLead();
    // The lead may pass here: the batch sent, the turn's hash sent, the server's mark taken.
    void AtPoint(int lead);

    Game* game_;
    InputState& input_;
    const Screen& screen_;
    int seat_;
    RoomStream& stream_;
    std::unique_ptr<Host> hand_;
    InputState handInput_;  // the hand's input, kept apart from the game's

    ScriptReader reader_{"stream"};
    std::size_t next_ = 0;  // the next action of the stream to take effect
    bool closed_ = false;
    double nowMs_ = 0;
    bool atPoint_ = false;
    int pointLead_ = 0;
    int hashedTurns_ = 0;
    std::vector<std::string> batch_;
    double batchStartMs_ = 0;
    // Until the copy first waits for the stream it cannot tell whether what it holds is long past.
    bool catchingUp_ = true;
    std::vector<std::string> again_;  // the stream given again, until the game starts again
};

}  // namespace quadrake
