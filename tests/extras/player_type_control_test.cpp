// The players page in extras mode: the player type is a four-way switch for the selected player,
// with every player's type listed beneath; the rest of the page is the classic page.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "extras/menu_visit.h"
#include "extras/player_kinds.h"
#include "menus/main_menu.h"
#include "support/menu_session.h"
#include "support/variant_of.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

// Entry 0 is a filler, so a player's number from 1 to 4 is the index of his slot. The other
// per-player arrays of these tests leave entry 0 unused in the same way.
constexpr std::array<Point, 5> kSlot{{{}, {160, 77}, {220, 77}, {160, 87}, {220, 87}}};
constexpr Point kMorePlayers{215, 97};
constexpr Point kFewerPlayers{225, 97};
// The switch's words at y 115, in the order of kPlayerKinds.
constexpr std::array<int, 4> kKindX{140, 180, 215, 250};
// A click point is taken 4 right of the word's left edge and one row below its top at 115, so it
// falls on the letters: KindAt(2) is (219, 116).
Point KindAt(std::size_t kind) { return {kKindX[kind] + 4, 116}; }

// The list: "1 HUMAN" for each player, in the columns of the slots.
constexpr std::array<Point, 5> kListAt{{{}, {140, 128}, {200, 128}, {140, 137}, {200, 137}}};

// One visit to the main menu on a fresh machine, in extras mode or not.
struct PlayersPageVisit : MenuVisit {
    PlayersPageVisit(const std::string& clicks, bool extras) : MenuVisit("wait 100\n" + clicks, extras) {}
};

std::string NameOf(float type) { return std::string(KindName(type)); }

// The switch shows the type of the selected player in yellow, the other three in light blue.
void ExpectSwitchShows(const Game& game, float type) {
    // Each word's colour is chosen by comparing types, not positions, so the caller passes a type
    // such as kFairType and needs no index into kPlayerKinds.
    std::vector<TextAt> texts;
    for (std::size_t i = 0; i < kPlayerKinds.size(); ++i) {
        texts.push_back(
            {std::string(kPlayerKinds[i].name), kKindX[i], 115, kPlayerKinds[i].type == type ? 14 : 78});
    }
    for (const int x : {170, 205, 240}) texts.push_back({"/", x, 115, 8});
    ExpectRegionShows(game, {138, 113, 280, 124}, texts);
}

// Both arrays are indexed by player number. All four players are expected in the list, also those
// not taking part; just their colour tells them apart. A human player 1 gives "1 HUMAN" at (140,
// 128).
void ExpectListShows(const Game& game, const std::array<float, 5>& types, const std::array<int, 5>& colours) {
    std::vector<TextAt> texts;
    for (std::size_t p = 1; p <= 4; ++p) {
        texts.push_back({std::to_string(p) + " " + NameOf(types[p]), kListAt[p].x, kListAt[p].y, colours[p]});
    }
    ExpectRegionShows(game, {138, 126, 288, 146}, texts);
}

TEST(PlayerTypeControlTest, EveryKindCanBeChosenForEveryPlayer) {
    // A visit starts with two players, so two clicks raise the count to four. Without them slots 3
    // and 4 could not be selected, and the later clicks would change the type of player 1.
    const std::string four = ClickAt(kMorePlayers) + ClickAt(kMorePlayers);
    for (int player = 1; player <= MaxPlayers; ++player) {
        for (std::size_t kind = 0; kind < kPlayerKinds.size(); ++kind) {
            const float type = kPlayerKinds[kind].type;
            SCOPED_TRACE("player " + std::to_string(player) + " " + NameOf(type));
            // Another kind first, so that every choice is a change.
            const std::size_t other = (kind + 1) % kPlayerKinds.size();
            // The order of the clicks matters: first the count, then the slot, then the kinds,
            // which apply to the player selected at that time. For the last kind, index 3, the
            // other kind wraps round to index 0.
            PlayersPageVisit visit(four + ClickAt(kSlot[static_cast<std::size_t>(player)]) +
                                       ClickAt(KindAt(other)) + ClickAt(KindAt(kind)),
                                   true);
            // The three players not selected are expected to stay human, so a choice that also
            // reached another player makes the comparison of the whole array fail.
            std::array<float, 5> types{0, kHumanType, kHumanType, kHumanType, kHumanType};
            types[static_cast<std::size_t>(player)] = type;
            EXPECT_EQ(visit.game().settings.playerType,
                      (PerPlayer{types[0], types[1], types[2], types[3], types[4]}));
            ExpectSwitchShows(visit.game(), type);
            std::array<int, 5> colours{0, 78, 78, 78, 78};
            colours[static_cast<std::size_t>(player)] = 14;
            ExpectListShows(visit.game(), types, colours);
        }
    }
}

TEST(PlayerTypeControlTest, TheSwitchFollowsTheSelectedPlayerAndTheListWhoTakesPart) {
    const Point fair = KindAt(2);
    const Point sharp = KindAt(3);
    struct Case {
        std::string name;
        std::string clicks;
        // The type of whoever is selected after the last click, while types holds what the
        // settings keep for all four players.
        float shown;
        std::array<float, 5> types;
        std::array<int, 5> colours;
    };
    const float h = kHumanType;
    // Colour 14 marks the selected player, 78 another one taking part and 8 one who is not. In the
    // fourth case the count goes from 2 to 3, player 3 is selected and made fair, then the count
    // drops to 2. The selection falls back to player 2, so the switch shows human, yet player 3
    // keeps his fair type and is listed in colour 8.
    const std::vector<Case> cases{
        {"start-up", "", h, {0, h, h, h, h}, {0, 14, 78, 8, 8}},
        {"player 2 sharp",
         ClickAt(kSlot[2]) + ClickAt(sharp),
         kSharpType,
         {0, h, kSharpType, h, h},
         {0, 78, 14, 8, 8}},
        {"then player 1 again",
         ClickAt(kSlot[2]) + ClickAt(sharp) + ClickAt(kSlot[1]),
         h,
         {0, h, kSharpType, h, h},
         {0, 14, 78, 8, 8}},
        {"three players, player 3 fair, one fewer",
         ClickAt(kMorePlayers) + ClickAt(kSlot[3]) + ClickAt(fair) + ClickAt(kFewerPlayers),
         h,
         {0, h, h, kFairType, h},
         {0, 78, 14, 8, 8}},
        {"a player not taking part cannot be chosen",
         ClickAt(kSlot[4]) + ClickAt(sharp),
         kSharpType,
         {0, kSharpType, h, h, h},
         {0, 14, 78, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh machine, so its clicks have to repeat any earlier steps it
        // builds on.
        PlayersPageVisit visit(c.clicks, true);
        EXPECT_EQ(visit.game().settings.playerType,
                  (PerPlayer{0, c.types[1], c.types[2], c.types[3], c.types[4]}));
        ExpectSwitchShows(visit.game(), c.shown);
        ExpectListShows(visit.game(), c.types, c.colours);
    }
}

// Everything of the page outside the player type is drawn and answers as on the classic page.
TEST(PlayerTypeControlTest, TheRestOfThePageIsTheClassicPage) {
    const std::vector<std::string> clickRuns{
        "",
        ClickAt(kMorePlayers) + ClickAt(kSlot[3]) + ClickAt({272, 77}),
        ClickAt(kMorePlayers) + ClickAt(kMorePlayers) + ClickAt(kSlot[4]) + ClickAt({267, 87}) +
            ClickAt(kFewerPlayers),
    };
    for (const std::string& clicks : clickRuns) {
        PlayersPageVisit classic(clicks, false);
        PlayersPageVisit extras(clicks, true);
        EXPECT_EQ(extras.game().settings.numPlayers, classic.game().settings.numPlayers);
        EXPECT_EQ(extras.game().settings.selectedPlayer, classic.game().settings.selectedPlayer);
        EXPECT_EQ(extras.game().settings.missileColour, classic.game().settings.missileColour);
        const std::vector<Point> differing = PageDifferences(classic.game().screen, extras.game().screen);
        for (const Point& p : differing) {
            // Only the part below the player count, inside the page panel, may differ.
            EXPECT_TRUE(p.y >= 104 && p.y < 160 && p.x > 130 && p.x < 290)
                << "(" << p.x << ", " << p.y << ")";
        }
        EXPECT_FALSE(differing.empty());
        for (int id = 1; id <= 20; ++id) {
            const auto i = static_cast<std::size_t>(id);
            EXPECT_EQ(extras.game().buttons.x1[i], classic.game().buttons.x1[i]) << "id " << id;
            EXPECT_EQ(extras.game().buttons.y1[i], classic.game().buttons.y1[i]) << "id " << id;
        }
    }
}

TEST(PlayerTypeControlTest, TheClassicPageHasNoSwitch) {
    PlayersPageVisit untouched("", false);
    // Two clicks where the switch's words would be and one on player 2's place in the list.
    // Comparing with an untouched visit shows that they change no pixel either.
    PlayersPageVisit clicked(ClickAt(KindAt(3)) + ClickAt(KindAt(1)) + ClickAt({205, 128}), false);
    EXPECT_EQ(clicked.game().settings.playerType, (PerPlayer{0, 1, 1, 1, 1}));
    EXPECT_EQ(clicked.game().ButtonCount, 20);
    EXPECT_TRUE(Differences(untouched.game().screen, clicked.game().screen).empty());
    ExpectRegionShows(
        clicked.game(), {138, 113, 288, 131},
        {{"UNEDITABLE", 140, 115, 122}, {"PLAYER TYPE:", 140, 122, 34}, {"HUMAN", 200, 122, 4}});
}

}  // namespace
}  // namespace quadrake::testing
