#include "view3d/markers.h"

#include <array>
#include <cstddef>

#include "state/weapons.h"
#include "view3d/projection.h"
#include "view3d/world_dot.h"

namespace quadrake {

namespace {

constexpr float kMarkerHalfWidth = 0.2f;
constexpr float kMarkerHeight = 0.2f;
constexpr float kMarkerDotStep = 0.04f;
constexpr float kMarkerColour = 15;

constexpr int kDomeSteps = 19;  // 0 to 180 degrees in steps of 10

// The cosine and sine of each of the dome's angles, as CosDeg and SinDeg give them, worked out
// once: every scene draws the domes again, and the game's own sines are slow to work out.
struct DomeAngles {
    std::array<float, kDomeSteps> cos{};
    std::array<float, kDomeSteps> sin{};
};

const DomeAngles& TheDomeAngles() {
    static const DomeAngles angles = [] {
        DomeAngles made;
        for (std::size_t i = 0; i < kDomeSteps; ++i) {
            made.cos[i] = CosDeg(static_cast<float>(i * 10));
            made.sin[i] = SinDeg(static_cast<float>(i * 10));
        }
        return made;
    }();
    return angles;
}

// 19 x 19 dots on a hemisphere around the player as wide as the missile's reach; each in the
// colour that colourOf gives for its direction around the vertical, 0 to 180 degrees.
template <typename ColourOf>
void DomeDots(Game& game, int player, ColourOf colourOf) {
    const float x = game.players.posX[player];
    const float y = game.players.posY[player];
    const float z = game.players.posZ[player];
    const DomeAngles& angles = TheDomeAngles();
    for (std::size_t a = 0; a < kDomeSteps; ++a) {
        for (std::size_t b = 0; b < kDomeSteps; ++b) {
            const float dx = angles.cos[a] * angles.cos[b] * kMissile.reach;
            const float dy = angles.cos[a] * angles.sin[b] * kMissile.reach;
            const float dz = angles.sin[a] * kMissile.reach;
            DrawWorldDot(game, x + dx, y + dy, z + dz, colourOf(static_cast<int>(b * 10)), DotStyle::Pixel);
        }
    }
}

}  // namespace

void SaveMarkerBlocks(Game& game) {
    // Taken before any marker is drawn, so that each block holds the bare terrain around its player.
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p) {
        const float x = game.players.posX[p];
        const float y = game.players.posY[p];
        const float z = game.players.posZ[p];
        const float x1 = ProjectCoord(x - 2, y - 2, z - 0.5f, ScreenAxis::X);
        const float y1 = ProjectCoord(x - 2, y - 2, z - 0.5f, ScreenAxis::Y);
        const float x2 = ProjectCoord(x + 2, y + 2, z + 4, ScreenAxis::X);
        const float y2 = ProjectCoord(x + 2, y + 2, z + 4, ScreenAxis::Y);
        game.screen.SaveBlock(x1, y1, x2, y2, game.markerBlocks[static_cast<std::size_t>(p)]);
    }
}

void TakeMarkerOff(Game& game, int player) {
    const auto p = static_cast<std::size_t>(player);
    const float x = game.players.posX[p];
    const float y = game.players.posY[p];
    const float z = game.players.posZ[p];
    const ScreenPoint corner = ProjectPoint(x - 2, y - 2, z - 0.5f);
    game.screen.RestoreBlock(corner.x, corner.y, game.markerBlocks[p]);
}

void DrawMarkers(Game& game) {
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p) {
        if (game.players.state[p] != KnockedOut) DrawMarker(game, p, kMarkerColour);
    }
}

void DrawMarker(Game& game, int player, float colour) {
    // A solid block of dots standing on the player's node. The counters are single-precision
    // reals that add 0.04 a pass, as the game counts, so a block is 10 or 11 dots wide and deep and
    // 5 or 6 high, depending on where it stands.
    const float x = game.players.posX[player];
    const float y = game.players.posY[player];
    const float h = game.heightMap(ToInt(x), ToInt(y));
    const float xEnd = x + kMarkerHalfWidth;
    for (float dotX = x - kMarkerHalfWidth; dotX <= xEnd; dotX += kMarkerDotStep) {
        const float yEnd = y + kMarkerHalfWidth;
        for (float dotY = y - kMarkerHalfWidth; dotY <= yEnd; dotY += kMarkerDotStep) {
            const float zEnd = h + kMarkerHeight;
            for (float dotZ = h; dotZ <= zEnd; dotZ += kMarkerDotStep)
                DrawWorldDot(game, dotX, dotY, dotZ, colour, DotStyle::Pixel);
        }
    }
}

void DrawDome(Game& game, int player) {
    // Coloured by the direction around the vertical: red towards +x and -x, brown across, yellow
    // between.
    DomeDots(game, player, [](int around) {
        int colour = 14;
        if (around < 30 || around > 150) colour &= 5;
        if (around > 60 && around < 120) colour &= 6;
        return static_cast<float>(colour);
    });
}

void DrawDomeInColour(Game& game, int player, float colour) {
    DomeDots(game, player, [colour](int) { return colour; });
}

}  // namespace quadrake
