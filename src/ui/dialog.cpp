#include "ui/dialog.h"

#include <algorithm>
#include <string>

#include "ui/panels.h"

namespace quadrake {

namespace {

constexpr int kLastTabId = 6;

bool IsEscape(const std::string& key) { return key == "\x1b"; }
bool IsTKey(const std::string& key) { return key == "T" || key == "t"; }
bool IsEnter(const std::string& key) { return key == "\r"; }

// The pressed look of a button; plain hit areas show none. The cursor is hidden while drawing.
void DrawPressedLook(Game& game, int id, bool sunken) {
    game.input.MouseHide();
    const auto i = static_cast<std::size_t>(id);
    const ButtonTable& b = game.buttons;
    if (id > 0 && b.plain[i] == 0) {
        if (sunken) {
            SunkenFrame(game, b.x1[i], b.y1[i], b.x2[i], b.y2[i]);
        } else {
            RaisedFrame(game, b.x1[i], b.y1[i], b.x2[i], b.y2[i]);
        }
    }
    game.input.MouseShow();
}

}  // namespace

int HitTestButtons(const Game& game, int y, int x) {
    const int count = std::min<int>(game.ButtonCount, kMaxButtonId);
    const ButtonTable& b = game.buttons;
    int result = 0;
    for (int id = 1; id <= count; ++id) {
        const auto i = static_cast<std::size_t>(id);
        if (b.x1[i] <= x && x <= b.x2[i] && b.y1[i] <= y && y <= b.y2[i]) result = id;
    }
    return result;
}

namespace {

// Whether the mouse is still over the pressed rectangle, taken as at the release.
bool StillOver(Game& game, int pressed) {
    const MousePosition mouse = game.input.MouseRead();
    return pressed != 0 &&
           HitTestButtons(game, mouse.y, ToInt(static_cast<float>(mouse.x) * 0.5f)) == pressed;
}

}  // namespace

float RunDialog(Game& game, DialogMode mode, HeldButton held, int enterId, TypedKey typed) {
    Input& input = game.input;
    for (;;) {
        if ((input.MouseButtons() & kLeftButton) == 0) {
            if (held != nullptr) held(game, 0);  // no button is held
            const std::string key = input.PollKey();
            if (!key.empty() && typed != nullptr && typed(game, key)) continue;
            if (IsEscape(key)) return EscapeResult;
            if (IsTKey(key)) return TKeyResult;
            if (enterId != 0 && IsEnter(key)) return static_cast<float>(enterId);
            continue;
        }
        // The menu screen has two mouse units per pixel; press and release points are
        // converted slightly differently, as the game has always done.
        const MousePosition press = input.MouseRead();
        const int pressed = HitTestButtons(game, press.y + 1, ToInt(static_cast<float>(press.x) * 0.5f + 1));
        const bool tab = pressed <= kLastTabId || game.buttons.tab.test(static_cast<std::size_t>(pressed));
        if (mode == DialogMode::MenuTabs && tab) {
            // Over no rectangle the button is still down: read the mouse again at once, so
            // that moving onto a tab while holding the button selects it.
            if (pressed != 0) return static_cast<float>(pressed);
            continue;
        }

        DrawPressedLook(game, pressed, true);
        while (input.MouseButtons() != 0) {
            // The button keeps its sunken look when Esc ends the wait.
            if (IsEscape(input.PollKey())) return EscapeResult;
            // A button held down may be chosen again and again (a repeating step arrow).
            if (held != nullptr && StillOver(game, pressed) && held(game, pressed))
                return static_cast<float>(pressed);
        }
        const MousePosition release = input.MouseRead();
        const int released = HitTestButtons(game, release.y, ToInt(static_cast<float>(release.x) * 0.5f));
        DrawPressedLook(game, pressed, false);
        const bool chosenWhileHeld = held != nullptr && held(game, 0);  // a hold that repeated
        if (released == pressed && released != 0 && !chosenWhileHeld) return static_cast<float>(released);
    }
}

}  // namespace quadrake
