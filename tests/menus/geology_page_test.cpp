/*
 * Checks the geology page in two ways. Scripted clicks run through a whole menu session, after
 * which the settings and a small region of the screen are compared with what is expected; the last
 * test calls GeologyPageClick directly and looks at its outcome. A session opens on the players
 * page, so each script clicks the geology tab first. ExpectRegionShows is given all the text that
 * reaches into a region, that of neighbouring rows included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/geology_page.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

constexpr Point kTraceOn{188, 67};
constexpr Point kTraceOff{230, 67};
constexpr Point kErosionUp{225, 74};
constexpr Point kErosionDown{235, 74};
constexpr Region kTraceSwitch{183, 63, 241, 70};
constexpr Region kErosionReadout{196, 71, 221, 82};

// The slash keeps colour 8 whichever word is chosen, so only the colours of the two words are
// passed in: 14 for the chosen one, 78 for the other.
std::vector<TextAt> TraceSwitch(int onColour, int offColour) {
    return {{"ON", 185, 65, onColour}, {"/", 208, 65, 8}, {"OFF", 225, 65, offColour}};
}

TEST(GeologyPageTest, TraceSwitchHighlightsTheChosenWord) {
    struct Case {
        std::string name;
        std::string clicks;
        Trace trace;
        int onColour;
        int offColour;
    };
    const std::vector<Case> cases{
        {"start-up", "", Trace::Off, 78, 14},
        {"ON", ClickAt(kTraceOn), Trace::On, 14, 78},
        {"ON then OFF", ClickAt(kTraceOn) + ClickAt(kTraceOff), Trace::Off, 78, 14},
        {"ON then OFF then ON", ClickAt(kTraceOn) + ClickAt(kTraceOff) + ClickAt(kTraceOn), Trace::On, 14,
         78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSession session(ClickAt(kGeologyTab) + c.clicks);
        EXPECT_EQ(session.game().settings.trace, c.trace);
        ExpectRegionShows(session.game(), kTraceSwitch, TraceSwitch(c.onColour, c.offColour));
    }
}

// Eighteen steps up from 2% reach 20%, twenty steps down from there reach 0%; each click shows
// the next whole percentage, and clicks past either end change nothing.
TEST(GeologyPageTest, ErosionStepsThroughEveryPercentageFromZeroToTwenty) {
    const auto check = [](const std::string& clicks, int percent) {
        MenuSession session(ClickAt(kGeologyTab) + clicks);
        // The lowest lines of the slash reach into the region.
        ExpectRegionShows(session.game(), kErosionReadout,
                          {{"/", 208, 65, 8}, {std::to_string(percent) + "%", 198, 72, 34}});
        const float factor = session.game().settings.erosionFactor;
        // The setting holds one minus the erosion: 0.98 stands for 2% and 1 for 0%. A single
        // cannot hold 0.98 exactly, so the conversion has to absorb a small error to give 2.
        EXPECT_EQ(ToInt((1 - factor) * 100), percent);
        return factor;
    };
    for (int up = 0; up <= 20; ++up) {
        SCOPED_TRACE(std::to_string(up) + " up");
        check(Repeat(ClickAt(kErosionUp), up), std::min(2 + up, 20));
    }
    const std::string toTwenty = Repeat(ClickAt(kErosionUp), 18);
    for (int down = 0; down <= 22; ++down) {
        SCOPED_TRACE(std::to_string(down) + " down from 20%");
        const float factor = check(toTwenty + Repeat(ClickAt(kErosionDown), down), std::max(20 - down, 0));
        if (down >= 20) {
            // The last step has to land on exactly 1, with no rounding error left over from the
            // steps before it.
            EXPECT_EQ(factor, 1.0f);
        }
    }
}

TEST(GeologyPageTest, LandscapeShowsItsWordEndingInColumn223) {
    struct Case {
        float landscape;
        std::vector<TextAt> shown;
    };
    // The lowest lines of the hill height row reach into the region.
    const TextAt label{"HILL HEIGHT:", 140, 102, 34};
    const TextAt value{"6", 220, 102, 4};
    // Letters are five pixels apart, so the six of SMOOTH start at 195 and the five of ROUGH at
    // 200 to end in the same column. Landscape 3 has no word.
    const std::vector<Case> cases{
        {1, {label, value, {"ROUGH", 200, 109, 4}}},
        {5, {label, value, {"HILLY", 200, 109, 4}}},
        {8, {label, value, {"SMOOTH", 195, 109, 4}}},
        {3, {label, value}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        MenuSession session(ClickAt(kGeologyTab), [&](GameSettings& s) { s.landscape = c.landscape; });
        ExpectRegionShows(session.game(), {190, 107, 240, 119}, c.shown);
    }
}

TEST(GeologyPageTest, OnlyASwitchOfTheTraceAsksForAFullRedraw) {
    TestMachine machine;
    Game& game = *machine.game;
    game.settings.trace = Trace::Off;
    game.settings.erosionFactor = 0.98f;
    // Each call starts from the trace the one before it left, so the order matters: id 8 chooses
    // OFF, which is merely Handled while the trace is off and asks for a Redraw once id 7 has
    // turned it on.
    EXPECT_EQ(GeologyPageClick(game, 8), PageOutcome::Handled);
    EXPECT_EQ(GeologyPageClick(game, 7), PageOutcome::Redraw);
    EXPECT_EQ(game.settings.trace, Trace::On);
    EXPECT_EQ(GeologyPageClick(game, 7), PageOutcome::Handled);
    EXPECT_EQ(GeologyPageClick(game, 8), PageOutcome::Redraw);
    EXPECT_EQ(game.settings.trace, Trace::Off);
    EXPECT_EQ(GeologyPageClick(game, 9), PageOutcome::Handled);
    EXPECT_EQ(GeologyPageClick(game, 10), PageOutcome::Handled);
    for (int id : {11, 16, 19, 20, 999}) EXPECT_EQ(GeologyPageClick(game, id), PageOutcome::NotHandled) << id;
}

}  // namespace
}  // namespace quadrake::testing
