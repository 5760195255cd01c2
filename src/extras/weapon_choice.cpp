#include "extras/weapon_choice.h"

#include <cstddef>
#include <string_view>

#include "ballistics/roller.h"
#include "extras/computer_luck.h"
#include "extras/computer_player.h"
#include "extras/player_kinds.h"
#include "machine/elementary_functions.h"

namespace quadrake {

namespace {

constexpr int WeaponNamed(std::string_view name) {
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        if (kWeapons[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

constexpr int kBigShot = WeaponNamed("BIG SHOT");
constexpr int kCluster = WeaponNamed("CLUSTER");
constexpr int kRoller = WeaponNamed("ROLLER");
constexpr int kDirtBall = WeaponNamed("DIRT BALL");
constexpr int kDigger = WeaponNamed("DIGGER");
static_assert(kBigShot > 0 && kCluster > 0 && kRoller > 0 && kDirtBall > 0 && kDigger > 0);

// EASY follows the situation this share of its shots.
constexpr double kEasySense = 0.25;
// A target this near, across the ground, is a close shot.
constexpr float kClose = 20;
// A target stands on a hilltop when no ground within a big shot's crater of him is higher and its
// mean lies this much lower: the crater drops him into a hollow.
constexpr float kHilltop = 1;
// The spots where a shot at the target may come down: the nodes this near him across the ground.
constexpr int kLandingSpread = 3;
// The slope gathers shots to the target when a roller from this many times as many of those
// spots bursts within its reach of him as would on flat ground.
constexpr int kGathering = 2;

std::size_t Index(int player) { return static_cast<std::size_t>(player); }

// From the target to the node (x, y) on the ground, as the hit rule measures it.
float FromTarget(const Game& game, int target, int x, int y) {
    const PlayerTable& players = game.players;
    const std::size_t t = Index(target);
    return static_cast<float>(Hypot(static_cast<float>(x) - players.posX[t],
                                    static_cast<float>(y) - players.posY[t],
                                    game.heightMap(x, y) - players.posZ[t]));
}

bool OnTheGrid(int x, int y) { return x >= gridXLo && x <= gridXHi && y >= gridYLo && y <= gridYHi; }

// The shooter looks down on the target, and a roller landing anywhere near him comes to rest by
// him far more often than one landing on flat ground would.
bool SlopeRunsTo(const Game& game, int player, int target) {
    const PlayerTable& players = game.players;
    if (players.posZ[Index(target)] >= players.posZ[Index(player)]) return false;
    const float reach = kWeapons[kRoller].reach;
    const int tx = ToInt(players.posX[Index(target)]);
    const int ty = ToInt(players.posY[Index(target)]);
    int gathered = 0;
    int onFlatGround = 0;
    for (int dx = -kLandingSpread; dx <= kLandingSpread; ++dx) {
        for (int dy = -kLandingSpread; dy <= kLandingSpread; ++dy) {
            const int x = tx + dx;
            const int y = ty + dy;
            if (dx * dx + dy * dy > kLandingSpread * kLandingSpread || !OnTheGrid(x, y)) continue;
            if (dx * dx + dy * dy < reach * reach) ++onFlatGround;
            const GridNode rest =
                RollerPath(game.heightMap, static_cast<float>(x), static_cast<float>(y)).back();
            if (FromTarget(game, target, rest.x, rest.y) < reach) ++gathered;
        }
    }
    return gathered >= kGathering * onFlatGround;
}

bool OnAHilltop(const Game& game, int target) {
    const PlayerTable& players = game.players;
    const float radius = kWeapons[kBigShot].mark.radius;
    const float top = players.posZ[Index(target)];
    const int tx = ToInt(players.posX[Index(target)]);
    const int ty = ToInt(players.posY[Index(target)]);
    const int span = ToInt(radius);
    float sum = 0;
    int nodes = 0;
    for (int x = tx - span; x <= tx + span; ++x) {
        for (int y = ty - span; y <= ty + span; ++y) {
            const int dx = x - tx;
            const int dy = y - ty;
            if ((dx == 0 && dy == 0) || !OnTheGrid(x, y) ||
                static_cast<float>(dx * dx + dy * dy) >= radius * radius)
                continue;
            if (game.heightMap(x, y) > top) return false;
            sum += game.heightMap(x, y);
            ++nodes;
        }
    }
    return nodes > 0 && top - sum / static_cast<float>(nodes) >= kHilltop;
}

// How far off the kind expects its shot to come down once it has read the wind: its shaky hand,
// and the part of its misjudged landing it took into its idea of the wind.
float ExpectedMiss(const Skill& skill) { return skill.handSpread + skill.learning * skill.eyeSpread; }

// A player's points so far: those of the match's battles before this one and this battle's.
float PointsOf(const Game& game, int player) {
    return game.players.score[Index(player)] +
           static_cast<float>(game.extras.match.totalScore[Index(player)]);
}

// The target leads the battle, or the match, and the computer player is behind him.
bool LosingTo(const Game& game, int player, int target) {
    const float lead = PointsOf(game, target);
    if (lead <= PointsOf(game, player)) return false;
    for (int i = 1; i <= ToInt(game.settings.numPlayers); ++i) {
        if (i != player && PointsOf(game, i) > lead) return false;
    }
    return true;
}

float AcrossTheGround(const Game& game, int player, int target) {
    const PlayerTable& players = game.players;
    return static_cast<float>(Hypot(players.posX[Index(target)] - players.posX[Index(player)],
                                    players.posY[Index(target)] - players.posY[Index(player)]));
}

int BySituation(const Game& game, int player, int target, float type,
                const std::array<int, kWeapons.size()>& stock) {
    const Skill skill = SkillOf(type);
    const bool windKnown = game.extras.computers[Index(player)].shotsSeen > 0;
    const auto has = [&stock](int weapon) { return stock[Index(weapon)] > 0; };
    if (has(kRoller) && SlopeRunsTo(game, player, target)) return kRoller;
    if (has(kDigger) && windKnown && ExpectedMiss(skill) <= kWeapons[kDigger].reach &&
        AcrossTheGround(game, player, target) <= kClose)
        return kDigger;
    if (has(kCluster) && !windKnown) return kCluster;
    if (has(kBigShot) && (OnAHilltop(game, target) || ExpectedMiss(skill) > kMissile.reach)) return kBigShot;
    if (has(kDirtBall) && LosingTo(game, player, target)) return kDirtBall;
    return 0;
}

// EASY's weapons to pick from: those it has that can knock its target out. A dirt ball fired at a
// rival at random only raises cover in front of him, and rivals behind mounds would shoot on for
// the whole battle.
bool Pickable(const std::array<int, kWeapons.size()>& stock, std::size_t weapon) {
    return stock[weapon] > 0 && kWeapons[weapon].reach > 0;
}

int AtRandom(const std::array<int, kWeapons.size()>& stock, ExtrasState& luck) {
    std::size_t held = 1;  // the missile
    for (std::size_t i = 1; i < stock.size(); ++i) held += Pickable(stock, i) ? 1 : 0;
    auto pick = static_cast<std::size_t>(LuckUnit(luck) * static_cast<double>(held));
    if (pick == 0) return 0;
    for (std::size_t i = 1; i < stock.size(); ++i) {
        if (Pickable(stock, i) && --pick == 0) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace

int ChooseWeapon(const Game& game, int player, float type, const std::array<int, kWeapons.size()>& stock,
                 ExtrasState& luck) {
    const int target = TargetOf(game, player);
    if (target == 0) return 0;
    if (type == kEasyType && LuckUnit(luck) >= kEasySense) return AtRandom(stock, luck);
    return BySituation(game, player, target, type, stock);
}

}  // namespace quadrake
