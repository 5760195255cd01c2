#include "game_script.h"

namespace quadrake::bench {

std::string ShortestGameScript() {
    std::string script =
        "wait 100\n"
        "click 130 146\n"  // START: pixel (65, 146) of the menu
        "wait 300\n";
    // From 15 down to 0 in steps of 0.1, one key a pass of the turn.
    for (int i = 0; i < 150; ++i) script += "key -\nwait 3\n";
    script +=
        "click 320 200\n"  // fires straight into the ground under the shooter
        "wait 100\n";      // the results screen, until the script ends
    return script;
}

}  // namespace quadrake::bench
