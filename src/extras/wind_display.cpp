#include "extras/wind_display.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "machine/elementary_functions.h"
#include "machine/number_format.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

// The right-hand block of 25 columns, as wide as the aiming read-outs.
constexpr int kWindColumn = 56;
constexpr int kWindField = 15;

// The vane stands on the ground plane off the grid's back left corner, where the view is empty.
constexpr float kVaneX = -22;
constexpr float kVaneY = 28;
constexpr float kPoleHeight = 2.5f;
constexpr float kAxisLength = 1.2f;
// Arrow length per unit of wind strength; the strongest wind, 1.41, gives 3.5 units.
constexpr float kArrowPerStrength = 2.5f;
constexpr float kPoleColour = 7;
constexpr float kAxisColour = 8;
constexpr float kArrowColour = 15;

// A label of 9 characters and the value, the row filled to column 80.
void WindRow(Screen& screen, int row, std::string_view label, const std::string& value) {
    screen.SetTextCursor(row, kWindColumn);
    screen.PrintText(label, false);
    const std::string tail(
        static_cast<std::size_t>(std::max(0, kWindField + 1 - static_cast<int>(value.size()))), ' ');
    screen.PrintText(value + tail, true);
}

}  // namespace

WindReading ReadWind(const Game& game) {
    const double wx = double{game.round.windSignX} * game.round.windMagX;
    const double wy = double{game.round.windSignY} * game.round.windMagY;
    WindReading reading;
    reading.strength = static_cast<float>(std::round(Hypot(wx, wy) * 100) / 100);
    if (reading.strength > 0) {
        double degrees = std::round(Atan2(wy, wx) * 180 / kPi);
        if (degrees < 0) degrees += 360;
        reading.towards = static_cast<float>(degrees == 360 ? 0 : degrees);
    }
    return reading;
}

void ShowWind(Game& game) {
    const WindReading wind = ReadWind(game);
    WindRow(game.screen, 1, "Wind     ", FormatNumber(wind.strength));
    WindRow(game.screen, 2, "Towards  ", wind.strength > 0 ? FormatNumber(wind.towards) : std::string());
}

void DrawWindVane(Game& game) {
    const float top = kPoleHeight;
    DrawLine3D(game, kVaneX - kAxisLength, kVaneY, 0, kVaneX + kAxisLength, kVaneY, 0, kAxisColour);
    DrawLine3D(game, kVaneX, kVaneY - kAxisLength, 0, kVaneX, kVaneY + kAxisLength, 0, kAxisColour);
    DrawLine3D(game, kVaneX, kVaneY, 0, kVaneX, kVaneY, top, kPoleColour);
    const WindReading wind = ReadWind(game);
    if (wind.strength == 0) return;
    // The arrow is centred on the pole's top; its head is two strokes back from the tip.
    const float half = wind.strength * kArrowPerStrength / 2;
    const float c = CosDeg(wind.towards);
    const float s = SinDeg(wind.towards);
    const float tipX = kVaneX + c * half;
    const float tipY = kVaneY + s * half;
    DrawLine3D(game, kVaneX - c * half, kVaneY - s * half, top, tipX, tipY, top, kArrowColour);
    for (const float side : {150.0f, 210.0f}) {
        const float headX = tipX + CosDeg(wind.towards + side) * 0.6f;
        const float headY = tipY + SinDeg(wind.towards + side) * 0.6f;
        DrawLine3D(game, tipX, tipY, top, headX, headY, top, kArrowColour);
    }
}

}  // namespace quadrake
