// The shop of a match in extras mode: what a player can buy and give back for his money, what a
// computer player buys, the shop's page played by a script, and the shop between two battles.

#include "extras/shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "extras/shop_page.h"
#include "game/game_cycle.h"
#include "json/extras_dump.h"
#include "support/golden.h"
#include "support/menu_session.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

constexpr std::size_t kMissileAt = 0, kBigShot = 1, kCluster = 2, kRoller = 3, kDirtBall = 4, kDigger = 5;
using Stock = std::array<int, kWeapons.size()>;

// Buying and giving back on one visit of player 2, who came with 100 and two rollers.
TEST(ShopTest, APlayerBuysForHisMoneyAndGivesBackOnlyWhatHeBoughtThere) {
    struct Step {
        const char* name;
        bool buy;  // else give back
        std::size_t weapon;
        int money;
        Stock stock;
    };
    const std::vector<Step> steps{
        {"a big shot", true, kBigShot, 40, {0, 1, 0, 2, 0, 0}},
        {"a cluster is dearer than what is left", true, kCluster, 40, {0, 1, 0, 2, 0, 0}},
        {"the missile is not sold", true, kMissileAt, 40, {0, 1, 0, 2, 0, 0}},
        {"a dirt ball", true, kDirtBall, 20, {0, 1, 0, 2, 1, 0}},
        {"the big shot back", false, kBigShot, 80, {0, 0, 0, 2, 1, 0}},
        {"no second big shot to give back", false, kBigShot, 80, {0, 0, 0, 2, 1, 0}},
        {"a roller he held before goes not back", false, kRoller, 80, {0, 0, 0, 2, 1, 0}},
        {"a cluster now", true, kCluster, 30, {0, 0, 1, 2, 1, 0}},
        {"a digger for all that is left", true, kDigger, 0, {0, 0, 1, 2, 1, 1}},
        {"nothing for nothing", true, kDirtBall, 0, {0, 0, 1, 2, 1, 1}},
    };
    Machine machine(0);
    Game game(machine);
    game.extras.money = {0, 5, 100, 5, 5};
    game.extras.arsenal.stock[2][kRoller] = 2;
    ShopVisit visit{2, {}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.buy) {
            Buy(game, visit, step.weapon);
        } else {
            GiveBack(game, visit, step.weapon);
        }
        EXPECT_EQ(game.extras.money[2], step.money);
        EXPECT_EQ(game.extras.arsenal.stock[2], step.stock);
    }
    // Nobody else's money or stock.
    EXPECT_EQ(game.extras.money, (std::array<int, 5>{0, 5, 0, 5, 5}));
    EXPECT_EQ(game.extras.arsenal.stock[1], Stock{});
}

TEST(ShopTest, AComputerPlayerBuysASpreadOfWhatHeHoldsFewestOfTheDearerFirst) {
    struct Case {
        const char* name;
        int money;
        Stock before;
        int moneyAfter;
        Stock after;
    };
    const std::vector<Case> cases{
        {"one of each", 200, {}, 0, {0, 1, 1, 1, 1, 1}},
        {"the dearest he can pay", 45, {}, 5, {0, 0, 0, 1, 0, 0}},
        {"the one he holds fewest of, twice", 130, {0, 0, 2, 2, 2, 2}, 10, {0, 2, 2, 2, 2, 2}},
        {"too little for anything", 19, {0, 3, 0, 0, 0, 0}, 19, {0, 3, 0, 0, 0, 0}},
        {"a second round", 350, {}, 0, {0, 2, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine(0);
        Game game(machine);
        game.extras.money[3] = c.money;
        game.extras.arsenal.stock[3] = c.before;
        ComputerShopping(game, 3);
        EXPECT_EQ(game.extras.money[3], c.moneyAfter);
        EXPECT_EQ(game.extras.arsenal.stock[3], c.after);
    }
}

// The page's buttons, pixels of the 320x200 screen: BUY and RETURN of each weapon's row, DONE.
Point Buy(std::size_t weapon) { return {195, 57 + 15 * static_cast<int>(weapon - 1)}; }
Point Return(std::size_t weapon) { return {235, 57 + 15 * static_cast<int>(weapon - 1)}; }
constexpr Point kDone{215, 165};

// A human player 1 with 170 and a SHARP player 2 with 95 at the shop before battle 2 of 3.
struct ShopBetweenBattles {
    explicit ShopBetweenBattles(const std::string& script) : m("wait 10\n" + script, 0) {
        Game& game = m.game;
        game.programDir = BuiltProgramDir();
        ReadFontFile(game, "quadrake.fod");
        game.settings.numPlayers = 2;
        game.settings.playerType = {0, kHumanType, kSharpType, kHumanType, kHumanType};
        game.extras.matchLength = 3;
        game.extras.match.battlesPlayed = 1;
        game.extras.money = {0, 170, 95, 0, 0};
        try {
            OpenShop(game);
            left = true;
        } catch (const ProgramEnd&) {
        }
    }
    ExtrasMachine m;
    bool left = false;  // the shop was left by DONE, not by the script's end
};

TEST(ShopTest, TheShopsPageSellsByItsButtonsUntilDone) {
    ShopBetweenBattles shop(ClickAt(Buy(kBigShot)) + ClickAt(Buy(kCluster)) + ClickAt(Buy(kBigShot)) +
                            ClickAt(Return(kBigShot)) + ClickAt(Buy(kDirtBall)) + ClickAt(Return(kRoller)) +
                            ClickAt(kDone));
    EXPECT_TRUE(shop.left);
    const nlohmann::json dump = ExtrasDump(shop.m.game.extras);
    EXPECT_EQ(dump["money"], nlohmann::json::parse("[40, 5, 0, 0]"));
    EXPECT_EQ(shop.m.game.extras.arsenal.stock[1], (Stock{0, 1, 1, 0, 1, 0}));
    // The computer player bought after him, without a page: a big shot and a digger for 90.
    EXPECT_EQ(shop.m.game.extras.arsenal.stock[2], (Stock{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(shop.m.host->statuses, (std::vector<std::string>{"player 1 shopping"}));
}

TEST(ShopTest, ThePageShowsTheMoneyTheStockAndWhatCanBeDone) {
    // After a big shot and a dirt ball: 90 left, the big shot and the dirt ball can go back, the
    // cluster still be bought.
    ShopBetweenBattles shop(ClickAt(Buy(kBigShot)) + ClickAt(Buy(kDirtBall)) + "wait 10\n");
    EXPECT_FALSE(shop.left);
    ExpectScreenMatchesGolden(shop.m.game.screen, "extras/shop");
}

TEST(ShopTest, EnterLeavesTheShopButEscAndClicksElsewhereDoNot) {
    ShopBetweenBattles escaped("key esc\nwait 10\n" + ClickAt({10, 10}) + ClickAt({60, 42}));
    EXPECT_FALSE(escaped.left);
    ShopBetweenBattles entered("key enter\nwait 10\n");
    EXPECT_TRUE(entered.left);
    EXPECT_EQ(entered.m.game.extras.money[1], 170);
}

}  // namespace
}  // namespace quadrake::testing
