/*
 * Forwards cues to the host's services, and drops them while the game's sound is off.
 */
#include "state/sound_cues.h"

namespace quadrake {

void CueSound(Game& game, SoundEffect effect, float height) {
    if (game.sound) game.services.PlaySound({effect, height});
}

void CueLaunch(Game& game, int weapon) {
    if (game.sound) game.services.PlaySound({SoundEffect::Launch, 0, weapon});
}

void CueBlast(Game& game, int weapon, bool hit) {
    // The 0 fills the height's place, so that weapon lands in the field after it.
    if (game.sound) game.services.PlaySound({hit ? SoundEffect::Hit : SoundEffect::Miss, 0, weapon});
}

}  // namespace quadrake
