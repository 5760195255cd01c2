// The computer players' choice of weapon: FAIR and SHARP by the battlefield before them (a table
// of small battlefields, each showing one situation), EASY almost at random among the weapons it
// has, and the stock: a weapon that has run out is never chosen.

#include "extras/weapon_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "extras/player_kinds.h"
#include "machine/machine.h"
#include "state/game.h"
#include "state/weapons.h"

namespace quadrake::testing {
namespace {

using Stock = std::array<int, kWeapons.size()>;

constexpr Stock kFullStock{1, 2, 2, 2, 2, 2};

int WeaponNamed(std::string_view name) {
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        if (kWeapons[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no weapon " << name;
    return 0;
}

std::string_view NameOf(int weapon) { return kWeapons[static_cast<std::size_t>(weapon)].name; }

// Player 1, the computer player, at (0, 0); player 2, its target, at (0, 25) or nearer; the ground
// given by a formula and every player standing on it.
struct Battlefield {
    Machine machine{0};
    Game game{machine};

    Battlefield(float targetY, const std::function<float(int, int)>& ground) {
        game.settings.numPlayers = 2;
        Place(1, 0, 0);
        Place(2, 0, targetY);
        for (int x = gridXLo; x <= gridXHi; ++x) {
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = ground(x, y);
        }
        for (int p = 1; p <= 4; ++p) game.players.posZ[static_cast<std::size_t>(p)] = Ground(p);
        game.extras.computers[1].shotsSeen = 1;
    }
    void Place(int player, float x, float y) {
        const auto p = static_cast<std::size_t>(player);
        game.players.posX[p] = x;
        game.players.posY[p] = y;
        game.players.state[p] = InPlay;
    }
    float Ground(int player) const {
        const auto p = static_cast<std::size_t>(player);
        return game.heightMap(ToInt(game.players.posX[p]), ToInt(game.players.posY[p]));
    }
    int Choose(float type, const Stock& stock = kFullStock) {
        return ChooseWeapon(game, 1, type, stock, game.extras);
    }
};

float Flat(int /*x*/, int /*y*/) { return 2; }

// A bowl six units across around (0, ty), its floor at 2, the ground at 5.6 beyond it.
std::function<float(int, int)> Bowl(int ty) {
    return [ty](int x, int y) {
        const int r2 = x * x + (y - ty) * (y - ty);
        return 2 + 0.1f * static_cast<float>(std::min(r2, 36));
    };
}

// A cone four units high on (0, ty), on ground at 2.
std::function<float(int, int)> Cone(int ty) {
    return [ty](int x, int y) {
        const float r = std::sqrt(static_cast<float>(x * x + (y - ty) * (y - ty)));
        return 2 + std::max(0.0f, 4 - r);
    };
}

// Ground falling towards +y, past the target and on to the grid's edge.
float DownTowardsTheTarget(int /*x*/, int y) { return 12 - 0.3f * static_cast<float>(y); }

struct Situation {
    const char* what;
    float type;
    float targetY;
    std::function<float(int, int)> ground;
    std::function<void(Battlefield&)> also;  // the rest of the situation, when there is more
    Stock stock;
    std::string_view chosen;
};

TEST(WeaponChoiceTest, FairAndSharpChooseByTheSituation) {
    const auto windUnknown = [](Battlefield& b) { b.game.extras.computers[1].shotsSeen = 0; };
    const auto targetLeads = [](Battlefield& b) { b.game.players.score[2] = 1; };
    const auto shooterInAPit = [](Battlefield& b) {
        b.game.heightMap(0, 0) = 1;
        b.game.players.posZ[1] = 1;
    };
    const auto shooterOnAPlateau = [](Battlefield& b) {
        b.game.heightMap(0, 0) = 6;
        b.game.players.posZ[1] = 6;
    };
    const auto aPeakBesideHim = [](Battlefield& b) { b.game.heightMap(2, 26) = 7; };
    const auto thirdPlayerLeads = [](Battlefield& b) {
        b.game.settings.numPlayers = 3;
        b.Place(3, 25, 25);
        b.game.players.posZ[3] = 2;
        b.game.players.score[2] = 1;
        b.game.players.score[3] = 2;
    };
    const auto behindInTheMatch = [](Battlefield& b) {
        b.game.extras.match.totalScore[1] = 1;
        b.game.extras.match.totalScore[2] = 2;
    };
    const auto aheadInTheMatch = [](Battlefield& b) {
        b.game.extras.match.totalScore[1] = 2;
        b.game.players.score[2] = 1;
    };
    Stock noRoller = kFullStock;
    noRoller[static_cast<std::size_t>(WeaponNamed("ROLLER"))] = 0;
    Stock noCluster = kFullStock;
    noCluster[static_cast<std::size_t>(WeaponNamed("CLUSTER"))] = 0;
    Stock noDigger = kFullStock;
    noDigger[static_cast<std::size_t>(WeaponNamed("DIGGER"))] = 0;
    const Stock onlyMissiles{5, 0, 0, 0, 0, 0};
    const Situation situations[] = {
        {"far on flat ground, the wind read", kSharpType, 25, Flat, {}, kFullStock, "MISSILE"},
        {"the wind not yet known", kSharpType, 25, Flat, windUnknown, kFullStock, "CLUSTER"},
        {"the wind not yet known, no cluster left", kSharpType, 25, Flat, windUnknown, noCluster, "MISSILE"},
        {"close and sure", kSharpType, 18, Flat, {}, kFullStock, "DIGGER"},
        {"close, no digger left", kSharpType, 18, Flat, {}, noDigger, "MISSILE"},
        {"close, the wind not yet known", kSharpType, 18, Flat, windUnknown, kFullStock, "CLUSTER"},
        {"on a hilltop", kSharpType, 25, Cone(25), {}, kFullStock, "BIG SHOT"},
        {"on a hill, a higher peak beside him", kSharpType, 25, Cone(25), aPeakBesideHim, kFullStock,
         "MISSILE"},
        {"below on flat ground", kSharpType, 25, Flat, shooterOnAPlateau, kFullStock, "MISSILE"},
        {"below in a bowl", kSharpType, 25, Bowl(25), {}, kFullStock, "ROLLER"},
        {"below in a bowl, the wind not yet known", kSharpType, 25, Bowl(25), windUnknown, kFullStock,
         "ROLLER"},
        {"below in a bowl, no roller left", kSharpType, 25, Bowl(25), {}, noRoller, "MISSILE"},
        {"in a bowl, the shooter lower still", kSharpType, 25, Bowl(25), shooterInAPit, kFullStock,
         "MISSILE"},
        {"below on a slope running past him",
         kSharpType,
         25,
         DownTowardsTheTarget,
         {},
         kFullStock,
         "MISSILE"},
        {"losing to the target", kSharpType, 25, Flat, targetLeads, kFullStock, "DIRT BALL"},
        {"losing, the leader another", kSharpType, 25, Flat, thirdPlayerLeads, kFullStock, "MISSILE"},
        {"behind the target in the match", kSharpType, 25, Flat, behindInTheMatch, kFullStock, "DIRT BALL"},
        {"ahead of the target in the match", kSharpType, 25, Flat, aheadInTheMatch, kFullStock, "MISSILE"},
        {"nothing but missiles", kSharpType, 25, Bowl(25), windUnknown, onlyMissiles, "MISSILE"},
        // FAIR's hand scatters its shots wider than the missile's reach: the big shot forgives it,
        // and it is never sure enough for the digger.
        {"FAIR far on flat ground", kFairType, 25, Flat, {}, kFullStock, "BIG SHOT"},
        {"FAIR close", kFairType, 18, Flat, {}, kFullStock, "BIG SHOT"},
        {"FAIR the wind not yet known", kFairType, 25, Flat, windUnknown, kFullStock, "CLUSTER"},
        {"FAIR below in a bowl", kFairType, 25, Bowl(25), {}, kFullStock, "ROLLER"},
        {"FAIR losing, no big shot", kFairType, 25, Flat, targetLeads, Stock{1, 0, 2, 2, 2, 2}, "DIRT BALL"},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.what);
        Battlefield battlefield(s.targetY, s.ground);
        if (s.also) s.also(battlefield);
        const std::uint64_t draws = battlefield.game.extras.randomDraws;
        EXPECT_EQ(NameOf(battlefield.Choose(s.type, s.stock)), s.chosen);
        // Their judgement draws no numbers: their aim's luck stays as it was.
        EXPECT_EQ(battlefield.game.extras.randomDraws, draws);
    }
}

TEST(WeaponChoiceTest, WithNobodyLeftToAimAtEveryKindFiresTheMissile) {
    for (const float type : {kEasyType, kFairType, kSharpType}) {
        SCOPED_TRACE(KindName(type));
        Battlefield battlefield(25, Bowl(25));
        battlefield.game.players.state[2] = KnockedOut;
        EXPECT_EQ(NameOf(battlefield.Choose(type)), "MISSILE");
        EXPECT_EQ(battlefield.game.extras.randomDraws, 0U);
    }
}

// Over many shots on flat ground far from its target, EASY takes each weapon it has that can knock
// a player out about as often as any other, and the big shot (its choice there, its hand being
// shaky) a quarter of the shots more; never one it has run out of, nor the dirt ball, which at
// random would only raise cover in front of its rival. Every number it draws is counted.
TEST(WeaponChoiceTest, EasyChoosesAlmostAtRandomAmongTheWeaponsItHas) {
    constexpr int kShots = 8000;
    struct Case {
        Stock stock;
        int held;  // weapons in stock that can knock a player out, the missile's included
    };
    const Case cases[] = {{kFullStock, 5},
                          {Stock{1, 1, 0, 3, 0, 1}, 4},
                          {Stock{1, 0, 0, 0, 2, 0}, 1},
                          {Stock{1, 0, 0, 0, 0, 0}, 1}};
    const int bigShot = WeaponNamed("BIG SHOT");
    for (const Case& c : cases) {
        Battlefield battlefield(25, Flat);
        const std::mt19937 before = battlefield.game.extras.random;
        std::map<int, int> times;
        for (int i = 0; i < kShots; ++i) ++times[battlefield.Choose(kEasyType, c.stock)];
        for (std::size_t w = 0; w < kWeapons.size(); ++w) {
            SCOPED_TRACE(kWeapons[w].name);
            const int weapon = static_cast<int>(w);
            const bool held = w == 0 || (c.stock[w] > 0 && kWeapons[w].reach > 0);
            double share = held ? 0.75 / c.held : 0;
            if (weapon == (c.stock[static_cast<std::size_t>(bigShot)] > 0 ? bigShot : 0)) share += 0.25;
            EXPECT_NEAR(static_cast<double>(times[weapon]) / kShots, share, 0.02);
            if (!held) {
                EXPECT_EQ(times[weapon], 0);
            }
        }
        std::mt19937 counted = before;
        counted.discard(battlefield.game.extras.randomDraws);
        EXPECT_EQ(counted, battlefield.game.extras.random);
        EXPECT_GT(battlefield.game.extras.randomDraws, static_cast<std::uint64_t>(kShots));
    }
}

}  // namespace
}  // namespace quadrake::testing
