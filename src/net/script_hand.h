#pragma once
// A player's hand played from a script, for a headless copy of a room's game in the tests: the
// script's actions take effect on a clock of its own that runs only while the copy's seat leads,
// so that the script holds the player's own moves one after the other, whatever the others did
// in between. Its lines only move the hand: none names a file, ends the game or speaks for the
// server. Once they are played, the player leaves: the copy ends once the hand's clock has run
// kLeaveAfterMs past the script's end, so that what he typed ahead takes effect and his last
// shot flies while he still leads.

#include <functional>

#include "machine/host.h"
#include "replay/script_player.h"

namespace quadrake {

// Throws ScriptError for a line of the script that is no move of the hand.
void CheckHand(const Script& script);

// How long on the hand's clock a player whose hand is played out stays.
inline constexpr double kLeaveAfterMs = 10000;

class ScriptHand final : public Host {
public:
    // leads: whether the copy's seat leads now (FollowingHost::Leads). Throws ScriptError for a
    // line that is no move of the hand (CheckHand).
    ScriptHand(Script script, const Screen& screen, InputState& input, std::function<bool()> leads);

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;

private:
    // Throws ProgramEnd{0} once the hand's clock has run kLeaveAfterMs past the script's end.
    void LeaveWhenDone() const;

    ScriptPlayer player_;
    std::function<bool()> leads_;
    double clockMs_ = 0;
};

}  // namespace quadrake
