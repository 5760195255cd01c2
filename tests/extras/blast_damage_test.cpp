// The DAMAGE rule of extras mode: the health a blast takes by distance, every player within the
// weapon's reach struck, a player without health knocked out, the money the shooter earns, the
// health beside each player's number and the damage read out.

#include "extras/blast_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/extras_variant.h"
#include "extras/shot_readout.h"
#include "game/turn_cycle.h"
#include "json/extras_dump.h"
#include "support/cell_text.h"
#include "support/flat_battle.h"
#include "support/golden.h"
#include "support/menu_session.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

// Looks a weapon up by its name, so that the case tables below don't depend on the order of
// kWeapons. The reference returned is to the entry in kWeapons itself.
const Weapon& Named(std::string_view name) {
    for (const Weapon& weapon : kWeapons)
        if (weapon.name == name) return weapon;
    // A misspelt name in a case table ends the test here instead of letting it run with some other
    // weapon.
    throw std::invalid_argument("no such weapon");
}

// The damage falls in a straight line from 100 at the centre to 0 at the reach: the missile, with
// a reach of 1, takes 75 at 0.25, and the big shot, with a reach of 2, takes 50 at 1.
TEST(BlastDamageTest, HealthTakenFallsFromTheCentreToTheReach) {
    struct Case {
        std::string_view weapon;
        float distance;
        int damage;
    };
    // The cases just inside the reach pin the rounding: at 0.999 the missile's line gives 0.1, yet
    // 1 is expected, so a blast within reach takes at least one point. At the reach itself it
    // takes nothing. The dirt ball takes nothing even at its centre.
    const std::vector<Case> cases{
        {"MISSILE", 0, 100}, {"MISSILE", 0.25f, 75}, {"MISSILE", 0.5f, 50}, {"MISSILE", 0.999f, 1},
        {"MISSILE", 1, 0},   {"MISSILE", 1.5f, 0},   {"BIG SHOT", 1, 50},   {"BIG SHOT", 1.999f, 1},
        {"BIG SHOT", 2, 0},  {"CLUSTER", 0.4f, 50},  {"DIGGER", 0.25f, 50}, {"DIGGER", 0.5f, 0},
        {"DIRT BALL", 0, 0}, {"DIRT BALL", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " at " + std::to_string(c.distance));
        EXPECT_EQ(BlastDamage(Named(c.weapon), c.distance), c.damage);
    }
}

// Four players on a row along x, the missile come down where the case puts it.
TEST(BlastDamageTest, EveryPlayerInPlayWithinTheReachIsStruck) {
    // The arrays are indexed by player number, so entry 0 is unused. The money is what the shooter
    // gains by this blast, and knockedOut lists only those whom this blast puts out.
    struct Case {
        const char* name;
        std::string_view weapon;
        float missileX;
        int shooter;
        std::array<int, 5> health;  // before the blast
        std::array<float, 5> state;
        bool lost;
        std::array<int, 5> healthAfter;
        int money;
        std::vector<int> knockedOut;
    };
    const float i = InPlay;
    const float o = KnockedOut;
    // With the missile at 10, player 2 stands at the centre and loses 100, and player 3, at 10.5,
    // loses 50: the shooter earns 150. At 10.75 player 3 is 0.25 away, where 75 would be taken,
    // but he has only 20 left; with the 25 from player 2 that earns 45.
    const std::vector<Case> cases{
        {"the centre and half the reach",
         "MISSILE",
         10,
         1,
         {0, 100, 100, 100, 100},
         {0, i, i, i, i},
         false,
         {0, 100, 0, 50, 100},
         150,
         {2}},
        {"the shooter hurts himself and earns nothing for it",
         "MISSILE",
         0.25f,
         1,
         {0, 100, 100, 100, 100},
         {0, i, i, i, i},
         false,
         {0, 25, 100, 100, 100},
         0,
         {}},
        {"a player low on health goes out, the shooter earning what he had",
         "MISSILE",
         10.75f,
         4,
         {0, 100, 100, 20, 100},
         {0, i, i, i, i},
         false,
         {0, 100, 75, 0, 100},
         45,
         {3}},
        {"a player knocked out is passed over",
         "MISSILE",
         10,
         1,
         {0, 100, 0, 100, 100},
         {0, i, o, i, i},
         false,
         {0, 100, 0, 50, 100},
         50,
         {}},
        {"the big shot reaches further",
         "BIG SHOT",
         10,
         1,
         {0, 100, 100, 100, 100},
         {0, i, i, i, i},
         false,
         {0, 100, 0, 25, 100},
         175,
         {2}},
        {"the dirt ball hurts nobody",
         "DIRT BALL",
         10,
         1,
         {0, 100, 100, 100, 100},
         {0, i, i, i, i},
         false,
         {0, 100, 100, 100, 100},
         0,
         {}},
        {"a shot off the grid",
         "MISSILE",
         10,
         1,
         {0, 100, 100, 100, 100},
         {0, i, i, i, i},
         true,
         {0, 100, 100, 100, 100},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine(0);
        Game game(machine);
        game.settings.numPlayers = 4;
        // All players share the missile's y and z, set below, so the distance of each is simply
        // the difference in x.
        const std::array<float, 5> x{0, 0, 10, 10.5f, 20};
        for (std::size_t p = 1; p <= 4; ++p) {
            game.players.posX[p] = x[p];
            game.players.posY[p] = 0;
            game.players.posZ[p] = 1;
            game.players.state[p] = c.state[p];
        }
        game.extras.health = c.health;
        // The shooter starts with some money, so the check at the end shows that earnings are
        // added to it and do not replace it.
        game.extras.money[static_cast<std::size_t>(c.shooter)] = 7;
        game.missile.position = {0, c.missileX, 0, 1};
        game.round.missileLost = c.lost ? Yes : No;
        EXPECT_EQ(DealDamage(game, c.shooter, Named(c.weapon)), c.knockedOut);
        EXPECT_EQ(game.extras.health, c.healthAfter);
        // The damage recorded is the health really lost, not the blast's full strength: 20, not
        // 75, for the player who had 20 left.
        for (std::size_t p = 1; p <= 4; ++p)
            EXPECT_EQ(game.extras.lastDamage[p], c.health[p] - c.healthAfter[p]) << "player " << p;
        EXPECT_EQ(game.extras.money[static_cast<std::size_t>(c.shooter)], 7 + c.money);
    }
}

// One player struck gets a full sentence, several get a short list in which OUT stands for a
// health of 0. Players with no damage are left out of the list, and a lost shot gives an empty
// text, not NO DAMAGE.
TEST(BlastDamageTest, TheReadOutNamesWhatTheBlastTook) {
    struct Case {
        const char* text;
        std::array<int, 5> lastDamage;
        std::array<int, 5> health;
        bool lost;
    };
    // The knock-out by another player is the longest text here, 32 characters, just the width that
    // the screen check further down reads.
    const std::vector<Case> cases{
        {"DAMAGE 34 TO PLAYER 2", {0, 0, 34, 0, 0}, {0, 100, 66, 100, 100}, false},
        {"DAMAGE 5 TO PLAYER 1", {0, 5, 0, 0, 0}, {0, 95, 100, 100, 100}, false},
        {"PLAYER 3 KNOCKED OUT BY PLAYER 1", {0, 0, 0, 20, 0}, {0, 100, 100, 0, 100}, false},
        {"PLAYER 1 KNOCKED HIMSELF OUT", {0, 100, 0, 0, 0}, {0, 0, 100, 100, 100}, false},
        {"DAMAGE 1:12 2:OUT 4:30", {0, 12, 40, 0, 30}, {0, 88, 0, 100, 70}, false},
        {"DAMAGE 1:OUT 2:OUT 3:OUT 4:OUT", {0, 100, 100, 100, 100}, {0, 0, 0, 0, 0}, false},
        {"NO DAMAGE", {}, {0, 100, 100, 100, 100}, false},
        {"", {}, {0, 100, 100, 100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Machine machine(0);
        Game game(machine);
        game.settings.numPlayers = 4;
        game.extras.lastDamage = c.lastDamage;
        game.extras.health = c.health;
        game.round.missileLost = c.lost ? Yes : No;
        EXPECT_EQ(DamageText(game, 1), c.text);
    }
}

// Player 1 at the origin shoots twice 0.4 short of player 2, who shoots his one shot off the grid;
// under ONE HIT, with player 2 where the shot comes down, once.
constexpr Shot kShortOfPlayer2{0, 240, -51};
constexpr Shot kOffTheGrid{160, 240, 150};

// Plays a round in its constructor, so a test only looks at the state left behind. The battle is
// declared before the variant and so is built first; that is why it is given a temporary and not
// the member.
struct DamageBattle {
    explicit DamageBattle(const std::vector<Shot>& shots, bool damage = true, float player2X = 10.4f)
        : battle({{0, 0}, {player2X, 0}}, shots, ExtrasVariant()) {
        // The rule must be set before PlayRound, as the shots are dealt with during that call.
        battle.game.extras.damage = damage;
        battle.game.programDir = BuiltProgramDir();
        ReadFontFile(battle.game, "quadrake.fod");
        // Caught here because an exception leaving the constructor would leave the test no object
        // to examine.
        try {
            PlayRound(battle.game, variant);
        } catch (const ProgramEnd&) {
            // The script ran out at a later turn's first poll.
        }
    }
    Game& game() { return battle.game; }

    FlatBattle battle;
    ExtrasVariant variant;
};

TEST(BlastDamageTest, TwoBlastsNearAPlayerKnockHimOut) {
    // The shots are taken in turn order: player 1, player 2, then player 1 again.
    DamageBattle damage({kShortOfPlayer2, kOffTheGrid, {0, 240}});
    Game& game = damage.game();
    EXPECT_EQ(damage.battle.States(), (std::vector<float>{InPlay, KnockedOut}));
    EXPECT_EQ(damage.battle.Scores(), (std::vector<float>{1, 0}));
    EXPECT_EQ(game.round.roundOver, Yes);
    const nlohmann::json dump = ExtrasDump(game.extras);
    // The dump starts at player 1, without the unused entry 0, and has four places even though two
    // play.
    EXPECT_EQ(dump["health"], nlohmann::json::parse("[100, 0, 100, 100]"));
    // Player 2's whole health, taken in two blasts.
    EXPECT_EQ(dump["money"], nlohmann::json::parse("[100, 0, 0, 0]"));
    // The first index is the shooter, the second the line of his read-out: 0 tells of the landing,
    // 1 of the damage.
    EXPECT_EQ(game.extras.marks.readOuts[1][1], "PLAYER 2 KNOCKED OUT BY PLAYER 1");
    EXPECT_EQ(game.extras.marks.readOuts[2][0], "SHOT LEFT THE GRID");
    EXPECT_EQ(game.extras.marks.readOuts[2][1], "");
}

TEST(BlastDamageTest, UnderOneHitAKnockOutEarnsAWholePlayersHealth) {
    // Player 2 stands at 10, where the shot comes down, instead of the default 10.4, since a near
    // miss would not do under this rule.
    DamageBattle oneHit({kShortOfPlayer2}, false, 10);
    EXPECT_EQ(oneHit.battle.States(), (std::vector<float>{InPlay, KnockedOut}));
    const nlohmann::json dump = ExtrasDump(oneHit.game().extras);
    EXPECT_EQ(dump["money"], nlohmann::json::parse("[100, 0, 0, 0]"));
    EXPECT_EQ(dump["damage"], false);
}

TEST(BlastDamageTest, AStruckPlayerStandsWithHisHealthBesideHisNumber) {
    DamageBattle damage({kShortOfPlayer2});
    Game& game = damage.game();
    EXPECT_EQ(damage.battle.States(), (std::vector<float>{InPlay, InPlay}));
    const int taken = game.extras.lastDamage[2];
    // At about 0.4 from the centre some 60 is taken. Over 50 means that a second such blast knocks
    // him out, under 100 that the first does not.
    EXPECT_GT(taken, 50);
    EXPECT_LT(taken, 100);
    EXPECT_EQ(game.extras.health[2], 100 - taken);
    std::string readOut = "DAMAGE " + std::to_string(taken) + " TO PLAYER 2";
    // Padded to the full width read, so the comparison also fails if older text is left behind the
    // new.
    readOut.resize(32, ' ');
    EXPECT_EQ(CellText().Row(game.screen, 6, 1, 32), readOut);
    // The health drawn beside the number is checked only by this picture; the lines above check
    // its value and the read-out.
    ExpectScreenMatchesGolden(game.screen, "extras/battle_damage");
}

}  // namespace
}  // namespace quadrake::testing
