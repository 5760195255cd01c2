// The computer kinds against a target that stands still, over a fixed set of seeded battles:
// SHARP hits sooner than FAIR, FAIR sooner than EASY, and neither FAIR nor SHARP ever knocks
// itself out. bench/target_practice_main.cpp gives the full figures over 1,000 battles.

#include <gtest/gtest.h>

#include <vector>

#include "extras/player_kinds.h"
#include "state/extras.h"
#include "target_practice.h"

namespace quadrake::testing {
namespace {

bench::KindFigures Practise(float type, int battles) {
    std::vector<bench::PracticeBattle> played;
    for (int seed = 1; seed <= battles; ++seed) played.push_back(bench::PlayTargetPractice(type, seed));
    return bench::FiguresOf(played);
}

TEST(KindsOrderTest, SharpHitsSoonerThanFairAndFairSoonerThanEasy) {
    const int battles = 60;
    const bench::KindFigures easy = Practise(kEasyType, battles);
    const bench::KindFigures fair = Practise(kFairType, battles);
    const bench::KindFigures sharp = Practise(kSharpType, battles);
    EXPECT_LT(sharp.medianShots, fair.medianShots);
    EXPECT_LT(fair.medianShots, easy.medianShots);
    EXPECT_LE(sharp.ninetiethShots, fair.ninetiethShots);
    EXPECT_LE(fair.ninetiethShots, easy.ninetiethShots);
    EXPECT_LT(sharp.meanShotsToHit, fair.meanShotsToHit);
    EXPECT_LT(fair.meanShotsToHit, easy.meanShotsToHit);
    EXPECT_LE(sharp.missedBattles, fair.missedBattles);
    EXPECT_LE(fair.missedBattles, easy.missedBattles);
    EXPECT_EQ(fair.selfHits, 0);
    EXPECT_EQ(sharp.selfHits, 0);
}

}  // namespace
}  // namespace quadrake::testing
