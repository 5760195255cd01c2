#pragma once
// A player's hand played from a script, for a headless copy of a room's game in the tests: the
// script's actions take effect on a clock of its own that runs only while the copy's seat leads,
// so that the script holds the player's own moves one after the other, whatever the others did
// in between. Its lines only move the hand: none names a file, ends the game or speaks for the
// server.

#include <functional>

#include "machine/host.h"
#include "replay/script_player.h"

namespace quadrake {

class ScriptHand final : public Host {
public:
    // leads: whether the copy's seat leads now (FollowingHost::Leads). Throws ScriptError for a
    // line that is no move of the hand.
    ScriptHand(Script script, const Screen& screen, InputState& input, std::function<bool()> leads);

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;

private:
    ScriptPlayer player_;
    std::function<bool()> leads_;
    double clockMs_ = 0;
};

}  // namespace quadrake
