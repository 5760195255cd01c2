#pragma once
// Target practice of the computer kinds: a battle of two on a seeded battlefield in which player
// 1, a computer player, shoots at player 2, who stands still and never shoots, until a shot
// knocks out one of them. Every turn is the real one: the computer's turn, the flight, what it
// learns from the shot, the hit rule. The benchmark and the tests measure the kinds by it.

#include <vector>

namespace quadrake::bench {

// A battle gives up after this many shots without a knock-out.
inline constexpr int kMostShots = 40;

struct PracticeBattle {
    int shots = 0;                  // shots fired, up to the knock-out or kMostShots
    bool hit = false;               // the target was knocked out by the last shot
    bool selfHit = false;           // the shooter knocked itself out with the last shot
    int lost = 0;                   // shots that left the grid
    double mostTurnCpuSeconds = 0;  // the longest turn and learning of the computer, CPU time of this thread
};

PracticeBattle PlayTargetPractice(float type, double seed);

// The figures of a kind over many battles: the shots until the target was hit (a battle without
// that hit counts as more shots than any other), the self-hits and the shots lost off the grid.
struct KindFigures {
    int battles = 0;
    int medianShots = 0;
    int ninetiethShots = 0;     // 90th percentile
    double meanShotsToHit = 0;  // over the battles that hit the target
    int missedBattles = 0;      // no hit on the target (a self-hit, or kMostShots shots)
    int selfHits = 0;
    int shots = 0;
    int lost = 0;
    double mostTurnCpuSeconds = 0;
};

KindFigures FiguresOf(const std::vector<PracticeBattle>& battles);

}  // namespace quadrake::bench
