#pragma once
// Scripted visits to the main menu: where its controls are, clicks on them in the mouse units of
// the menu mode, a whole menu visit on a fresh machine, and a check of what a part of the page
// panel shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "game/variant.h"
#include "menus/main_menu.h"
#include "support/test_machine.h"
#include "ui/font.h"

namespace quadrake::testing {

// A pixel of the menu screen well inside a control, so that both the press point (one pixel
// right and down of the mouse) and the release point fall on it.
struct Point {
    int x = 0;
    int y = 0;
};

inline constexpr Point kPlayersTab{60, 49};
inline constexpr Point kPhysicsTab{60, 64};
inline constexpr Point kGeologyTab{60, 79};
inline constexpr Point kAboutTab{60, 105};
inline constexpr Point kQuitTab{60, 120};
inline constexpr Point kStartTab{60, 146};
inline constexpr Point kResultsOk{215, 125};

// The menu mode's mouse has two units per pixel across and one down.
inline std::string MouseAt(Point p) {
    return "mouse " + std::to_string(2 * p.x) + " " + std::to_string(p.y) + "\n";
}
inline std::string ClickAt(Point p) {
    return "click " + std::to_string(2 * p.x) + " " + std::to_string(p.y) + "\n";
}

// How long a script runs: the sum of its waits, a click counting 60 ms.
inline double ScriptMs(const std::string& script) {
    double total = 0;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(start, end - start);
        if (line.rfind("click ", 0) == 0) total += 60;
        if (line.rfind("wait ", 0) == 0) total += std::stod(line.substr(5));
        start = end + 1;
    }
    return total;
}

inline std::string Repeat(const std::string& lines, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += lines;
    return script;
}

inline std::filesystem::path BuiltProgramDir() { return std::filesystem::path(QUADRAKE_BUILD_DIR) / "bin"; }

// Start-up and the built font on a fresh machine, then one visit to the main menu driven by the
// script, until the menu returns or the program ends (by Esc, "QUIT", or the script running out
// at the next poll).
struct MenuSession {
    explicit MenuSession(const std::string& script, const std::function<void(GameSettings&)>& adjust = {})
        : machine(script, 0) {
        Game& g = *machine.game;
        g.programDir = BuiltProgramDir();
        Variant classic;
        StartUp(g, classic);
        ReadFontFile(g, "quadrake.fod");
        // Without glyphs every text check would compare blank panels.
        const auto& glyphA = g.glyphs['A'];
        EXPECT_TRUE(std::any_of(glyphA.begin() + 1, glyphA.end(), [](std::int16_t row) { return row != 0; }))
            << "no menu font in " << g.programDir;
        if (adjust) adjust(g.settings);
        g.screen.SetScreenMode(kMenuMode);
        try {
            MainMenu(g, classic);
            returned = true;
        } catch (const ProgramEnd& end) {
            endStatus = end.status;
        }
    }

    Game& game() { return *machine.game; }
    const Screen& screen() const { return machine.screen; }
    // The virtual time at which the visit ended.
    double endMs() const { return machine.host->NowMs(); }

    TestMachine machine;
    bool returned = false;
    std::optional<int> endStatus;
};

struct TextAt {
    std::string text;
    int x = 0;
    int y = 0;
    int colour = 0;
    TextStyle textStyle = TextStyle::Plain;
};

struct Region {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The region of the menu screen shows exactly these texts on the grey panel: every glyph pixel
// in its place and colour, and nothing left of what was there before.
inline void ExpectRegionShows(const Game& game, Region region, const std::vector<TextAt>& texts) {
    TestMachine reference;
    Game& drawn = *reference.game;
    drawn.glyphs = game.glyphs;
    reference.screen.FillBox(region.x1, region.y1, region.x2, region.y2, 7);
    for (const TextAt& text : texts)
        DrawFontText(drawn, text.text, text.x, text.y, text.colour, text.textStyle);
    int mismatches = 0;
    std::string first;
    for (int y = region.y1; y <= region.y2; ++y) {
        for (int x = region.x1; x <= region.x2; ++x) {
            const int actual = game.screen.Pixel(x, y);
            const int expected = reference.screen.Pixel(x, y);
            // Appended piece by piece: GCC 12 warns (-Wrestrict) where a literal is put in front
            // of a temporary string.
            if (actual != expected && mismatches++ == 0) {
                first.append("(").append(std::to_string(x)).append(", ").append(std::to_string(y));
                first.append(") is ").append(std::to_string(actual));
                first.append(", expected ").append(std::to_string(expected));
            }
        }
    }
    std::string wanted;
    for (const TextAt& text : texts) wanted += " \"" + text.text + "\" at " + std::to_string(text.x);
    EXPECT_EQ(mismatches, 0) << "region should show" << wanted << "; first difference " << first;
}

// The pixels of two screens that differ.
inline std::vector<Point> Differences(const Screen& a, const Screen& b) {
    std::vector<Point> points;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) points.push_back({x, y});
        }
    }
    return points;
}

// The pixels of two menu screens that differ in the page panel above row 160, where the classic
// game's ends: extras mode's tab column has a tab more, its panels reach further down.
inline std::vector<Point> PageDifferences(const Screen& a, const Screen& b) {
    std::vector<Point> points = Differences(a, b);
    std::erase_if(points, [](const Point& p) { return p.x <= 100 || p.y >= 160; });
    return points;
}

}  // namespace quadrake::testing
