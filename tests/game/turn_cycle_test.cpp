#include "game/turn_cycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "game/variant.h"
#include "headless/script_files.h"
#include "machine/host.h"
#include "replay/script.h"
#include "support/flat_battle.h"
#include "support/golden.h"
#include "support/hang_guard.h"
#include "support/test_host.h"
#include "support/test_machine.h"
#include "support/view_pixels.h"
#include "view3d/terrain.h"

namespace quadrake::testing {
namespace {

constexpr float In = InPlay;
constexpr float Out = KnockedOut;

TEST(TurnCycleTest, PlayerOneHittingItselfEndsATwoPlayerGameWithBothScoresZero) {
    TestMachine m("wait 1\npress\nrelease\n", 0);
    Game& game = *m.game;
    Variant classic;
    StartUp(game, classic);
    game.services.SeedRandom(2024);
    PrepareBattlefield(game);
    m.screen.SetScreenMode(kBattleMode);
    game.players.power[1] = 0;
    ASSERT_NO_THROW(PlayRound(game, classic));
    EXPECT_EQ(game.players.state[1], Out);
    EXPECT_EQ(game.players.state[2], In);
    EXPECT_EQ(game.players.score[1], 0);
    EXPECT_EQ(game.players.score[2], 0);
    EXPECT_EQ(game.round.roundOver, Yes);
}

TEST(TurnCycleTest, KnockedOutPlayersLoseTheirTurnsAndALostMissileHitsNobody) {
    // Player 1 hits player 2 (10 along +x); player 3 shoots off the grid right after that hit,
    // while the last impact still lies 0.01 from player 2; player 1 then hits player 3 (10 along +y).
    FlatBattle battle({{0, 0}, {10, 0}, {0, 10}}, {{0, 240, -51}, {160, 240, 150}, {160, 240}});
    Variant classic;
    ASSERT_NO_THROW(PlayRound(battle.game, classic));
    EXPECT_EQ(battle.States(), (std::vector<float>{In, Out, Out}));
    EXPECT_EQ(battle.Scores(), (std::vector<float>{2, 0, 0}));
}

// A variant whose every blast knocks out the players the test names.
class KnockingOut : public Variant {
public:
    explicit KnockingOut(std::vector<int> victims) : victims_(std::move(victims)) {}
    std::vector<int> BlastKnocksOut(Game& /*game*/, int /*shooter*/, const Weapon& /*weapon*/,
                                    bool /*hit*/) override {
        return victims_;
    }

private:
    std::vector<int> victims_;
};

TEST(TurnCycleTest, ABlastMayKnockOutSeveralPlayersTheLastTwoTogether) {
    struct Case {
        const char* name;
        std::vector<Position> positions;
        std::vector<int> victims;
        std::vector<float> states;
        std::vector<float> scores;
    };
    const std::vector<Case> cases{
        {"two others", {{0, 0}, {10, 0}, {0, 10}}, {2, 3}, {In, Out, Out}, {2, 0, 0}},
        {"the shooter and the last other", {{0, 0}, {10, 0}}, {1, 2}, {Out, Out}, {1, 0}},
        {"the shooter and one of two others", {{0, 0}, {10, 0}, {0, 10}}, {1, 3}, {Out, In, Out}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A battle that went on past the one shot would find the script over, or never poll again.
        const HangGuard guard;
        FlatBattle battle(c.positions, {{0, 240}});
        KnockingOut variant(c.victims);
        ASSERT_NO_THROW(PlayRound(battle.game, variant));
        EXPECT_EQ(battle.States(), c.states);
        EXPECT_EQ(battle.Scores(), c.scores);
        EXPECT_EQ(battle.game.round.roundOver, Yes);
    }
}

TEST(TurnCycleTest, AnImpactExactlyOneUnitFromTheNearestPlayerKnocksNobodyOut) {
    // Player 1 hovers one unit above its node: with power 0 its missile drops straight down and
    // lands exactly 1 from it. Player 2 then hits itself.
    FlatBattle battle({{0, 0}, {10, 0}}, {{0, 0}, {0, 0}});
    battle.game.players.posZ[1] = 2;
    battle.game.players.power = {0, 0, 0, 0, 0};
    Variant classic;
    ASSERT_NO_THROW(PlayRound(battle.game, classic));
    EXPECT_EQ(battle.States(), (std::vector<float>{In, Out}));
    EXPECT_EQ(battle.Scores(), (std::vector<float>{0, 0}));
}

TEST(TurnCycleTest, TheBattleEndsAtTheKnockOutThatLeavesOnePlayerCuttingThePassShort) {
    // Player 1 hits itself, player 2 hits player 3 (10 along +y), player 4 shoots off the grid;
    // then player 2 hits itself, leaving player 4, whose turn never comes.
    FlatBattle battle({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                      {{0, 240, -150}, {160, 240, -51}, {320, 240, 150}, {0, 240, -99}});
    Variant classic;
    ASSERT_NO_THROW(PlayRound(battle.game, classic));
    EXPECT_EQ(battle.States(), (std::vector<float>{Out, Out, Out, In}));
    EXPECT_EQ(battle.Scores(), (std::vector<float>{0, 1, 0, 0}));
}

TEST(TurnCycleTest, AKnockOutWipesWhatOfACloseNeighbourStandsInTheVictimsMarkerBlock) {
    // Player 1 stands 8 to the left of and 13 behind player 2, more than 15 away: on the screen
    // its marker lies inside player 2's marker block and its dome reaches up out of it. Player 1
    // hits player 2 (rotation 301.5, elevation 45, power 12.2).
    FlatBattle battle({{2, 13}, {10, 0}}, {{536, 240, -28}});
    Variant classic;
    ASSERT_NO_THROW(PlayRound(battle.game, classic));
    ASSERT_EQ(battle.States(), (std::vector<float>{In, Out}));

    TestMachine bare;
    Game& terrain = *bare.game;
    terrain.settings.numPlayers = 2;
    terrain.players = battle.game.players;
    terrain.heightMap = battle.game.heightMap;
    ShowView(bare.screen, kBattleView);
    DrawTerrain(terrain);
    const Screen& shown = battle.game.screen;
    // Player 2's block put back the bare terrain over player 1's marker, as over player 2's.
    for (const PixelPoint marker :
         {PixelOfWorld(kBattleView, 2, 13, 1.1f), PixelOfWorld(kBattleView, 10, 0, 1.1f)}) {
        EXPECT_NE(shown.Pixel(marker.x, marker.y), 15);
        EXPECT_EQ(shown.Pixel(marker.x, marker.y), bare.screen.Pixel(marker.x, marker.y));
    }
    // The top of player 1's dome, above the block, is still there.
    const PixelPoint domeTop = PixelOfWorld(kBattleView, 2, 13, 2);
    EXPECT_EQ(shown.Pixel(domeTop.x, domeTop.y), 4);
}

// A variant whose shots fly with the weapons given, one a shot, and that counts the scenes it was
// told were drawn anew.
class Armed : public Variant {
public:
    explicit Armed(std::vector<std::size_t> weapons) : weapons_(std::move(weapons)) {}
    const Weapon& WeaponOf(Game& /*game*/, int /*shooter*/) override {
        return kWeapons[weapons_.at(next_++)];
    }
    void SceneRedrawn(Game& /*game*/, int /*shooter*/) override { ++redrawn; }
    int redrawn = 0;

private:
    std::vector<std::size_t> weapons_;
    std::size_t next_ = 0;
};

TEST(TurnCycleTest, AShotKnocksOutWithinItsWeaponsReach) {
    // Player 1's shot comes down 10 along +x, 1.414 from player 2: out of the missile's reach,
    // within the big shot's. Player 2 then hits himself with a missile, if he is still in play.
    struct Case {
        std::size_t weapon;
        std::vector<float> scores;
    };
    for (const Case& c : {Case{0, {0, 0}}, Case{1, {1, 0}}}) {
        SCOPED_TRACE(kWeapons[c.weapon].name);
        FlatBattle battle({{0, 0}, {11, 1}}, {{0, 240, -51}, {0, 0, -150}});
        Armed armed({c.weapon, 0});
        ASSERT_NO_THROW(PlayRound(battle.game, armed));
        EXPECT_EQ(battle.States(), (std::vector<float>{In, Out}));
        EXPECT_EQ(battle.Scores(), c.scores);
    }
}

TEST(TurnCycleTest, AMarkOnTheGroundRedrawsTheSceneWithThePlayersOnTheNewGround) {
    // Player 1's dirt ball comes down at player 2's feet and knocks nobody out: player 2 stands on
    // its mound. His missile leaves the grid, and player 1's at his own feet ends the battle.
    FlatBattle battle({{0, 0}, {10, 0}}, {{0, 240, -51}, {0, 240, 150}, {0, 0, -150}});
    Armed armed({4, 0, 0});
    ASSERT_NO_THROW(PlayRound(battle.game, armed));
    const Game& game = battle.game;
    EXPECT_EQ(battle.States(), (std::vector<float>{Out, In}));
    EXPECT_EQ(armed.redrawn, 1);
    EXPECT_GT(game.players.posZ[2], 3);
    EXPECT_EQ(game.players.posZ[2], game.heightMap(10, 0));
    EXPECT_EQ(game.players.posZ[1], 1);
    // The scene shows the mound: the top of player 2's marker where he stands now.
    const PixelPoint marker = PixelOfWorld(kBattleView, 10, 0, game.players.posZ[2] + 0.1f);
    EXPECT_EQ(game.screen.Pixel(marker.x, marker.y), 15);
}

TEST(TurnCycleTest, PlayersStandOnTheGroundTheBlastLeft) {
    // Player 1's shot comes down at (10, 0), within a hundredth; the others then knock themselves
    // out with missiles at their own feet, where they stand after it.
    struct Case {
        std::size_t weapon;
        std::vector<Position> others;  // players 2 to 4
        std::vector<float> low, high;  // each one's height after the shot, from and to
    };
    const Case cases[] = {
        // A mound: highest at its middle, lower towards its rim, the ground beyond it as it was.
        {4, {{10, 0}, {12, 0}, {10, 5}}, {3.4f, 2.3f, 1}, {3.6f, 2.5f, 1}},
        // A pit: at its middle no deeper than bare ground, shallower towards its rim, and its
        // rim's outside as it was.
        {5, {{11, 0}, {11, 1}, {12, 0}}, {0, 0.4f, 1}, {0, 0.7f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kWeapons[c.weapon].name);
        std::vector<Position> positions{{0, 0}};
        positions.insert(positions.end(), c.others.begin(), c.others.end());
        FlatBattle battle(positions, {{0, 240, -51}, {0, 0, -150}, {0, 0, -150}, {0, 0, -150}});
        Armed armed({c.weapon, 0, 0, 0});
        ASSERT_NO_THROW(PlayRound(battle.game, armed));
        const Game& game = battle.game;
        EXPECT_EQ(battle.States(), (std::vector<float>{In, Out, Out, Out}));
        for (std::size_t p = 2; p <= 4; ++p) {
            SCOPED_TRACE("player " + std::to_string(p));
            EXPECT_GE(game.players.posZ[p], c.low[p - 2]);
            EXPECT_LE(game.players.posZ[p], c.high[p - 2]);
            EXPECT_EQ(game.players.posZ[p],
                      game.heightMap(ToInt(game.players.posX[p]), ToInt(game.players.posY[p])));
        }
    }
}

// Thrown by the test host at the first poll of the battle, the first poll of the first turn, to
// end the battle there.
struct PictureTaken {};

// A headless host that notes what the window's title would say at each pause.
class StatusAtPauses : public Host {
public:
    explicit StatusAtPauses(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

    void Poll() override { inner_->Poll(); }
    void Delay(double seconds) override {
        statuses.insert(status_);
        inner_->Delay(seconds);
    }
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void SetStatus(const std::string& status) override { status_ = status; }

    std::set<std::string> statuses;

private:
    std::unique_ptr<Host> inner_;
    std::string status_;
};

TEST(TurnCycleTest, TheStatusSaysThePlayerFiresThroughTheFlightAndTheBlast) {
    Machine machine(1);
    Game game(machine);
    auto watcher = std::make_unique<StatusAtPauses>(std::make_unique<HeadlessHost>(ScriptPlayer(
        ParseScript("wait 1\npress\nrelease\nwait 10000\n", "fire"), machine.screen, machine.inputState,
        PngAndJsonFiles(machine.screen, [] { return nlohmann::json::object(); }))));
    const StatusAtPauses& seen = *watcher;
    machine.Attach(std::move(watcher));
    Variant classic;
    StartUp(game, classic);
    game.services.SeedRandom(2024);
    PrepareBattlefield(game);
    machine.screen.SetScreenMode(kBattleMode);
    game.players.power[1] = 0;  // player 1 knocks himself out: a flight, then a blast
    ASSERT_NO_THROW(PlayRound(game, classic));
    EXPECT_EQ(seen.statuses, std::set<std::string>{"player 1 fires"});
}

class SceneTest : public ::testing::TestWithParam<double> {};

TEST_P(SceneTest, TheSceneAtTheFirstTurnMatchesItsGoldenPicture) {
    Machine machine(0);
    Game game(machine);
    std::optional<Screen> picture;
    auto camera = std::make_unique<TestHost>();
    camera->onPoll = [&] {
        picture = machine.screen;
        throw PictureTaken{};
    };
    machine.Attach(std::move(camera));
    Variant classic;
    StartUp(game, classic);
    machine.services.SeedRandom(GetParam());
    PrepareBattlefield(game);
    machine.screen.SetScreenMode(kBattleMode);
    EXPECT_THROW(PlayRound(game, classic), PictureTaken);
    ASSERT_TRUE(picture.has_value());
    ExpectScreenMatchesGolden(*picture, "scene_" + std::to_string(static_cast<int>(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneTest, ::testing::Values(1234.0, 31337.0));

// One turn's aim of a NotedSeat: at 45 degrees, its rotation and power.
struct SeatAim {
    float rotation;
    float power;
};

// A seat that fires its aims one a turn, or leaves the battle in its turn by BattleLeft, and
// notes what the turn cycle asks of it.
class NotedSeat final : public Seat {
public:
    NotedSeat(std::vector<std::string>& log, std::vector<SeatAim> aims, bool leavesInTurn)
        : log_(log), aims_(std::move(aims)), leavesInTurn_(leavesInTurn) {}
    void TurnBegins(Game& /*game*/, int player) override {
        log_.push_back("begins " + std::to_string(player));
    }
    void TurnEnded() override { log_.emplace_back("ended"); }
    void TakeTurn(Game& game, int player) override {
        log_.push_back("turn " + std::to_string(player));
        if (leavesInTurn_) throw BattleLeft{};
        const SeatAim aim = aims_.at(turns_++);
        game.players.elevation[player] = 45;
        game.players.rotation[player] = aim.rotation;
        game.players.power[player] = aim.power;
    }
    void SawLanding(Game& /*game*/, int player) override {
        log_.push_back("landing " + std::to_string(player));
    }

private:
    std::vector<std::string>& log_;
    std::vector<SeatAim> aims_;
    bool leavesInTurn_;
    std::size_t turns_ = 0;
};

// A variant whose players sit in NotedSeats; it notes each of its points the turn cycle reaches.
struct NotingVariant final : Variant {
    void StartBattle(Game& /*game*/) override { log.emplace_back("battle"); }
    Seat& SeatOf(Game& /*game*/, int player) override {
        log.push_back("seat " + std::to_string(player));
        return *seats.at(static_cast<std::size_t>(player - 1));
    }
    void StartTurn(Game& /*game*/, int player) override { log.push_back("start " + std::to_string(player)); }
    bool LeavesBattle(Game& game) override {
        log.emplace_back("leave?");
        return ToInt(game.round.currentPlayer) == leaveAfter;
    }
    void ShotFired(Game& /*game*/, int shooter) override {
        log.push_back("fired " + std::to_string(shooter));
    }
    void ShotLanded(Game& /*game*/, int shooter, bool hit) override {
        log.push_back("shot " + std::to_string(shooter) + (hit ? " hit" : " miss"));
    }
    bool RoundEndsBattle(Game& /*game*/) override {
        log.emplace_back("round");
        return ++rounds == roundsToEnd;
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<NotedSeat>> seats;
    int leaveAfter = 0;   // the player after whose turn the players leave the battle; 0: none
    int roundsToEnd = 0;  // the round after which the variant ends the battle; 0: none
    int rounds = 0;
};

// Everything the turn cycle asks in one shot of a player, in order.
std::vector<std::string> Shot(int player, bool hit) {
    const std::string p = std::to_string(player);
    return {"begins " + p,
            "start " + p,
            "turn " + p,
            "leave?",
            "fired " + p,
            "landing " + p,
            "shot " + p + (hit ? " hit" : " miss"),
            "ended"};
}

std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Players 1, 2 and 3 at (0, 0), (10, 0) and (0, 10), each in a NotedSeat. At 45 degrees a power
// of 9.9 carries 10 units, along +x at rotation 0 and along +y at rotation 90; a power of 5 at
// rotation 180 lands 2.5 units behind the shooter. Player 1 hits player 2, player 3 misses, and
// player 1 hits player 3. The variant chooses the seats and notes its points; with the battle
// left or ended early, the round or the battle stops there.
TEST(TurnCycleTest, EachSeatIsChosenOnceABattleAndTakesItsPlayersTurnsAtTheVariantsPoints) {
    const std::vector<std::string> start{"seat 1", "seat 2", "seat 3", "battle"};
    struct Case {
        std::string name;
        int leaveAfter;
        bool leavesInThirdTurn;
        int roundsToEnd;
        bool wonOut;
        std::vector<std::string> log;
        std::vector<float> states;
    };
    const std::vector<Case> cases{
        {"played out",
         0,
         false,
         0,
         true,
         Joined({start, Shot(1, true), Shot(3, false), {"round"}, Shot(1, true), {"round"}}),
         {In, Out, Out}},
        {"left after player 3's turn",
         3,
         false,
         0,
         false,
         Joined({start, Shot(1, true), {"begins 3", "start 3", "turn 3", "leave?", "ended"}}),
         {In, Out, In}},
        {"left in player 3's turn",
         0,
         true,
         0,
         false,
         Joined({start, Shot(1, true), {"begins 3", "start 3", "turn 3", "ended", "leave?"}}),
         {In, Out, In}},
        {"ended by the variant after a round",
         0,
         false,
         1,
         true,
         Joined({start, Shot(1, true), Shot(3, false), {"round"}}),
         {In, Out, In}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatBattle battle({{0, 0}, {10, 0}, {0, 10}}, {});
        NotingVariant variant;
        variant.leaveAfter = c.leaveAfter;
        variant.roundsToEnd = c.roundsToEnd;
        const std::vector<std::vector<SeatAim>> aims{{{0, 9.9f}, {90, 9.9f}}, {{0, 9.9f}}, {{180, 5}}};
        for (std::size_t p = 0; p < aims.size(); ++p)
            variant.seats.push_back(
                std::make_unique<NotedSeat>(variant.log, aims[p], c.leavesInThirdTurn && p == 2));
        bool wonOut = !c.wonOut;
        ASSERT_NO_THROW(wonOut = PlayRound(battle.game, variant));
        EXPECT_EQ(wonOut, c.wonOut);
        EXPECT_EQ(variant.log, c.log);
        EXPECT_EQ(battle.States(), c.states);
    }
}

}  // namespace
}  // namespace quadrake::testing
