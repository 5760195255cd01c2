// A battle of extras mode that players can read: the wind's read-out, the players' colours and
// numbers, the player to move, the landing crosses and the read-outs of each shot, and the
// controls on the about page.

#include <gtest/gtest.h>

#include <string>

#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "extras/player_marks.h"
#include "extras/screen_pixels.h"
#include "extras/shot_readout.h"
#include "extras/wind_display.h"
#include "game/game_cycle.h"
#include "json/extras_dump.h"
#include "json/state_dump.h"
#include "support/cell_text.h"
#include "support/golden.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

// The program run on a seed (2024 unless told) with the built font, until the script has run out.
void RunUntilTheScriptEnds(ExtrasMachine& m, double seed = 2024) {
    Game& game = m.game;
    game.seed = seed;
    game.programDir = BuiltProgramDir();
    try {
        RunProgram(game, m.variant);
    } catch (const ProgramEnd&) {
    }
}

// Three human players on seed 2024: player 1 lands 2.729 from player 2, player 2 fires next.
const std::string kThreePlayers = "wait 300\nclick 430 97\nwait 300\nclick 130 146\nwait 500\n";
// Each shot's script ends by moving the pointer to where the next one clicks: this one stops at
// (100, 200), the second at (300, 100). The pieces must therefore be joined in order, after
// kThreePlayers.
const std::string kFirstShot =
    "mouse 337 346\nwait 100\nclick 337 346\nwait 30000\nmouse 100 200\nwait 200\n";
const std::string kSecondShot = "click 100 200\nwait 30000\nmouse 300 100\nwait 200\n";
const std::string kThirdShot = "click 300 100\nwait 30000\n";

TEST(ReadableBattleTest, TheWindReadsAsStrengthAndTheRotationItBlowsTowards) {
    struct Case {
        float magX, signX, magY, signY;
        float strength, towards;
    };
    // Strength is the length of the wind's vector to two decimals and the direction its angle in
    // whole degrees. For (-1, -1) the length is the root of 2, 1.41, at 225 degrees; for (0.506,
    // 0.290) it is 0.583, shown as 0.58, at 29.8, shown as 30. No wind at all reads 0 towards 0.
    const Case cases[] = {
        {1, 1, 0, 1, 1, 0},          {0, 1, 1, -1, 1, 270},
        {1, -1, 1, -1, 1.41f, 225},  {0.001f, 1, 1, -1, 1, 270},  // 270.06 degrees: never 360
        {0, 1, 0, 1, 0, 0},          {0.505913138f, 1, 0.290206194f, 1, 0.58f, 30},
        {1, -1, 0.001f, -1, 1, 180},  // 180.06 degrees rounds to 180
    };
    for (const Case& c : cases) {
        Machine machine(0);
        Game game(machine);
        game.round.windMagX = c.magX;
        game.round.windSignX = c.signX;
        game.round.windMagY = c.magY;
        game.round.windSignY = c.signY;
        const WindReading wind = ReadWind(game);
        SCOPED_TRACE(std::to_string(c.magX * c.signX) + ", " + std::to_string(c.magY * c.signY));
        EXPECT_FLOAT_EQ(wind.strength, c.strength);
        EXPECT_FLOAT_EQ(wind.towards, c.towards);
    }
}

// The vane's arrow, in its own white, is as long as the wind is strong; in still air there is
// none, head included.
TEST(ReadableBattleTest, TheVanesArrowGrowsWithTheWindAndStillAirHasNone) {
    const auto arrowPixels = [](float magX, float magY) {
        ComputerBattle battle(kHumanType, 5);
        Game& game = battle.game();
        game.screen.FillBox(-17, -8, 39, 19, kBackground);
        game.round.windMagX = magX;
        game.round.windSignX = 1;
        game.round.windMagY = magY;
        game.round.windSignY = -1;
        DrawWindVane(game);
        int white = 0;
        for (int y = 0; y < game.screen.Height(); ++y)
            for (int x = 0; x < game.screen.Width(); ++x) white += game.screen.Pixel(x, y) == 15;
        return white;
    };
    EXPECT_EQ(arrowPixels(0, 0), 0);
    const int light = arrowPixels(0.2f, 0.1f);
    EXPECT_GT(light, 0);
    EXPECT_GT(arrowPixels(1, 0.5f), light);
}

TEST(ReadableBattleTest, TheReadOutsNameTheNearestPlayerTheKnockOutAndALostShot) {
    struct Case {
        float lost, nearest, distance;
        int shooter;
        int weapon;  // the shooter's, in the weapon table
        bool hit;
        std::string nearestText, knockOutText;
    };
    const Case cases[] = {
        {No, 2, 3.142f, 1, 0, false, "NEAREST: PLAYER 2  3.142", ""},
        {No, 3, 0.5f, 1, 0, true, "NEAREST: PLAYER 3  .5", "PLAYER 3 KNOCKED OUT BY PLAYER 1"},
        {No, 4, 0, 4, 0, true, "NEAREST: PLAYER 4  0", "PLAYER 4 KNOCKED HIMSELF OUT"},
        {Yes, 2, 0.5f, 1, 0, false, "SHOT LEFT THE GRID", ""},
        {No, 2, 1.5f, 3, 1, true, "BIG SHOT NEAR PLAYER 2  1.5", "PLAYER 2 KNOCKED OUT BY PLAYER 3"},
        {No, 1, 57.123f, 2, 4, false, "DIRT BALL NEAR PLAYER 1  57.123", ""},
        {Yes, 1, 0, 2, 3, false, "ROLLER LEFT THE GRID", ""},
    };
    for (const Case& c : cases) {
        Machine machine(0);
        Game game(machine);
        game.round.missileLost = c.lost;
        game.round.nearestPlayer = c.nearest;
        game.round.impactDistance = c.distance;
        game.extras.arsenal.chosen[static_cast<std::size_t>(c.shooter)] = c.weapon;
        EXPECT_EQ(NearestText(game, c.shooter), c.nearestText);
        EXPECT_EQ(KnockOutText(game, c.shooter, c.hit), c.knockOutText);
    }
}

TEST(ReadableBattleTest, AfterAShotItsLandingStaysCrossedAndTheNextPlayerIsBoxed) {
    ExtrasMachine m(kThreePlayers + kFirstShot, 1);
    RunUntilTheScriptEnds(m);
    const CellText cells;
    EXPECT_EQ(cells.Row(m.game.screen, 1, 56, 25), "Wind      .58            ");
    EXPECT_EQ(cells.Row(m.game.screen, 2, 56, 25), "Towards   30             ");
    EXPECT_EQ(cells.Row(m.game.screen, 5, 1, 32), "NEAREST: PLAYER 2  2.729        ");
    const nlohmann::json marks = ExtrasDump(m.game.extras)["marks"];
    EXPECT_EQ(marks["markedPlayer"], 2);
    EXPECT_EQ(marks["crossShown"], nlohmann::json::parse("[true, false, false, false]"));
    ExpectScreenMatchesGolden(m.game.screen, "extras/battle_after_a_shot");
}

// Each player's cross and read-out are his until his next shot: at his next turn both are there,
// whatever the others shot since.
TEST(ReadableBattleTest, APlayersCrossAndReadOutStayUntilHisNextShot) {
    ExtrasMachine m(kThreePlayers + kFirstShot + kSecondShot + kThirdShot, 1);
    RunUntilTheScriptEnds(m);
    ASSERT_EQ(m.game.round.currentPlayer, 1);
    const nlohmann::json marks = ExtrasDump(m.game.extras)["marks"];
    EXPECT_EQ(marks["markedPlayer"], 1);
    EXPECT_EQ(marks["crossShown"], nlohmann::json::parse("[true, true, true, false]"));
    const CellText cells;
    EXPECT_EQ(cells.Row(m.game.screen, 5, 1, 32), "NEAREST: PLAYER 2  2.729        ");
    ExpectScreenMatchesGolden(m.game.screen, "extras/battle_next_round");
}

// Against a computer player: at his next turn the human finds his cross and his own read-out,
// not the computer's; when he fires again, his old cross goes and the new one is drawn. On seed 5
// his shots come down 15.994 and 22.148 from himself, the computer's near him.
TEST(ReadableBattleTest, AgainstAComputerHisCrossGoesOnlyWhenHeFiresAgain) {
    struct Seen {
        std::string nearest;
        nlohmann::json crossShown;
        int cornerX, cornerY;
        Screen screen;
    };
    const auto playUntilHisTurn = [](const std::string& shots) {
        ExtrasMachine m("wait 300\nclick 130 146\n" + shots, 1, {kHumanType, kEasyType});
        RunUntilTheScriptEnds(m, 5);
        EXPECT_EQ(m.host->statuses.back(), "player 1 aiming");
        const BattleMarks& marks = m.game.extras.marks;
        return Seen{CellText().Row(m.game.screen, 5, 1, 32), ExtrasDump(m.game.extras)["marks"]["crossShown"],
                    marks.crossCornerX[1], marks.crossCornerY[1], m.game.screen};
    };
    const Seen second = playUntilHisTurn(kFirstShot);
    const Seen third = playUntilHisTurn(kFirstShot + kSecondShot);
    EXPECT_EQ(second.nearest, "NEAREST: PLAYER 1  15.994       ");
    EXPECT_EQ(second.crossShown, nlohmann::json::parse("[true, true, false, false]"));
    EXPECT_EQ(third.nearest, "NEAREST: PLAYER 1  22.148       ");
    EXPECT_EQ(third.crossShown, nlohmann::json::parse("[true, true, false, false]"));
    // His first cross, in his white, is there at his second turn and gone at his third.
    const auto whiteAt = [](const Screen& screen, int cornerX, int cornerY) {
        int white = 0;
        for (int y = cornerY; y <= cornerY + 8; ++y)
            for (int x = cornerX; x <= cornerX + 8; ++x) white += screen.Pixel(x, y) == 15;
        return white;
    };
    ASSERT_NE(std::pair(third.cornerX, third.cornerY), std::pair(second.cornerX, second.cornerY));
    EXPECT_GT(whiteAt(second.screen, second.cornerX, second.cornerY), 0);
    EXPECT_EQ(whiteAt(third.screen, second.cornerX, second.cornerY), 0);
    EXPECT_GT(whiteAt(third.screen, third.cornerX, third.cornerY), 0);
}

TEST(ReadableBattleTest, AShotOffTheGridSaysSoAndLeavesNoCross) {
    ComputerBattle battle(kHumanType, 5);
    Game& game = battle.game();
    // The lost shot is set by hand and ReadShot called directly, so no missile has to be flown off
    // the grid.
    game.round.missileLost = Yes;
    ReadShot(game, 1, false);
    const CellText cells;
    EXPECT_EQ(cells.Row(game.screen, 5, 1, 32), "SHOT LEFT THE GRID              ");
    // The knock-out row must be blank as well, since nobody was hit.
    EXPECT_EQ(cells.Row(game.screen, 6, 1, 32), std::string(32, ' '));
    EXPECT_FALSE(game.extras.marks.crossShown[1]);
}

TEST(ReadableBattleTest, AKnockOutIsToldInTheRowUnderTheNearestPlayer) {
    // Power 0: the missile comes down on the shooter's own node.
    std::string script = kThreePlayers;
    for (int step = 0; step < 150; ++step) script += "key -\n";
    script += "click 337 346\nwait 30000\n";
    ExtrasMachine m(script, 1);
    RunUntilTheScriptEnds(m);
    ASSERT_EQ(m.game.players.state[1], KnockedOut);
    const CellText cells;
    EXPECT_EQ(cells.Row(m.game.screen, 6, 1, 32), "PLAYER 1 KNOCKED HIMSELF OUT    ");
    EXPECT_EQ(ExtrasDump(m.game.extras)["marks"]["markedPlayer"], 2);
    // His marker, dome and number are gone with the blast; his cross stays where he landed.
    ExpectScreenMatchesGolden(m.game.screen, "extras/battle_knock_out");
}

TEST(ReadableBattleTest, EachPlayersMarkerIsInHisColourTheDarkGreyLighter) {
    ComputerBattle battle(kHumanType, 5);
    Game& game = battle.game();
    // Colour 12 is drawn as it is, but colour 8 is expected as 7. The colours are set before
    // DrawPlayerMarks, which reads them while drawing.
    game.settings.missileColour[1] = 12;
    game.settings.missileColour[2] = 8;
    DrawPlayerMarks(game);
    const float expected[] = {0, 12, 7};
    for (int p = 1; p <= 2; ++p) {
        // The middle of the marker's top face.
        const float h = game.heightMap(ToInt(game.players.posX[p]), ToInt(game.players.posY[p]));
        // The top face is 0.2 above the ground at the player's node. The point is projected first
        // and then turned into a pixel of the screen, where its colour can be read.
        const PixelPoint at =
            ViewPixel(game, ProjectPoint(game.players.posX[p], game.players.posY[p], h + 0.2f));
        EXPECT_EQ(game.screen.Pixel(at.x, at.y), expected[p]) << "player " << p;
    }
}

TEST(ReadableBattleTest, TheAboutPageListsTheControls) {
    ExtrasMachine m("wait 300\nclick 130 105\nwait 300\n", 1);
    RunUntilTheScriptEnds(m);
    ExpectScreenMatchesGolden(m.game.screen, "extras/menu_about");
}

}  // namespace
}  // namespace quadrake::testing
