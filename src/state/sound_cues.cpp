#include "state/sound_cues.h"

namespace quadrake {

void CueSound(Game& game, SoundEffect effect, float height) {
    if (game.sound) game.services.PlaySound({effect, height});
}

}  // namespace quadrake
