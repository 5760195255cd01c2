#pragma once
// The hands of two human players in a room of three with a SHARP player, as the rooms' tests play
// them: the creator's, then the second seat's.

namespace quadrake::testing {

// The creator: START, his shot (the SHARP player knocks him out before his next turn), OK on the
// results, QUIT. His hand's clock runs only while he leads, so each line follows the one before
// in his own turns.
const char* const kCreatorHand = R"(wait 200
key enter
wait 400
mouse 200 150
wait 300
key enter
wait 2000
key enter
wait 1000
key esc
)";

// The second player: a shot in each of his turns.
const char* const kSecondHand = R"(wait 300
mouse 420 160
wait 300
key +
key enter
wait 500
mouse 400 100
wait 300
key enter
wait 500
key enter
)";

}  // namespace quadrake::testing
