#pragma once
// The main menu's column of tabs: each tab's label, row and id, the rows of the lines that part its
// groups and how far down the panels reach; the classic game's column, which a variant may give
// with tabs of its own pages.

#include <array>
#include <span>
#include <string_view>

namespace quadrake {

struct MenuTab {
    std::string_view label;
    int y;
    int margin;
    int textColour;
    int id;  // 1 to 6 for the menu's own; a variant's page beyond every page's ids
};

struct TabColumn {
    std::span<const MenuTab> tabs;
    std::array<int, 2> dividerRows;
    int bottom;  // the last row of the tab panel and of the page panel beside it
};

// The menu's own tabs' ids; a page's ids start above them.
inline constexpr int kPlayersTab = 1;
inline constexpr int kPhysicsTab = 2;
inline constexpr int kGeologyTab = 3;
inline constexpr int kAboutTab = 4;
inline constexpr int kQuitTab = 5;
inline constexpr int kStartTab = 6;

// Every tab ends at x 90: five pixels per character plus the margin.
inline constexpr int kTabX = 39;
inline constexpr std::array<MenuTab, 6> kMenuTabs{{
    {"PLAYERS", 44, 16, 15, kPlayersTab},
    {"PHYSICS", 59, 16, 15, kPhysicsTab},
    {"GEOLOGY", 74, 16, 15, kGeologyTab},
    {" ABOUT ", 100, 16, 15, kAboutTab},
    {"QUIT", 115, 31, 15, kQuitTab},
    {" START ", 141, 16, 14, kStartTab},
}};
inline constexpr TabColumn kMenuTabColumn{kMenuTabs, {93, 134}, 160};

}  // namespace quadrake
