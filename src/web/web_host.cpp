#include "web/web_host.h"

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <utility>

#include "machine/palette.h"
#include "window/window_layout.h"

namespace quadrake {

namespace {

// A poll that finds nothing new lets the browser run until the next event comes, or this long at
// most. The wait ends at once when an event comes, so its length only bounds how often a waiting
// game wakes for nothing, each time at a cost to the tab (with the window's 10 ms the menu took 4%
// of a core, with 100 ms about 1%).
constexpr double kIdleWaitMs = 100;
// A pause shorter than this is not waited for on its own: the browser's timers cannot wait less
// (a wait of 0 costs about 4.5 ms). The running deadline carries it into the next pause.
constexpr double kShortestWaitMs = 1;
// A running deadline further behind than this belongs to an earlier burst of pauses.
constexpr double kStaleDeadlineMs = 100;
// The PC's keyboard buffer holds 15 keys; keys typed while it is full are lost.
constexpr std::size_t kKeyBufferSize = 15;
constexpr const char* kTitle = "QUADRAKE";

// What the page queues for the host, one event a record: its kind, then its numbers.
enum EventKind { kNoEvent = 0, kPointer = 1, kPress = 2, kRelease = 3, kKey = 4 };

// The page's own JavaScript below is laid out as JavaScript, not by clang-format.
// The page's events: the pointer over the canvas (with the canvas's size on the page, both in
// whole CSS pixels), its buttons (the DOM's bits 1 left, 2 right, 4 middle are the driver's),
// and keys as the PC's keyboard gives them (one character code, or 0 and a scan code, and for an
// arrow held with Shift the shift flag 1; -1 where there is none). The page
// keeps its own keys (F11, F12) and the browser's (with Ctrl, Alt or Meta).
// clang-format off
EM_JS(void, JsListen, (), {
    const canvas = Module.canvas;
    const events = Module.quadrakeEvents = [];
    const wake = () => { if (Module.quadrakeWake) Module.quadrakeWake(); };
    let buttons = 0;
    const pointer = (e) => {
        const r = canvas.getBoundingClientRect();
        events.push([1, Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top),
                     Math.round(r.width), Math.round(r.height)]);
        for (const bit of [1, 2, 4]) {
            if ((e.buttons & bit) !== (buttons & bit)) events.push([(e.buttons & bit) ? 2 : 3, bit]);
        }
        buttons = e.buttons;
        wake();
    };
    canvas.addEventListener("pointerdown", (e) => {
        // A drag that leaves the canvas still arrives here.
        canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
        pointer(e);
    });
    canvas.addEventListener("pointermove", pointer);
    canvas.addEventListener("pointerup", pointer);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    // The page lost the focus: the buttons it held are let go, or they would stay down.
    window.addEventListener("blur", () => {
        for (const bit of [1, 2, 4]) if (buttons & bit) events.push([3, bit]);
        buttons = 0;
        wake();
    });
    const scanCodes = {
        ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d, Home: 0x47, End: 0x4f,
        PageUp: 0x49, PageDown: 0x51, Insert: 0x52, Delete: 0x53, F1: 0x3b, F2: 0x3c, F3: 0x3d,
        F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    };
    const characters = { Escape: 27, Enter: 13, Tab: 9, Backspace: 8 };
    window.addEventListener("keydown", (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey) return;
        const code = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
        let key;
        if (code >= 32 && code <= 126) {
            key = [4, code, -1, -1];
        } else if (e.key in characters) {
            key = [4, characters[e.key], -1, -1];
        } else if (e.key in scanCodes) {
            // An arrow held with Shift carries the shift flag.
            const shifted = e.shiftKey && e.key.startsWith("Arrow");
            key = [4, 0, scanCodes[e.key], shifted ? 1 : -1];
        } else {
            return;
        }
        e.preventDefault();
        events.push(key);
        wake();
    });
});

// The oldest queued event's kind, its numbers into fields; kNoEvent when none is queued.
EM_JS(int, JsNextEvent, (int* fields), {
    const event = Module.quadrakeEvents.shift();
    if (!event) return 0;
    for (let i = 1; i < event.length; ++i) HEAP32[(fields >> 2) + i - 1] = event[i];
    return event[0];
});

// Lets the browser run for ms milliseconds, or until the next event when wakeOnInput.
EM_ASYNC_JS(void, JsWait, (double ms, int wakeOnInput), {
    await new Promise((resolve) => {
        const done = () => {
            Module.quadrakeWake = null;
            clearTimeout(timer);
            resolve();
        };
        const timer = setTimeout(done, ms);
        if (wakeOnInput) Module.quadrakeWake = done;
    });
});

// Puts RGBA pixels on the canvas at its own size; a fresh view each time, as memory may grow.
EM_JS(void, JsPresent, (const void* pixels, int width, int height), {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const view = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext("2d").putImageData(new ImageData(view, width, height), 0, 0);
    // For whoever measures how soon the page shows the game (performance.getEntriesByName).
    if (!Module.quadrakeShown) {
        Module.quadrakeShown = true;
        performance.mark("quadrake first frame");
    }
});

EM_JS(void, JsShowCursor, (int shown), { Module.canvas.style.cursor = shown ? "" : "none"; });

EM_JS(void, JsSetTitle, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(double, JsSecondsSinceMidnight, (), {
    const now = new Date();
    return (now.getTime() - new Date(now).setHours(0, 0, 0, 0)) / 1000;
});

EM_JS(void, JsProgramEnded, (int status), {
    if (Module.quadrakeEnded) Module.quadrakeEnded(status);
});
// clang-format on

// An RGBA word as the canvas reads it from memory: red in the lowest byte, alpha in the highest.
std::uint32_t CanvasWord(const VgaColour& colour) {
    return 0xff000000u | std::uint32_t{DacTo8Bit(colour.b)} << 16 | std::uint32_t{DacTo8Bit(colour.g)} << 8 |
           DacTo8Bit(colour.r);
}

}  // namespace

WebHost::WebHost(const Screen& screen, InputState& input) : screen_(screen), input_(input) {
    JsListen();
    cursorShown_ = !input_.cursorShown;  // makes ApplyCursor set the canvas's cursor
    ApplyCursor();
    JsSetTitle(kTitle);
}

// A poll that finds nothing new shows the screen if it changed and lets the browser run until
// an event comes (at most kIdleWaitMs); what came is taken in at once, and this poll's caller
// sees it. A poll right after one that waited does not wait, so a loop that is busy drawing
// gives the browser a turn only every other poll. Nor does a poll after a pause, where the
// browser had its turn: a computer player's turn looks at the keyboard between its pauses, which
// keep their length.
void WebHost::Poll() {
    const bool anything = PumpEvents() || inputUnseen_;
    inputUnseen_ = false;
    const bool paused = pausedSincePoll_;
    pausedSincePoll_ = false;
    ApplyCursor();
    if (anything || paused) return;
    PresentIfChanged();
    JsWait(kIdleWaitMs, 1);
    inputUnseen_ = PumpEvents();
}

void WebHost::Delay(double seconds) {
    pausedSincePoll_ = true;
    double now = emscripten_get_now();
    if (deadlineMs_ < now - kStaleDeadlineMs) deadlineMs_ = now;
    deadlineMs_ += seconds * 1000;
    for (;;) {
        PumpEvents();
        // A press made and let go during the pause is no press for a later turn; a button still
        // held when the game reads the buttons again counts as held.
        input_.buttonsLatched &= input_.buttonsDown;
        now = emscripten_get_now();
        if (deadlineMs_ - now < kShortestWaitMs) return;
        PresentIfChanged();
        JsWait(deadlineMs_ - now, 0);
    }
}

double WebHost::ClockSeconds() { return JsSecondsSinceMidnight(); }

void WebHost::SetStatus(const std::string& status) {
    JsSetTitle((std::string(kTitle) + " - " + status).c_str());
}

bool WebHost::PumpEvents() {
    bool anything = false;
    int fields[4] = {};
    for (int kind = JsNextEvent(fields); kind != kNoEvent; kind = JsNextEvent(fields)) {
        anything = true;
        switch (kind) {
        case kPointer: PointerAt(fields[0], fields[1], fields[2], fields[3]); break;
        case kPress: input_.PressButton(fields[0]); break;
        case kRelease: input_.ReleaseButton(fields[0]); break;
        case kKey:
            if (input_.keys.size() < kKeyBufferSize) {
                std::string key(1, static_cast<char>(fields[0]));
                if (fields[1] >= 0) key += static_cast<char>(fields[1]);
                if (fields[2] >= 0) key += static_cast<char>(fields[2]);
                input_.keys.push_back(std::move(key));
            }
            break;
        default: break;
        }
    }
    return anything;
}

// The canvas is the picture: its pixel under the pointer as the window finds it, in driver units.
void WebHost::PointerAt(int x, int y, int canvasWidth, int canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) return;
    const int mode = screen_.Mode();
    const PixelSize size{screen_.Width(), screen_.Height()};
    const PixelPoint pixel = WindowToScreenPixel({0, 0, canvasWidth, canvasHeight}, size, {x, y});
    // Over the pixel the game's mouse is already on, the game keeps its own position (which in the
    // menu mode may be an odd unit between two pixels).
    if (pixel == DriverToPixel(input_.mouse, mode)) return;
    const MousePosition position = PixelToDriver(pixel, mode);
    input_.MoveMouse(position.y, position.x, mode);
}

void WebHost::PresentIfChanged() {
    if (shownOnce_ && screen_.Revision() == shownRevision_ && screen_.Mode() == paletteMode_) return;
    if (screen_.Mode() != paletteMode_) {
        palette_.fill(0xff000000u);
        const auto colours = screen_.Palette();
        for (std::size_t i = 0; i < colours.size() && i < palette_.size(); ++i)
            palette_[i] = CanvasWord(colours[i]);
        paletteMode_ = screen_.Mode();
    }
    const auto pixels = screen_.Pixels();
    rgba_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) rgba_[i] = palette_[pixels[i]];
    JsPresent(rgba_.data(), screen_.Width(), screen_.Height());
    shownRevision_ = screen_.Revision();
    shownOnce_ = true;
}

void ShowProgramEnd(int status) { JsProgramEnded(status); }

void WebHost::ApplyCursor() {
    if (input_.cursorShown == cursorShown_) return;
    cursorShown_ = input_.cursorShown;
    JsShowCursor(cursorShown_ ? 1 : 0);
}

}  // namespace quadrake
