#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/physics_page.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

constexpr Point kGravityUp{245, 67};
constexpr Point kGravityDown{255, 67};
// The read-out and nothing else: from left of its leftmost place to just before the arrows.
constexpr Region kReadout{195, 63, 241, 75};

TEST(PhysicsPageTest, ArrowsStepGravityByATenthUpToItsLimits) {
    struct Case {
        float start;
        Point arrow;
        int clicks;
        float gravity;
        std::string readout;
        int x;
    };
    const std::vector<Case> cases{
        {9.8f, kGravityUp, 1, 9.9f, "9.9 M/S", 205},
        // Two characters instead of three: the read-out moves 5 pixels right.
        {9.8f, kGravityUp, 2, 10, "10 M/S", 210},
        {9.8f, kGravityDown, 1, 9.7f, "9.7 M/S", 205},
        {10, kGravityDown, 1, 9.9f, "9.9 M/S", 205},
        {99.9f, kGravityUp, 1, 100, "100 M/S", 205},
        {99.9f, kGravityUp, 3, 100, "100 M/S", 205},
        {0.2f, kGravityDown, 1, 0.1f, ".1 M/S", 210},
        {0.2f, kGravityDown, 3, 0.1f, ".1 M/S", 210},
        {0.1f, kGravityUp, 4, 0.5f, ".5 M/S", 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " and " + std::to_string(c.clicks) + " clicks to " +
                     c.readout);
        MenuSession session(ClickAt(kPhysicsTab) + Repeat(ClickAt(c.arrow), c.clicks),
                            [&](GameSettings& s) { s.gravity = c.start; });
        EXPECT_EQ(session.game().settings.gravity, c.gravity);
        ExpectRegionShows(session.game(), kReadout, {{c.readout, c.x, 65, 34}});
    }
}

// Every tenth from 0.1 to 100 in turn, going up and coming down again, with no value skipped,
// repeated or carrying a rounding error into its text.
TEST(PhysicsPageTest, GravityPassesEveryTenthOfTheRange) {
    TestMachine machine;
    Game& game = *machine.game;
    game.settings.gravity = 0.1f;
    // Appended piece by piece: GCC 12 warns (-Wrestrict) where a literal is put in front of a
    // temporary string.
    const auto tenths = [](int k) {
        std::string text = k >= 10 ? std::to_string(k / 10) : "";
        if (k % 10 != 0) text.append(".").append(std::to_string(k % 10));
        return text;
    };
    for (int k = 2; k <= 1000; ++k) {
        ASSERT_EQ(PhysicsPageClick(game, 7), PageOutcome::Handled);
        ASSERT_EQ(NumberText(game.settings.gravity), tenths(k)) << "going up";
    }
    for (int k = 999; k >= 1; --k) {
        ASSERT_EQ(PhysicsPageClick(game, 8), PageOutcome::Handled);
        ASSERT_EQ(NumberText(game.settings.gravity), tenths(k)) << "coming down";
    }
}

TEST(PhysicsPageTest, OnlyTheTwoArrowsBelongToThePage) {
    TestMachine machine;
    Game& game = *machine.game;
    game.settings.gravity = 9.8f;
    for (int id : {9, 10, 16, 19, 20, 999}) {
        EXPECT_EQ(PhysicsPageClick(game, id), PageOutcome::NotHandled) << id;
    }
    EXPECT_EQ(game.settings.gravity, 9.8f);
}

}  // namespace
}  // namespace quadrake::testing
