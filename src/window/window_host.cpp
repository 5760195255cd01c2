#include "window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "headless/program_signals.h"
#include "machine/services.h"
#include "window/audio_device.h"
#include "window/frame_trace.h"
#include "layout/picture_scaler.h"
#include "window/screenshot_file.h"
#include "window/window_keys.h"
#include "layout/window_layout.h"

namespace quadrake {

namespace {

using Clock = std::chrono::steady_clock;

// While the player or the game is busy a poll that finds nothing new looks again this soon, as a
// game that polls without end would: a held button may step an arrow by the clock, of two clicks
// in a row the game sees the release between them, and a poll between the pauses of a computer's
// turn leaves them their time (the running deadline takes the wait back).
constexpr double kBusyWaitSeconds = 0.010;
// The player counts as busy for this long after the last thing his hand (or a demo) did.
constexpr double kBusySeconds = 0.250;
// A wait for the window system sleeps in pieces of at most this, however long the game's pace or
// nothing to do makes it: an ending signal does not wake SDL's wait, and is acted on this soon.
constexpr double kLongestSleepSeconds = 0.250;
constexpr double kDefaultRefreshHz = 60;
// A running deadline further behind than this belongs to an earlier burst of waits (the game has
// been doing something else since): the next wait starts afresh from now.
constexpr double kStaleDeadlineSeconds = 0.100;
// The PC's keyboard buffer holds 15 keys; keys typed while it is full are lost.
constexpr std::size_t kKeyBufferSize = 15;
constexpr PixelSize kFallbackDesktop{640, 480};
// How long the title tells where a screenshot went, or that the sound was muted.
constexpr double kNoticeSeconds = 4;
constexpr const char* kTitle = "QUADRAKE";
constexpr const char* kTitleSeparator = " - ";

// The display the environment names, and the SDL driver that shows on it.
struct NamedDisplay {
    const char* name = nullptr;
    const char* driver = nullptr;
};

NamedDisplay DisplayOfEnvironment() {
    for (const auto& [variable, driver] :
         {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return {name, driver};
        }
    }
    return {};
}

struct SdlVideo {
    SdlVideo() {
        // The game reads single keys, never composed text: Xlib's input method is spared reading
        // the locale's table of compose sequences (half a megabyte, most of ten milliseconds of
        // the launch). Only this process's environment changes.
        setenv("XCOMPOSEFILE", "/dev/null", 1);
        const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
        // Where SDL finds no display it falls back on drivers that show nothing; they are taken
        // only when asked for by name (SDL_VIDEODRIVER).
        const std::string driver = started ? SDL_GetCurrentVideoDriver() : "";
        const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool asked = wanted != nullptr && *wanted != '\0';
        if (started && (asked || (driver != "offscreen" && driver != "dummy"))) {
            return;
        }
        std::string reason = started ? "SDL found only its " + driver + " driver" : SDL_GetError();
        const NamedDisplay display = DisplayOfEnvironment();
        if (display.name == nullptr) {
            SDL_Quit();
            throw NoDisplayError("cannot open a window: no display (" + reason + ")");
        }
        // A display is named but SDL passed it over (with too many files open, say): its own
        // driver, asked for by name, tells what failed.
        SDL_VideoQuit();
        if (SDL_VideoInit(display.driver) != 0) {
            reason = SDL_GetError();
        }
        SDL_Quit();
        throw WindowError(std::string("cannot open a window on the display ") + display.name + ": " + reason);
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

[[noreturn]] void ThrowSdlError(const char* what) {
    throw WindowError(std::string(what) + ": " + SDL_GetError());
}

// Where the window's own pixels keep red, green and blue, when each has a byte of 32 bits (as on
// every true-colour display); none otherwise.
std::optional<FrameFormat> FrameFormatOf(const SDL_PixelFormat& format) {
    const bool bytes = format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0 &&
                       format.Rshift % 8 == 0 && format.Gshift % 8 == 0 && format.Bshift % 8 == 0;
    if (format.BytesPerPixel != 4 || !bytes) {
        return std::nullopt;
    }
    return FrameFormat{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

bool IsEnterKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_RETURN2 || code == SDL_SCANCODE_KP_ENTER;
}

int ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
    }
}

PixelSize DesktopUsableSize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 || SDL_GetDisplayBounds(0, &bounds) == 0) {
        return {bounds.w, bounds.h};
    }
    return kFallbackDesktop;
}

}  // namespace

struct WindowHost::Impl {
    Impl(Screen& screen, InputState& input, const WindowOptions& options, std::optional<ScriptPlayer> demo);

    double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    void Poll();
    void Delay(double seconds);
    void MouseMoved();

    // Events.
    bool PumpEvents();
    bool WaitForEvents(int milliseconds);
    void HandleEvent(const SDL_Event& event);
    bool LeavesWindow() const;
    void PointerAt(PixelPoint at);
    void Button(const SDL_MouseButtonEvent& event);
    void KeyDown(const SDL_Keysym& key, bool repeat);
    void TextTyped(const char* utf8);
    void QueueKey(std::string key);
    void ReleaseRealButtons();
    void EndIfClosed() const;
    bool RunDemo();
    void WarpPointerToMouse();

    // Frames.
    void ApplyCursor();
    double SecondsUntilPresent() const;
    double SecondsUntilDue() const;
    void PresentIfDue();
    void Present();
    bool DrawFrame();
    void ToggleFullscreen();
    void SaveScreenshot();
    void ToggleMute();
    void OpenSound();
    void SetStatus(const std::string& text);
    void ShowTitle();
    void ExpireNotice();
    double RefreshSeconds() const;
    PixelRect WindowPicture() const;
    PixelSize ScreenSize() const { return {screen.Width(), screen.Height()}; }

    Screen& screen;
    InputState& input;
    const Scaling scaling;
    std::optional<ScriptPlayer> demo;

    // Declared in the order of creation, so that they are torn down in reverse.
    SdlVideo video;
    WindowPtr window;
    // In a game with sound: its volume until the device is opened, after the first frame.
    std::optional<float> soundVolume;
    std::optional<AudioDevice> audio;
    bool muteKeyText = false;  // M was pressed for the sound: its text is swallowed
    bool takesText = false;    // the game takes typed text: M is its letter

    // The window's pixels (SDL's window surface) as the last frame laid them out: the screen of a
    // mode shown in the picture rectangle, black bars around it. Another layout is drawn whole.
    struct FrameLayout {
        SDL_Surface* surface = nullptr;
        PixelSize window;
        PixelRect picture;
        int mode = 0;
        bool operator==(const FrameLayout&) const = default;
    };
    std::optional<FrameLayout> shownLayout;
    std::optional<PictureScaler> scaler;  // for shownLayout
    bool pushWhole = true;  // the window system has lost the window's pixels (or never had them)
    std::uint64_t shownRevision = 0;
    bool frameWanted = true;

    Clock::time_point start = Clock::now();
    double refreshSeconds = 1 / kDefaultRefreshHz;
    double nextPresent = -std::numeric_limits<double>::infinity();  // the earliest time of the next frame
    double deadline = -std::numeric_limits<double>::infinity();

    bool cursorShown = false;              // what the game last had the system cursor show
    std::optional<PixelPoint> warpTarget;  // where the last warp put the pointer, until it moves on
    int realButtons = 0;                   // buttons the real mouse holds down
    bool inputUnseen = false;              // an event came during the last wait, not yet acted on
    double lastInput = -std::numeric_limits<double>::infinity();  // when a poll last found input
    // The window was closed: the game runs on without pauses to its next poll, and ends there.
    bool closing = false;

    std::string status;  // what the game waits for
    std::string notice;  // the last screenshot's place, what failed, or the sound's state, for a while
    double noticeUntil = 0;
    std::string shownTitle;
    FrameTrace trace;
};

WindowHost::Impl::Impl(Screen& screenIn, InputState& inputIn, const WindowOptions& options,
                       std::optional<ScriptPlayer> demoIn)
    : screen(screenIn), input(inputIn), scaling(options.scaling), demo(std::move(demoIn)) {
    // The frames are drawn straight into the window's own pixels, which the window system shows
    // from shared memory (on X11): no renderer, no texture, no OpenGL context to make (100-190 ms
    // under Mesa's software GL). The environment can still have SDL put a renderer behind them.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const PixelSize size = DefaultWindowSize(DesktopUsableSize());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window.reset(
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags));
    if (!window) {
        ThrowSdlError("cannot open a window");
    }
    SDL_SetWindowMinimumSize(window.get(), 320, 240);
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface == nullptr) {
        ThrowSdlError("cannot draw in the window");
    }
    if (!FrameFormatOf(*surface->format)) {
        throw WindowError(std::string("cannot draw in the window: its pixels are ") +
                          SDL_GetPixelFormatName(surface->format->format) +
                          ", not a byte each of red, green and blue");
    }
    refreshSeconds = RefreshSeconds();

    cursorShown = !input.cursorShown;  // makes ApplyCursor set the cursor
    ApplyCursor();
    soundVolume = options.soundVolume;
}

double WindowHost::Impl::RefreshSeconds() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1 / kDefaultRefreshHz;
}

PixelRect WindowHost::Impl::WindowPicture() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    return PictureRect({w, h}, ScreenSize(), scaling);
}

// --- Polls and waits ---------------------------------------------------------------------------

void WindowHost::Impl::Poll() {
    // A demo ends at the first poll after its last action and its last wait, as a script does
    // without a window.
    if (demo && demo->Finished() && Now() * 1000 > demo->EndMs()) {
        throw ProgramEnd{0};
    }
    const bool acted = RunDemo();
    const bool anything = PumpEvents() || inputUnseen || acted;
    inputUnseen = false;
    if (anything) lastInput = Now();
    EndIfClosed();
    PresentIfDue();
    if (!anything) {
        // Nothing new: the game sleeps on the window system's events until the next thing that
        // is due, and costs nothing while the player looks at a still screen.
        const double wait = std::min(SecondsUntilDue(), kLongestSleepSeconds);
        inputUnseen = WaitForEvents(static_cast<int>(std::ceil(wait * 1000)));
        EndIfClosed();
        inputUnseen = RunDemo() || inputUnseen;
        PresentIfDue();
    }
}

// The time until the next thing a waiting game must do without an event: show a frame of a
// changed screen, take a demo's next action (or end at its end), clear the title's notice, and,
// while the player or the game is busy, look again soon.
double WindowHost::Impl::SecondsUntilDue() const {
    double due = SecondsUntilPresent();
    const double now = Now();
    if (demo) {
        const double demoMs = demo->NextTimeMs().value_or(demo->EndMs());
        due = std::min(due, demoMs / 1000 - now);
    }
    if (!notice.empty()) due = std::min(due, noticeUntil - now);
    const bool pausing = now < deadline + kStaleDeadlineSeconds;  // amid a run of pauses
    if (input.buttonsDown != 0 || now < lastInput + kBusySeconds || pausing)
        due = std::min(due, kBusyWaitSeconds);
    return std::max(due, 0.0);
}

// The program ends at a poll, never inside a pause: a game that ends where it next looks at the
// input is the same game however its pauses were timed, so a recording of it replays exactly.
void WindowHost::Impl::EndIfClosed() const {
    if (closing) {
        throw ProgramEnd{0};
    }
}

void WindowHost::Impl::Delay(double seconds) {
    double now = Now();
    if (deadline < now - kStaleDeadlineSeconds) {
        deadline = now;
    }
    deadline += seconds;
    // A frame falls due in the pauses as anywhere else and is shown then, even where it ends
    // after the deadline: that pause ends late, and the pauses after it are as much shorter (the
    // deadline runs on), so the flight keeps its length and is seen all the way.
    for (;;) {
        RunDemo();
        PumpEvents();
        PresentIfDue();
        now = Now();
        if (now >= deadline || closing) {
            trace.Pause(seconds);
            return;
        }
        const double wait = std::min({deadline - now, SecondsUntilPresent(), kLongestSleepSeconds});
        if (wait >= 0.001) {
            // Whole milliseconds, rounded down, so as never to sleep past the deadline.
            WaitForEvents(static_cast<int>(wait * 1000));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

// Whether an action of the demo took effect: the game has new input to see, as after an event.
bool WindowHost::Impl::RunDemo() {
    if (!demo) {
        return false;
    }
    const MousePosition before = input.mouse;
    const std::optional<double> next = demo->NextTimeMs();
    demo->RunUntil(Now() * 1000);
    if (input.mouse.x != before.x || input.mouse.y != before.y) {
        WarpPointerToMouse();  // the pointer follows the demo's mouse
    }
    return demo->NextTimeMs() != next;
}

void WindowHost::Impl::MouseMoved() { WarpPointerToMouse(); }

void WindowHost::Impl::WarpPointerToMouse() {
    // The pointer is only moved while it is over the window: elsewhere the player is busy with
    // the desktop or another window.
    if ((SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MOUSE_FOCUS) == 0) {
        return;
    }
    const PixelRect picture = WindowPicture();
    if (picture.w <= 0 || picture.h <= 0) {
        return;
    }
    const PixelSize size = ScreenSize();
    PixelPoint pixel = DriverToPixel(input.mouse, screen.Mode());
    pixel = {std::clamp(pixel.x, 0, size.w - 1), std::clamp(pixel.y, 0, size.h - 1)};
    const PixelPoint target = ScreenPixelToWindow(picture, size, pixel);
    SDL_WarpMouseInWindow(window.get(), target.x, target.y);
    // The pointer events that have come in by now (the X11 warp waits for the server, so they
    // include every event from before the warp and the warp's own movement) were made before the
    // game moved the mouse: their positions are out of date, their buttons still count.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    std::array<SDL_Event, 16> pending;
    int count = 0;
    while ((count = SDL_PeepEvents(pending.data(), static_cast<int>(pending.size()), SDL_GETEVENT,
                                   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP)) > 0) {
        for (int i = 0; i < count; ++i) {
            Button(pending[static_cast<std::size_t>(i)].button);
        }
    }
    // Elsewhere the warp's movement may come later: it is recognised by where it lands.
    warpTarget = target;
}

// --- Events ------------------------------------------------------------------------------------

bool WindowHost::Impl::PumpEvents() {
    // An ending signal closes the window (TakeProgramSignals).
    closing = closing || EndSignalled();
    bool anything = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
        anything = true;
    }
    return anything;
}

bool WindowHost::Impl::WaitForEvents(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) == 0) {
        return false;
    }
    HandleEvent(event);
    PumpEvents();
    return true;
}

void WindowHost::Impl::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closing = true; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closing = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseRealButtons(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshSeconds = RefreshSeconds();
            frameWanted = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            shownLayout.reset();  // SDL makes the window's pixels anew, perhaps at the old place
            [[fallthrough]];
        case SDL_WINDOWEVENT_MOVED:
            // The picture has another place or size (the whole screen, a resize, a move): the
            // game's mouse stays, and the pointer goes where the picture now shows it, or its
            // next step would be taken from its old place in the new picture.
            frameWanted = true;
            WarpPointerToMouse();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            pushWhole = true;
            frameWanted = true;
            break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION:
        if (!LeavesWindow()) {
            PointerAt({event.motion.x, event.motion.y});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PointerAt({event.button.x, event.button.y});
        Button(event.button);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL counts a turn away from the player as positive, the mouse driver as negative; a
        // flipped wheel (natural scrolling) counts the other way round.
        const int away = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        input.wheel -= away;
        break;
    }
    case SDL_KEYDOWN: KeyDown(event.key.keysym, event.key.repeat != 0); break;
    case SDL_TEXTINPUT: TextTyped(event.text.text); break;
    default: break;
    }
}

// SDL tells of the pointer leaving the window by a movement to the window's edge nearest to where
// it went, then the leaving itself: that movement is not the player's aim.
bool WindowHost::Impl::LeavesWindow() const {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE;
}

void WindowHost::Impl::PointerAt(PixelPoint at) {
    // Beyond the window (a button held down while the pointer left it) the game's mouse stays
    // where the pointer left the window.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    if (at.x < 0 || at.y < 0 || at.x >= w || at.y >= h) {
        return;
    }
    if (warpTarget) {
        if (*warpTarget == at) {
            return;  // the pointer arriving where the game put it
        }
        warpTarget.reset();
    }
    const PixelRect picture = PictureRect({w, h}, ScreenSize(), scaling);
    if (picture.w <= 0 || picture.h <= 0) {
        return;
    }
    const int mode = screen.Mode();
    const PixelPoint pixel = WindowToScreenPixel(picture, ScreenSize(), at);
    // Over the pixel the game's mouse is already on, the game keeps its own position (which in the
    // menu mode may be an odd unit between two pixels).
    if (pixel == DriverToPixel(input.mouse, mode)) {
        return;
    }
    const MousePosition position = PixelToDriver(pixel, mode);
    input.MoveMouse(position.y, position.x, mode);
}

void WindowHost::Impl::Button(const SDL_MouseButtonEvent& event) {
    const int bit = ButtonBit(event.button);
    if (bit == 0) {
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        realButtons |= bit;
        input.PressButton(bit);
    } else {
        realButtons &= ~bit;
        input.ReleaseButton(bit);
    }
}

void WindowHost::Impl::ReleaseRealButtons() {
    for (const int bit : {kLeftButton, kRightButton, kMiddleButton}) {
        if ((realButtons & bit) != 0) {
            input.ReleaseButton(bit);
        }
    }
    realButtons = 0;
}

// The window's own keys: Alt+Enter and F11 for the whole screen, F12 for a screenshot, and M for
// the sound in a game that has it (in a game without, and while the game takes typed text, M is
// the game's).
void WindowHost::Impl::KeyDown(const SDL_Keysym& key, bool repeat) {
    muteKeyText = false;
    if (soundVolume && !takesText && key.sym == SDLK_m &&
        (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
        if (!repeat) ToggleMute();
        muteKeyText = true;  // the letter it types is not the game's either
        return;
    }
    const bool fullscreenKey =
        key.scancode == SDL_SCANCODE_F11 || (IsEnterKey(key.scancode) && (key.mod & KMOD_ALT) != 0);
    if (fullscreenKey || key.scancode == SDL_SCANCODE_F12) {
        if (!repeat) {
            if (fullscreenKey) {
                ToggleFullscreen();
            } else {
                SaveScreenshot();
            }
        }
        return;
    }
    std::string text = PressedKeyText(key.scancode, (key.mod & KMOD_NUM) != 0, (key.mod & KMOD_SHIFT) != 0);
    if (!text.empty()) {
        QueueKey(std::move(text));
    }
}

void WindowHost::Impl::TextTyped(const char* utf8) {
    const std::string text = utf8;
    if (muteKeyText && (text == "m" || text == "M")) {
        muteKeyText = false;
        return;
    }
    for (std::string& key : TypedKeys(utf8)) {
        QueueKey(std::move(key));
    }
}

void WindowHost::Impl::QueueKey(std::string key) {
    if (input.keys.size() < kKeyBufferSize) {
        input.keys.push_back(std::move(key));
    }
}

// --- Frames ------------------------------------------------------------------------------------

void WindowHost::Impl::ApplyCursor() {
    if (input.cursorShown == cursorShown) {
        return;
    }
    cursorShown = input.cursorShown;
    // Hidden only over the window (the battle, where the mouse is the aiming dial); the pointer is
    // never held in the window, so that its title bar and the desktop are always in reach.
    SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
}

double WindowHost::Impl::SecondsUntilPresent() const {
    if (!frameWanted && screen.Revision() == shownRevision) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(nextPresent - Now(), 0.0);
}

void WindowHost::Impl::PresentIfDue() {
    ExpireNotice();
    ApplyCursor();
    if (screen.Revision() != shownRevision) {
        frameWanted = true;
    }
    if (frameWanted && Now() >= nextPresent) {
        Present();
        OpenSound();
    }
}

// The sound device takes a while to open (ALSA, PulseAudio): it is opened once the first frame is
// shown, or at the first sound or M before then, so that the window shows the game at once.
void WindowHost::Impl::OpenSound() {
    if (soundVolume && !audio) audio.emplace(*soundVolume);
}

// A frame that cannot be made (no memory left for the window's pixels in a large window) leaves
// the last one shown, and the title says why, until a frame is made again.
void WindowHost::Impl::Present() {
    const double begin = Now();
    if (DrawFrame()) {
        frameWanted = false;
    } else {
        shownLayout.reset();  // what was drawn of the screen since may not be shown: all of it next
        notice = std::string("picture not shown: ") + SDL_GetError();
        noticeUntil = begin + kNoticeSeconds;
        ShowTitle();
    }
    trace.Frame();
    // One frame per display refresh while the screen changes; where frames are slow to make (a
    // large window on a slow display) at most half of the time goes on them, so that the game
    // keeps its pace: a frame that costs up to one refresh still comes every second refresh.
    const double end = Now();
    const double cost = end - begin;
    nextPresent = std::max(begin + refreshSeconds, end + cost);
}

// Draws what changed on the screen since the last frame into the window's pixels and has the
// window system show that part; after a change of layout, the whole window with its bars.
bool WindowHost::Impl::DrawFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface == nullptr) {
        return false;
    }
    const std::optional<FrameFormat> format = FrameFormatOf(*surface->format);
    if (!format) {
        SDL_SetError("the window's pixels are %s", SDL_GetPixelFormatName(surface->format->format));
        return false;
    }
    const PixelSize size{surface->w, surface->h};
    const FrameLayout layout{surface, size, PictureRect(size, ScreenSize(), scaling), screen.Mode()};
    const PixelRect& picture = layout.picture;
    DrawnBox box = screen.TakeDrawnBox();
    if (layout != shownLayout) {
        // The black bars around the picture; the picture itself is drawn whole below.
        const std::array<SDL_Rect, 4> bars{
            {{0, 0, size.w, picture.y},
             {0, picture.y + picture.h, size.w, size.h - picture.y - picture.h},
             {0, picture.y, picture.x, picture.h},
             {picture.x + picture.w, picture.y, size.w - picture.x - picture.w, picture.h}}};
        if (SDL_FillRects(surface, bars.data(), static_cast<int>(bars.size()),
                          SDL_MapRGB(surface->format, 0, 0, 0)) != 0) {
            return false;
        }
        scaler.reset();
        if (picture.w > 0 && picture.h > 0) {
            scaler.emplace(ScreenSize(), PixelSize{picture.w, picture.h}, screen.Palette(), *format);
        }
        box = {0, 0, screen.Width() - 1, screen.Height() - 1};
        pushWhole = true;
    }
    const PixelRect changed = scaler ? scaler->Covering(box) : PixelRect{};
    if (changed.w > 0 && changed.h > 0) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return false;
        }
        auto* corner = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(picture.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(picture.x) * 4;
        scaler->Draw(screen.Pixels(), changed, corner, surface->pitch);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    }
    shownLayout = layout;
    shownRevision = screen.Revision();
    if (pushWhole) {
        pushWhole = SDL_UpdateWindowSurface(window.get()) != 0;
        return !pushWhole;
    }
    if (changed.w <= 0 || changed.h <= 0) {
        return true;
    }
    const SDL_Rect shown{picture.x + changed.x, picture.y + changed.y, changed.w, changed.h};
    return SDL_UpdateWindowSurfaceRects(window.get(), &shown, 1) == 0;
}

void WindowHost::Impl::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        notice = std::string(full ? "window" : "whole screen") + " not available: " + SDL_GetError();
        noticeUntil = Now() + kNoticeSeconds;
        ShowTitle();
    }
    frameWanted = true;
}

void WindowHost::Impl::SaveScreenshot() {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    const FileWrite saved = SaveNumberedScreenshot(screen, error ? "." : directory);
    // Without a UTF-8 locale the window system cannot show other characters in the title.
    const std::string& path = saved.path;
    const bool plain = std::all_of(path.begin(), path.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (saved.Failed()) {
        notice = "screenshot not saved: " + saved.reason;
    } else if (plain) {
        notice = "screenshot saved as " + path;
    } else {
        notice = "screenshot saved as " + std::filesystem::path(path).filename().string() +
                 " in the current directory";
    }
    noticeUntil = Now() + kNoticeSeconds;
    ShowTitle();
}

void WindowHost::Impl::ToggleMute() {
    OpenSound();
    notice = audio->ToggleMute() ? "sound off (M)" : "sound on (M)";
    noticeUntil = Now() + kNoticeSeconds;
    ShowTitle();
}

void WindowHost::Impl::SetStatus(const std::string& text) {
    trace.Status(text);
    status = text;
    ShowTitle();
}

void WindowHost::Impl::ExpireNotice() {
    if (!notice.empty() && Now() >= noticeUntil) {
        notice.clear();
        ShowTitle();
    }
}

void WindowHost::Impl::ShowTitle() {
    std::string title = kTitle;
    for (const std::string* part : {&status, &notice}) {
        if (!part->empty()) {
            title += kTitleSeparator + *part;
        }
    }
    if (title != shownTitle) {
        SDL_SetWindowTitle(window.get(), title.c_str());
        shownTitle = title;
    }
}

// --- The host ----------------------------------------------------------------------------------

WindowHost::WindowHost(Screen& screen, InputState& input, const WindowOptions& options,
                       std::optional<ScriptPlayer> demo)
    : impl_(std::make_unique<Impl>(screen, input, options, std::move(demo))) {}

WindowHost::~WindowHost() = default;

void WindowHost::Poll() { impl_->Poll(); }

void WindowHost::Delay(double seconds) { impl_->Delay(seconds); }

double WindowHost::ClockSeconds() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

void WindowHost::MouseMoved() { impl_->MouseMoved(); }

void WindowHost::SetStatus(const std::string& status) { impl_->SetStatus(status); }

void WindowHost::TakesText(bool takes) { impl_->takesText = takes; }

void WindowHost::PlaySound(const SoundCue& cue) {
    impl_->OpenSound();
    if (impl_->audio) impl_->audio->Play(cue);
}

}  // namespace quadrake
