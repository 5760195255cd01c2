#pragma once
// Which lines a room's stream may hold: the player's hand (mouse, press, release, click, key), the
// game's clock (wait) and the server's own (lead, seat). Lines that name a file or end the game
// (screenshot, state, quit) and settings are never taken from the network.

#include <string>

namespace quadrake {

// Why a line is no line of the stream ("" when it is one), a line of the script language read
// alone; serverLines: whether the server's own kinds (lead, seat) may be in it.
std::string StreamLineFault(const std::string& line, bool serverLines);

}  // namespace quadrake
