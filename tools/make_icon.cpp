// Draws the program's icon with the game's own rasteriser and colours: a small wireframe
// battlefield in the colours of its four quarters, two white player markers, the magenta aiming
// line of one of them and the yellow arc of its missile, on the black of the battle screen.
//
//     make_icon SIZE OUTPUT.png
//
// writes a SIZE x SIZE RGBA PNG (SIZE 16 to 256) with rounded, transparent corners.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/palette.h"
#include "machine/screen.h"

namespace {

using quadrake::Screen;

constexpr int kSmallest = 16;
constexpr int kLargest = 256;

// The battle screen's colours: the quarters, the markers, the aiming line, the missile.
constexpr int kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kDarkGrey = 8;
constexpr int kAimMagenta = 13, kMissileYellow = 14, kWhite = 15;

// The field runs from -3 to 3 on both axes, with two hills.
constexpr int kHalfField = 3;

double Height(double x, double y) {
    return 1.3 * std::exp(-((x - 1) * (x - 1) + (y - 1.2) * (y - 1.2)) / 2.5) +
           0.9 * std::exp(-((x + 1.6) * (x + 1.6) + (y + 0.8) * (y + 0.8)) / 1.8);
}

int Quarter(double x, double y) {
    if (x >= 0 && y >= 0) return kGreen;
    if (x <= 0 && y >= 0) return kCyan;
    if (x <= 0 && y <= 0) return kRed;
    return kBlue;
}

class Icon {
public:
    explicit Icon(int size) : size_(size), thickness_(std::max(1, size / 48)) {
        screen_.SetScreenMode(quadrake::kBattleMode);  // the battle's 640x480 holds every size
    }

    // The oblique view of the game: x to the right, y away and up the picture, z up.
    double ScreenX(double x, double y) const { return size_ * (0.5 + 0.105 * (x + 0.55 * y)); }
    double ScreenY(double y, double z) const { return size_ * (0.6 - 0.075 * y - 0.11 * z); }

    void Line(double x1, double y1, double x2, double y2, int colour) {
        for (int dy = 0; dy < thickness_; ++dy) {
            for (int dx = 0; dx < thickness_; ++dx) {
                screen_.DrawLine(static_cast<float>(x1 + dx), static_cast<float>(y1 + dy),
                                 static_cast<float>(x2 + dx), static_cast<float>(y2 + dy), colour);
            }
        }
    }

    void FieldLine(double xa, double ya, double xb, double yb, int colour) {
        Line(ScreenX(xa, ya), ScreenY(ya, Height(xa, ya)), ScreenX(xb, yb), ScreenY(yb, Height(xb, yb)),
             colour);
    }

    void Marker(double x, double y) {
        const double sx = ScreenX(x, y);
        const double sy = ScreenY(y, Height(x, y));
        const double half = std::max(1.0, size_ / 40.0);
        screen_.FillBox(static_cast<float>(sx - half), static_cast<float>(sy - 2 * half),
                        static_cast<float>(sx + half), static_cast<float>(sy), kWhite);
    }

    void Draw() {
        // The grid, each edge in the colour of the quarter it lies in.
        for (int x = -kHalfField; x <= kHalfField; ++x) {
            for (int y = -kHalfField; y <= kHalfField; ++y) {
                if (x < kHalfField) FieldLine(x, y, x + 1, y, Quarter(x + 0.5, y));
                if (y < kHalfField) FieldLine(x, y, x, y + 1, Quarter(x, y + 0.5));
            }
        }
        // Player 1 in front on the left fires at player 2 on the far hill.
        const double x1 = -2, y1 = -2, x2 = 1, y2 = 1;
        Marker(x1, y1);
        Marker(x2, y2);
        const double startX = ScreenX(x1, y1);
        const double startY = ScreenY(y1, Height(x1, y1)) - std::max(1.0, size_ / 40.0);
        Line(startX, startY, startX + size_ * 0.06, startY - size_ * 0.14, kAimMagenta);  // along the arc
        const int steps = 24;
        for (int i = 1; i < steps; i += 2) {
            const double t = static_cast<double>(i) / steps;
            const double x = x1 + (x2 - x1) * t;
            const double y = y1 + (y2 - y1) * t;
            const double z = Height(x, y) * (1 - t) + 9 * t * (1 - t) + Height(x2, y2) * t;
            const double sx = ScreenX(x, y);
            const double sy = ScreenY(y, z);
            Line(sx, sy, sx, sy, kMissileYellow);
        }
    }

    // The picture as RGBA: the screen's colours inside a rounded square with a dark grey rim,
    // transparent outside it.
    std::vector<std::uint8_t> Rgba() const {
        const auto palette = quadrake::Vga16Palette();
        const double radius = size_ / 6.0;
        std::vector<std::uint8_t> rgba;
        rgba.reserve(static_cast<std::size_t>(size_) * size_ * 4);
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // The distance of the pixel's centre outside the rounded square's inner rectangle.
                const double cx = std::max({radius - (x + 0.5), (x + 0.5) - (size_ - radius), 0.0});
                const double cy = std::max({radius - (y + 0.5), (y + 0.5) - (size_ - radius), 0.0});
                const double outside = std::hypot(cx, cy) - radius;
                int colour = screen_.Pixel(x, y);
                if (outside > -thickness_) colour = kDarkGrey;
                const quadrake::VgaColour c = palette[static_cast<std::size_t>(colour)];
                rgba.push_back(quadrake::DacTo8Bit(c.r));
                rgba.push_back(quadrake::DacTo8Bit(c.g));
                rgba.push_back(quadrake::DacTo8Bit(c.b));
                rgba.push_back(outside > 0 ? 0 : 255);
            }
        }
        return rgba;
    }

private:
    int size_;
    int thickness_;
    Screen screen_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < kSmallest || size > kLargest) {
        std::fprintf(stderr, "make_icon: SIZE must be %d to %d\n", kSmallest, kLargest);
        return 2;
    }
    Icon icon(size);
    icon.Draw();
    const std::vector<std::uint8_t> rgba = icon.Rgba();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
