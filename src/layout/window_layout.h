#pragma once
// Where the screen sits in the window and how window points and screen pixels correspond. The
// picture is shown at 4:3, as on the monitors the game was made for, centred in the window with
// black bars where the window's shape differs. Players may ask for square pixels instead (the
// 320x200 screen then shows at 16:10) and for whole-number enlargement only.

#include "machine/input.h"

namespace quadrake {

struct PixelSize {
    int w = 0;
    int h = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// How the screen is fitted into the window.
struct Scaling {
    // Each screen pixel is shown as a whole number of window pixels across and down: the
    // largest such picture that fits, with the pixel shape of the picture's aspect as nearly as
    // whole numbers allow (5 across and 6 down for 4:3 at 320x200, for instance). A window
    // smaller than the screen shows it shrunk, as without this.
    bool integer = false;
    // The picture has the screen's own shape (16:10 for 320x200) instead of 4:3.
    bool squarePixels = false;
};

// The largest 4:3 rectangle that fits an area of the given size, centred in it.
PixelRect PictureRect(PixelSize area);
// Where a screen of the given size is shown in an area, centred, with the given scaling.
PixelRect PictureRect(PixelSize area, PixelSize screen, const Scaling& scaling);

// The screen pixel under the centre of the window pixel (x, y); points in the black bars give
// the nearest pixel at the screen's edge.
PixelPoint WindowToScreenPixel(const PixelRect& picture, PixelSize screen, PixelPoint window);
// The window pixel over the centre of a screen pixel.
PixelPoint ScreenPixelToWindow(const PixelRect& picture, PixelSize screen, PixelPoint pixel);

// Mouse driver units of a screen pixel and back: two units per pixel across in the 320x200 mode,
// one everywhere else.
MousePosition PixelToDriver(PixelPoint pixel, int mode);
PixelPoint DriverToPixel(MousePosition position, int mode);

// The window size to open with on a desktop whose usable area has the given size: the largest
// 4:3 size that fits with room for the window frame, or a whole multiple of 640x480 when one comes
// close to that, so that the battle screen is shown perfectly sharp.
PixelSize DefaultWindowSize(PixelSize usable);

}  // namespace quadrake
