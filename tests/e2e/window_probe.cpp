// A small program that drives the window as the game does and reports what the game would read,
// one line each on standard output, for the window test:
//   "ready MODE" when it starts waiting and after each mode change,
//   "click MODE X Y" for each left click: the driver position MouseRead gives,
//   "moved MODE X Y" after a middle click: it has moved the mouse itself to (X, Y),
//   "key C1 C2 ..." for each key: the character codes of the key text,
//   "waiting" after the key "w": it then waits an hour in one timed delay,
//   "end STATUS" when the window is closed.
// A right click switches between the menu mode (cursor shown) and the battle mode (cursor hidden).

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "machine/input.h"
#include "machine/screen.h"
#include "machine/services.h"
#include "window/window_host.h"

namespace quadrake {
namespace {

// Where a middle click puts the mouse: odd driver units, which a menu-mode pixel cannot give.
MousePosition MovedMousePosition(int mode) {
    return mode == kMenuMode ? MousePosition{.x = 301, .y = 123} : MousePosition{.x = 457, .y = 321};
}

void EnterMode(Screen& screen, Input& input, int mode) {
    screen.SetScreenMode(mode);
    screen.DrawBox(0, 0, screen.Width() - 1, screen.Height() - 1, 15);
    screen.DrawLine(0, 0, screen.Width() - 1, screen.Height() - 1, 14);
    if (mode == kMenuMode) {
        input.MouseShow();
    } else {
        input.MouseHide();
    }
    std::cout << "ready " << mode << std::endl;
}

int Run() {
    Screen screen;
    InputState state;
    WindowHost host(screen, state, WindowOptions{}, std::nullopt);
    Input input(state, screen, host);
    try {
        EnterMode(screen, input, kMenuMode);
        int held = 0;
        for (;;) {
            const int buttons = input.MouseButtons();
            const int pressed = buttons & ~held;
            held = buttons;
            if ((pressed & kLeftButton) != 0) {
                const MousePosition position = input.MouseRead();
                std::cout << "click " << screen.Mode() << ' ' << position.x << ' ' << position.y << std::endl;
            }
            if ((pressed & kMiddleButton) != 0) {
                const MousePosition position = MovedMousePosition(screen.Mode());
                input.MouseMove(position.y, position.x);
                std::cout << "moved " << screen.Mode() << ' ' << position.x << ' ' << position.y << std::endl;
            }
            if ((pressed & kRightButton) != 0) {
                EnterMode(screen, input, screen.Mode() == kMenuMode ? kBattleMode : kMenuMode);
            }
            const std::string key = input.PollKey();
            if (!key.empty()) {
                std::cout << "key";
                for (const char c : key) {
                    std::cout << ' ' << static_cast<int>(static_cast<unsigned char>(c));
                }
                std::cout << std::endl;
                if (key == "w") {
                    std::cout << "waiting" << std::endl;
                    host.Delay(3600);
                }
            }
        }
    } catch (const ProgramEnd& end) {
        std::cout << "end " << end.status << std::endl;
        return end.status;
    }
}

}  // namespace
}  // namespace quadrake

int main() {
    try {
        return quadrake::Run();
    } catch (const std::runtime_error& error) {  // no display, or no window on it
        std::cerr << "window_probe: " << error.what() << '\n';
        return 1;
    }
}
