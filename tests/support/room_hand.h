#pragma once
// A human player's hand for a network room whose seed the server draws, whatever the battle does,
// for the tests and benchmarks that play a room through a server.

#include <string>

namespace quadrake::testing {

// A shot with Space (which fires in a battle and does nothing on the results or in the menu) at
// each of his turns, each far apart on his hand's clock, which runs only while he leads, so that
// each falls in a turn of his own, more of them than a battle gives him. The creator starts the
// battle first and at the end takes the results (Enter) and ends the game in the menu (Esc).
inline std::string ShootingHand(bool creator) {
    std::string hand = creator ? "wait 200\nkey enter\n" : "";
    for (int shot = 0; shot < 10; ++shot) {
        hand += "wait 400\nmouse " + std::to_string(150 + 20 * shot) + " " + std::to_string(250 - 10 * shot) +
                "\nwait 300\nkey space\nwait 4000\n";
    }
    if (creator) hand += "key enter\nwait 1000\nkey esc\n";
    return hand;
}

}  // namespace quadrake::testing
