// The physics page in extras mode: the rule of the blasts, ONE HIT or DAMAGE, a switch under the
// classic page's lines; the classic page has none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/menu_visit.h"
#include "support/golden.h"

namespace quadrake::testing {
namespace {

constexpr Point kOneHit{185, 123};
constexpr Point kDamage{235, 123};
constexpr Point kGravityUp{245, 67};
// The geology page's erosion arrows, whose areas lie where no other page's do.
constexpr Point kErosionUp{225, 74};

// One visit to the main menu on a fresh machine, first to the physics page.
struct PhysicsPageVisit : MenuVisit {
    PhysicsPageVisit(const std::string& clicks, bool extras)
        : MenuVisit("wait 100\n" + ClickAt(kPhysicsTab) + clicks, extras) {}
};

void ExpectSwitchShows(const Game& game, bool damage) {
    ExpectRegionShows(game, {138, 110, 288, 130},
                      {{"EDITABLE", 140, 112, 122},
                       {"BLASTS:", 140, 122, 34},
                       {"ONE HIT", 180, 122, damage ? 78 : 14},
                       {"/", 220, 122, 8},
                       {"DAMAGE", 230, 122, damage ? 14 : 78}});
}

TEST(BlastRuleControlTest, TheSwitchChoosesTheRuleAndShowsIt) {
    struct Case {
        const char* name;
        std::string clicks;
        bool damage;
    };
    const std::vector<Case> cases{
        {"start-up: ONE HIT", "", false},
        {"DAMAGE", ClickAt(kDamage), true},
        {"DAMAGE twice", ClickAt(kDamage) + ClickAt(kDamage), true},
        {"and back", ClickAt(kDamage) + ClickAt(kOneHit), false},
        {"the slash between chooses nothing", ClickAt(kDamage) + ClickAt({222, 123}), true},
        {"kept over another page", ClickAt(kDamage) + ClickAt(kGeologyTab) + ClickAt(kPhysicsTab), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsPageVisit visit(c.clicks, true);
        EXPECT_EQ(visit.game().extras.damage, c.damage);
        ExpectSwitchShows(visit.game(), c.damage);
    }
}

TEST(BlastRuleControlTest, TheRestOfThePageAndTheOtherPagesAnswerAsBefore) {
    // The gravity's arrows on this page and, after it, the geology page's erosion arrow: the
    // switch's areas left behind cover no other control.
    const std::string clicks = ClickAt(kGravityUp) + ClickAt(kGeologyTab) + ClickAt(kErosionUp);
    PhysicsPageVisit classic(clicks, false);
    PhysicsPageVisit extras(clicks, true);
    EXPECT_EQ(extras.game().settings.gravity, 9.9f);
    EXPECT_EQ(extras.game().settings.gravity, classic.game().settings.gravity);
    EXPECT_EQ(extras.game().settings.erosionFactor, classic.game().settings.erosionFactor);
    EXPECT_NE(extras.game().settings.erosionFactor, 0.98f);
    EXPECT_TRUE(PageDifferences(classic.game().screen, extras.game().screen).empty());
}

TEST(BlastRuleControlTest, ThePhysicsPageOfExtrasMode) {
    PhysicsPageVisit visit(ClickAt(kDamage), true);
    ExpectScreenMatchesGolden(visit.game().screen, "extras/menu_physics_damage");
}

TEST(BlastRuleControlTest, TheClassicPageHasNoSwitch) {
    PhysicsPageVisit untouched("", false);
    PhysicsPageVisit clicked(ClickAt(kDamage) + ClickAt(kOneHit), false);
    EXPECT_FALSE(clicked.game().extras.damage);
    // No id past the players page's 20, which the menu opened on.
    EXPECT_EQ(clicked.game().ButtonCount, 20);
    EXPECT_TRUE(Differences(untouched.game().screen, clicked.game().screen).empty());
    ExpectScreenMatchesGolden(untouched.game().screen, "menu_physics");
}

}  // namespace
}  // namespace quadrake::testing
