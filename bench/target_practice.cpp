/*
 * Plays battles of a computer shooter against a still target and condenses their results into
 * figures. PlayTargetPractice sets up one Game, then repeats aim, flight and learning on it; the
 * round state inside that Game carries each shot's outcome from the flight to the checks that end
 * or continue the battle. FiguresOf works only on the finished results, so it can combine battles
 * of different seeds.
 */
#include "target_practice.h"
#include "extras/extras_variant.h"

#include <algorithm>
#include <ctime>

#include "ballistics/flight.h"
#include "bench_machine.h"
#include "extras/computer_player.h"
#include "extras/computer_turn.h"
#include "extras/player_kinds.h"
#include "game/battlefield.h"
#include "game/start_up.h"
#include "state/weapons.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake::bench {

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

PracticeBattle PlayTargetPractice(float type, double seed) {
    // No script: a computer turn never polls the input, and a poll would end the run.
    BenchMachine bench({}, 0);
    Game& game = bench.game;
    game.seed = seed;
    game.extras.startingTypes = {type, kHumanType};
    ExtrasVariant extras;
    StartUp(game, extras);
    game.screen.SetScreenMode(kBattleMode);
    PrepareBattlefield(game);
    // The game's view window and the screen's world window take the same four numbers, so change
    // them together.
    game.viewWindow = {-17, -8, 39, 19};
    game.screen.SetWorldWindow(-17, -8, 39, 19, false);
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    ForgetTheWind(game);

    PracticeBattle battle;
    RoundState& round = game.round;
    while (battle.shots < kMostShots) {
        ++battle.shots;
        // Set anew for each shot, so player 2 never gets a turn, and a Yes read after the flight
        // cannot be left over from an earlier shot.
        round.currentPlayer = 1;
        round.missileLost = No;
        // The computer's thinking: choosing the aim (with the turn's drawing, at pace 0 no pause),
        // and learning from where the shot came down.
        const double start = ThreadCpuSeconds();
        ComputerTurn(game);
        const double aimed = ThreadCpuSeconds();
        FlyMissile(game);
        const double flown = ThreadCpuSeconds();
        LearnFromShot(game, 1);
        // The flight is left out: 3 ms of aiming, 5 of flight and 1 of learning count as 4.
        const double thought = (aimed - start) + (ThreadCpuSeconds() - flown);
        battle.mostTurnCpuSeconds = std::max(battle.mostTurnCpuSeconds, thought);
        if (round.missileLost == Yes) {
            ++battle.lost;
        } else if (round.impactDistance < kMissile.reach) {
            battle.hit = round.nearestPlayer == 2;
            battle.selfHit = round.nearestPlayer == 1;
            break;
        }
    }
    return battle;
}

KindFigures FiguresOf(const std::vector<PracticeBattle>& battles) {
    KindFigures figures;
    figures.battles = static_cast<int>(battles.size());
    std::vector<int> toHit;
    int hitShots = 0;
    for (const PracticeBattle& battle : battles) {
        // A battle without a hit enters as 41, above any real count, so it sorts last and can
        // itself become the median.
        toHit.push_back(battle.hit ? battle.shots : kMostShots + 1);
        if (battle.hit) hitShots += battle.shots;
        figures.missedBattles += battle.hit ? 0 : 1;
        figures.selfHits += battle.selfHit ? 1 : 0;
        figures.shots += battle.shots;
        figures.lost += battle.lost;
        figures.mostTurnCpuSeconds = std::max(figures.mostTurnCpuSeconds, battle.mostTurnCpuSeconds);
    }
    if (toHit.empty()) return figures;
    std::sort(toHit.begin(), toHit.end());
    figures.medianShots = toHit[(toHit.size() - 1) / 2];
    // The rank is nine tenths of the count, rounded up: 11 battles give 108 / 10 = 10, so index 9.
    figures.ninetiethShots = toHit[(toHit.size() * 9 + 9) / 10 - 1];
    const int hits = figures.battles - figures.missedBattles;
    figures.meanShotsToHit = hits > 0 ? static_cast<double>(hitShots) / hits : 0;
    return figures;
}

}  // namespace quadrake::bench
