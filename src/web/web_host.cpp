#include "web/web_host.h"

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <utility>

#include "machine/key_names.h"
#include "sound/effects.h"

namespace quadrake {

namespace {

// A poll that finds nothing new while the game may still be busy (input came at the poll
// before, the screen changed since, or a mouse button is held, which may repeat a step arrow)
// wakes after this long even without an event; a poll of an idle game waits for the next event.
constexpr double kBusyWaitMs = 1000.0 / 60;
// A pause shorter than this is not waited for on its own: the browser's timers cannot wait less
// (a wait of 0 costs about 4.5 ms). The running deadline carries it into the next pause.
constexpr double kShortestWaitMs = 1;
// A running deadline further behind than this belongs to an earlier burst of pauses.
constexpr double kStaleDeadlineMs = 100;
// The PC's keyboard buffer holds 15 keys; keys typed while it is full are lost.
constexpr std::size_t kKeyBufferSize = 15;
// Samples the page asks for at a time (46 ms at the game's rate).
constexpr int kSoundFrames = 2048;
// How long the title tells that the sound was muted or unmuted.
constexpr double kNoticeMs = 4000;

// What the page queues for the host, one event a record: its kind, then its numbers.
enum EventKind {
    kNoEvent = 0,
    kPointer = 1,
    kPress = 2,
    kRelease = 3,
    kKey = 4,
    kArea = 5,
    kSoundStarted = 6,
    kWheel = 7
};

// The canvas's pixels in memory: red in the lowest byte, alpha in the highest.
constexpr FrameFormat kCanvasFormat{0, 8, 16, 0xff000000u};

// The page's own JavaScript below is laid out as JavaScript, not by clang-format.
// The page's screenshot is the screen at its own size (Module.quadrakeScreenshot). The page's
// events: the pointer over the canvas in its device pixels; its buttons (the DOM's
// bits 1 left, 2 right, 4 middle are the driver's); the wheel's notches (1 down, -1 up); a finger
// in the battle moves the aim only, and fires from the page's control strip; keys the game reads, as the PC's keyboard gives them
// (one character code, or 0 and a scan code, and for an arrow held with Shift the shift flag 1;
// -1 where there is none); the page's room for the picture in device pixels; and the first
// gesture, which lets a game with sound start it. Every other key stays the browser's (F5, Tab,
// F11 and F12 for the page) and so does a key meant for a button of the page that has the focus.
// The listeners are made once and serve each run of the program; Module.quadrakeSend is how the
// page's own controls queue input.
// clang-format off
EM_JS(void, JsListen, (void* host, int soundWanted), {
    Module.quadrakeEvents = [];
    Module.quadrakeScreenshot = () => {
        const [width, height] = Module.quadrakeScreen;
        const at = _QuadrakeScreenPixels(host);
        return new ImageData(new Uint8ClampedArray(HEAPU8.slice(at, at + width * height * 4).buffer), width, height);
    };
    Module.quadrakeRuns = true;
    Module.quadrakeSoundWanted = soundWanted !== 0;
    const send = Module.quadrakeSend = (...events) => {
        Module.quadrakeEvents.push(...events);
        if (Module.quadrakeWake) Module.quadrakeWake();
    };
    const area = () => {
        const stage = Module.canvas.parentElement.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        Module.quadrakeArea = [Math.ceil(stage.left * ratio), Math.ceil(stage.top * ratio),
                               Math.floor(stage.right * ratio), Math.floor(stage.bottom * ratio)];
        const [left, top, right, bottom] = Module.quadrakeArea;
        send([5, Math.max(0, right - left), Math.max(0, bottom - top)]);
    };
    area();
    if (Module.quadrakeSoundWanted && Module.quadrakeAudio) send([6]);
    if (Module.quadrakeListening) return;
    Module.quadrakeListening = true;
    const canvas = Module.canvas;
    new ResizeObserver(area).observe(canvas.parentElement);
    window.addEventListener("resize", area);
    const gesture = () => {
        if (!Module.quadrakeSoundWanted || Module.quadrakeAudio) return;
        Module.quadrakeAudio = new AudioContext({sampleRate: 44100});
        send([6]);
    };
    window.addEventListener("pointerdown", gesture, true);
    window.addEventListener("keydown", gesture, true);
    let buttons = 0;
    const pointer = (e) => {
        const r = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const events = [[1, Math.floor((e.clientX - r.left) * ratio), Math.floor((e.clientY - r.top) * ratio)]];
        const held = e.pointerType === "touch" && Module.quadrakeBattle ? 0 : e.buttons;
        for (const bit of [1, 2, 4]) {
            if ((held & bit) !== (buttons & bit)) events.push([(held & bit) ? 2 : 3, bit]);
        }
        buttons = held;
        send(...events);
    };
    canvas.addEventListener("pointerdown", (e) => {
        canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
        pointer(e);
    });
    canvas.addEventListener("pointermove", pointer);
    canvas.addEventListener("pointerup", pointer);
    canvas.addEventListener("pointercancel", pointer);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    // The wheel over the canvas turns the game's wheel, a notch for each 100 pixels, 3 lines or a
    // page the page would have scrolled (a touchpad's small steps add up), and never the page.
    let turned = 0;
    canvas.addEventListener("wheel", (e) => {
        e.preventDefault();
        turned += e.deltaY / [100, 3, 1][e.deltaMode];
        for (; turned >= 1; turned -= 1) send([7, 1]);
        for (; turned <= -1; turned += 1) send([7, -1]);
    }, {passive: false});
    window.addEventListener("blur", () => {
        const events = [];
        for (const bit of [1, 2, 4]) if (buttons & bit) events.push([3, bit]);
        buttons = 0;
        send(...events);
    });
    const scanCodes = {
        ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d, PageUp: 0x49, PageDown: 0x51,
    };
    const characters = { Escape: 27, Enter: 13, Backspace: 8 };
    window.addEventListener("keydown", (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey || !Module.quadrakeRuns) return;
        const focus = document.activeElement;
        if (focus && focus !== document.body && focus !== canvas && (e.key === "Enter" || e.key === " ")) return;
        const code = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
        let key;
        if (code >= 32 && code <= 126) {
            key = [4, code, -1, -1];
        } else if (e.key in characters) {
            key = [4, characters[e.key], -1, -1];
        } else if (e.key in scanCodes) {
            const shifted = e.shiftKey && e.key.startsWith("Arrow");
            key = [4, 0, scanCodes[e.key], shifted ? 1 : -1];
        } else {
            return;
        }
        e.preventDefault();
        send(key);
    });
});

// The oldest queued event's kind, its numbers into fields; kNoEvent when none is queued.
EM_JS(int, JsNextEvent, (int* fields), {
    const event = Module.quadrakeEvents.shift();
    if (!event) return 0;
    for (let i = 1; i < event.length; ++i) HEAP32[(fields >> 2) + i - 1] = event[i];
    return event[0];
});

// Lets the browser run for ms milliseconds (for ever when ms is negative), or until the next
// event when wakeOnInput. While the tab is hidden the wait holds, and ends when it is shown
// again: then the result is 1.
EM_ASYNC_JS(int, JsWait, (double ms, int wakeOnInput), {
    return await new Promise((resolve) => {
        let timer = null;
        let held = false;
        const done = () => {
            document.removeEventListener("visibilitychange", seen);
            Module.quadrakeWake = null;
            clearTimeout(timer);
            resolve(held ? 1 : 0);
        };
        const seen = () => {
            if (document.hidden) {
                held = true;
                clearTimeout(timer);
            } else if (held) {
                done();
            }
        };
        document.addEventListener("visibilitychange", seen);
        if (wakeOnInput) Module.quadrakeWake = done;
        if (document.hidden) held = true;
        else if (ms >= 0) timer = setTimeout(done, ms);
    });
});

// Puts the canvas at the picture's place in the page's room, all in device pixels.
EM_JS(void, JsPlaceCanvas, (int x, int y, int width, int height), {
    const canvas = Module.canvas;
    const ratio = window.devicePixelRatio || 1;
    const [left, top] = Module.quadrakeArea;
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    canvas.style.left = (left + x) / ratio + "px";
    canvas.style.top = (top + y) / ratio + "px";
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    Module.quadrakeFrame = null;
});

// Hands the canvas's pixels to the browser: the changed rows and columns are put on the canvas
// at its next animation frame, from memory as it then is (the program waits meanwhile, and its
// pixels hold the newest frame). The screen's size tells the page whether a battle is on.
EM_JS(void, JsPresent, (const void* pixels, int width, int height, int x, int y, int w, int h,
                        int screenWidth, int screenHeight), {
    Module.quadrakeScreen = [screenWidth, screenHeight];
    const battle = screenWidth === 640;
    if (battle !== Module.quadrakeBattle) {
        Module.quadrakeBattle = battle;
        document.body.classList.toggle("battle", battle);
    }
    const frame = Module.quadrakeFrame;
    if (frame) {
        const right = Math.max(frame.x + frame.w, x + w);
        const bottom = Math.max(frame.y + frame.h, y + h);
        frame.x = Math.min(frame.x, x);
        frame.y = Math.min(frame.y, y);
        frame.w = right - frame.x;
        frame.h = bottom - frame.y;
        return;
    }
    const shown = Module.quadrakeFrame = {x, y, w, h};
    requestAnimationFrame(() => {
        if (Module.quadrakeFrame !== shown) return;
        Module.quadrakeFrame = null;
        const view = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        Module.canvas.getContext("2d").putImageData(new ImageData(view, width, height), 0, 0,
                                                    shown.x, shown.y, shown.w, shown.h);
        if (!Module.quadrakeShown) {
            Module.quadrakeShown = true;
            performance.mark("quadrake first frame");
            if (Module.quadrakeRunning) Module.quadrakeRunning();
        }
    });
});

EM_JS(int, JsFramePending, (), { return Module.quadrakeFrame ? 1 : 0; });

EM_JS(void, JsShowCursor, (int shown), { Module.canvas.style.cursor = shown ? "" : "none"; });

// The title: the game, what it waits for, and for a while a notice.
EM_JS(void, JsSetTitle, (const char* status, const char* notice, double noticeMs), {
    const title = (extra) => document.title = ["QUADRAKE", UTF8ToString(status), extra].filter((s) => s).join(" - ");
    const text = UTF8ToString(notice);
    if (text) {
        clearTimeout(Module.quadrakeNotice);
        Module.quadrakeNoticeText = text;
        Module.quadrakeNotice = setTimeout(() => { Module.quadrakeNoticeText = ""; title(""); }, noticeMs);
    }
    title(Module.quadrakeNoticeText);
});

EM_JS(double, JsSecondsSinceMidnight, (), {
    const now = new Date();
    return (now.getTime() - new Date(now).setHours(0, 0, 0, 0)) / 1000;
});

// The sound: the page's audio asks the mixer for its samples, and rests after a second of
// silence (it costs the tab nothing then) until the next sound.
EM_JS(void, JsStartSound, (void* mixer, float* buffer, int frames), {
    const audio = Module.quadrakeAudio;
    const node = audio.createScriptProcessor(frames, 0, 1);
    let silent = 0;
    node.onaudioprocess = (e) => {
        _QuadrakeMixSound(mixer, buffer, frames);
        const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames);
        e.outputBuffer.getChannelData(0).set(samples);
        if (samples.some((s) => s !== 0)) silent = 0;
        else if (++silent * frames > audio.sampleRate) audio.suspend();
    };
    node.connect(audio.destination);
    Module.quadrakeSound = node;
    audio.resume();
});

EM_JS(void, JsWakeSound, (), {
    if (Module.quadrakeSound && Module.quadrakeAudio.state === "suspended") Module.quadrakeAudio.resume();
});

EM_JS(void, JsStopSound, (), {
    const node = Module.quadrakeSound;
    Module.quadrakeSound = null;
    if (node) {
        node.onaudioprocess = null;
        node.disconnect();
    }
});

EM_JS(void, JsProgramEnded, (int status), {
    Module.quadrakeEvents = [];
    Module.quadrakeScreenshot = null;
    Module.quadrakeRuns = false;
    if (Module.quadrakeEnded) Module.quadrakeEnded(status);
});
// clang-format on

}  // namespace

WebHost::WebHost(Screen& screen, InputState& input, std::optional<float> soundVolume)
    : screen_(screen), input_(input), soundVolume_(soundVolume) {
    JsListen(this, soundVolume_ ? 1 : 0);
    cursorShown_ = !input_.cursorShown;  // makes ApplyCursor set the canvas's cursor
    ApplyCursor();
    JsSetTitle("", "", 0);
}

WebHost::~WebHost() { JsStopSound(); }

// A poll that finds nothing new shows the screen if it changed and lets the browser run until
// an event comes: at once when the game is idle, else for a frame's time at most (the game may be
// between two polls of one action, such as a click's press and its release). What came is taken
// in at once, and this poll's caller sees it. A poll right after one that waited does not wait,
// so a loop that is busy drawing gives the browser a turn only every other poll. Nor does a poll
// after a pause, where the browser had its turn: a computer player's turn looks at the keyboard
// between its pauses, which keep their length.
void WebHost::Poll() {
    const bool anything = PumpEvents() || inputUnseen_;
    inputUnseen_ = false;
    const bool paused = pausedSincePoll_;
    pausedSincePoll_ = false;
    ApplyCursor();
    const bool idle =
        !anything && lastPollEmpty_ && screen_.Revision() == polledRevision_ && input_.buttonsDown == 0;
    lastPollEmpty_ = !anything;
    polledRevision_ = screen_.Revision();
    if (anything || paused) return;
    PresentIfChanged(true);
    JsWait(idle ? -1 : kBusyWaitMs, 1);
    inputUnseen_ = PumpEvents();
}

// A pause waits out the running deadline. In a hidden tab the game holds in the pause, and once
// the tab is shown again it goes on from there, its deadline starting afresh.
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
        PresentIfChanged(false);
        if (JsWait(deadlineMs_ - now, 0) == 1) {
            deadlineMs_ = emscripten_get_now();
            return;
        }
    }
}

double WebHost::ClockSeconds() { return JsSecondsSinceMidnight(); }

void WebHost::SetStatus(const std::string& status) {
    status_ = status;
    JsSetTitle(status_.c_str(), "", 0);
}

void WebHost::PlaySound(const SoundCue& cue) {
    if (!mixer_) return;
    mixer_->Play(cue);
    JsWakeSound();
}

bool WebHost::PumpEvents() {
    bool anything = false;
    int fields[3] = {};
    for (int kind = JsNextEvent(fields); kind != kNoEvent; kind = JsNextEvent(fields)) {
        anything = true;
        switch (kind) {
        case kPointer: PointerAt(fields[0], fields[1]); break;
        case kPress: input_.PressButton(fields[0]); break;
        case kRelease: input_.ReleaseButton(fields[0]); break;
        case kKey: Key(fields[0], fields[1], fields[2]); break;
        case kArea: {
            // The canvas is set anew (which blanks it) only when the picture moves or resizes.
            const PixelRect picture = PictureRect({fields[0], fields[1]});
            if (picture == picture_) break;
            picture_ = picture;
            JsPlaceCanvas(picture_.x, picture_.y, picture_.w, picture_.h);
            break;
        }
        case kSoundStarted: StartSound(); break;
        case kWheel: input_.wheel += fields[0]; break;
        default: break;
        }
    }
    return anything;
}

// The canvas is the picture: its pixel under the pointer as the window finds it, in driver units.
void WebHost::PointerAt(int x, int y) {
    if (picture_.w <= 0 || picture_.h <= 0) return;
    const int mode = screen_.Mode();
    const PixelSize size{screen_.Width(), screen_.Height()};
    const PixelPoint pixel = WindowToScreenPixel({0, 0, picture_.w, picture_.h}, size, {x, y});
    // Over the pixel the game's mouse is already on, the game keeps its own position (which in the
    // menu mode may be an odd unit between two pixels).
    if (pixel == DriverToPixel(input_.mouse, mode)) return;
    const MousePosition position = PixelToDriver(pixel, mode);
    input_.MoveMouse(position.y, position.x, mode);
}

// In a game with sound M is the sound's switch, as in the window; in a game without, and while the
// game takes typed text, M is the game's.
void WebHost::Key(int character, int scanCode, int shiftFlag) {
    if (soundVolume_ && !takesText_ && (character == 'm' || character == 'M')) {
        muted_ = !muted_;
        if (mixer_) mixer_->SetMuted(muted_);
        JsSetTitle(status_.c_str(), muted_ ? "sound off (M)" : "sound on (M)", kNoticeMs);
        return;
    }
    if (input_.keys.size() >= kKeyBufferSize) return;
    std::string key(1, static_cast<char>(character));
    if (scanCode >= 0) key += static_cast<char>(scanCode);
    if (shiftFlag >= 0) key += static_cast<char>(shiftFlag);
    input_.keys.push_back(std::move(key));
}

// The sounds are synthesised once the player's first gesture lets the page play them.
void WebHost::StartSound() {
    if (!soundVolume_ || mixer_) return;
    mixer_.emplace();
    mixer_->SetVolume(*soundVolume_);
    mixer_->SetMuted(muted_);
    soundBuffer_.assign(kSoundFrames, 0);
    static_assert(kSampleRate == 44100, "the page's audio runs at the game's rate");
    JsStartSound(&*mixer_, soundBuffer_.data(), kSoundFrames);
}

void WebHost::PresentIfChanged(bool always) {
    const Layout layout{{screen_.Width(), screen_.Height()}, picture_, screen_.Mode()};
    const bool newLayout = layout != layout_;
    if (!newLayout && screen_.Revision() == shownRevision_) return;
    if (!always && !newLayout && JsFramePending() != 0) return;
    DrawnBox box = screen_.TakeDrawnBox();
    if (newLayout) {
        scaler_.reset();
        if (picture_.w > 0 && picture_.h > 0) {
            scaler_.emplace(layout.screen, PixelSize{picture_.w, picture_.h}, screen_.Palette(),
                            kCanvasFormat);
        }
        pixels_.assign(static_cast<std::size_t>(picture_.w) * static_cast<std::size_t>(picture_.h), 0);
        box = {0, 0, screen_.Width() - 1, screen_.Height() - 1};
        layout_ = layout;
    }
    shownRevision_ = screen_.Revision();
    const PixelRect changed = scaler_ ? scaler_->Covering(box) : PixelRect{};
    if (changed.w <= 0 || changed.h <= 0) return;
    scaler_->Draw(screen_.Pixels(), changed, reinterpret_cast<std::uint8_t*>(pixels_.data()), picture_.w * 4);
    JsPresent(pixels_.data(), picture_.w, picture_.h, changed.x, changed.y, changed.w, changed.h,
              screen_.Width(), screen_.Height());
}

const std::uint32_t* WebHost::ScreenPixels() {
    screenPixels_.resize(screen_.Pixels().size());
    const auto palette = screen_.Palette();
    const FrameColours colours = MakeFrameColours(palette, kCanvasFormat);
    const auto pixels = screen_.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) screenPixels_[i] = colours[pixels[i]];
    return screenPixels_.data();
}

void ShowProgramEnd(int status) { JsProgramEnded(status); }

void WebHost::ApplyCursor() {
    if (input_.cursorShown == cursorShown_) return;
    cursorShown_ = input_.cursorShown;
    JsShowCursor(cursorShown_ ? 1 : 0);
}

}  // namespace quadrake

// The page's screenshot: the screen's pixels, as many as it has, in the canvas's layout.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* QuadrakeScreenPixels(quadrake::WebHost* host) {
    return host->ScreenPixels();
}

// The page's audio asks the game's mixer for its next samples here (between the program's waits).
extern "C" EMSCRIPTEN_KEEPALIVE void QuadrakeMixSound(quadrake::Mixer* mixer, float* out, int frames) {
    mixer->Render(out, static_cast<std::size_t>(frames));
}
