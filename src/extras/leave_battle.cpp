#include "extras/leave_battle.h"

#include <array>
#include <string>
#include <string_view>

#include "machine/key_names.h"

namespace quadrake {

namespace {

constexpr std::string_view kQuestion = "LEAVE THE BATTLE? Y/N";
// The question in text row 15 from column 30, centred on the 80 columns; the box around it, in
// pixels, leaves a cell's width and half a cell's height free on each side.
constexpr int kRow = 15;
constexpr int kColumn = 30;
constexpr float kLeft = 220;
constexpr float kTop = 214;
constexpr float kRight = 411;
constexpr float kBottom = 249;
constexpr int kFrameColour = 7;
constexpr int kInnerFrameColour = 8;
constexpr int kBoxColour = 0;

void PixelWindow(Screen& screen) { screen.SetWorldWindow(0, 0, 639, 479, true); }

void BattleWindow(Game& game) {
    const ViewWindow& view = game.viewWindow;
    game.screen.SetWorldWindow(view.left, view.bottom, view.right, view.top, false);
}

}  // namespace

bool AskLeaveBattle(Game& game) {
    Screen& screen = game.screen;
    std::array<std::uint16_t, kMarkerBlockWords> behind{};
    PixelWindow(screen);
    screen.SaveBlock(kLeft, kTop, kRight, kBottom, behind);
    screen.FillBox(kLeft, kTop, kRight, kBottom, kBoxColour);
    screen.DrawBox(kLeft, kTop, kRight, kBottom, kFrameColour);
    screen.DrawBox(kLeft + 2, kTop + 2, kRight - 2, kBottom - 2, kInnerFrameColour);
    screen.SetTextCursor(kRow, kColumn);
    screen.PrintText(kQuestion, false);
    BattleWindow(game);

    for (;;) {
        const std::string key = game.input.PollKey();
        if (key == "y" || key == "Y") {
            game.extras.leavingBattle = true;
            return true;
        }
        if (key == "n" || key == "N" || key == KeyTextOf("esc")) break;
    }
    PixelWindow(screen);
    screen.RestoreBlock(kLeft, kTop, behind);
    BattleWindow(game);
    return false;
}

}  // namespace quadrake
