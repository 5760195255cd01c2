// The figures of the computer kinds over many seeded battles of target practice, as a table for
// BENCHMARKS.md:
//
//     quadrake_target_practice [BATTLES]      (1000 by default; seeds 1 to BATTLES)

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "extras/player_kinds.h"
#include "target_practice.h"

int main(int argc, char** argv) {
    using namespace quadrake;
    using namespace quadrake::bench;
    const int battles = argc > 1 ? std::atoi(argv[1]) : 1000;
    // atoi turns text that does not start with a number into 0, so such an argument ends here too.
    if (battles < 1) {
        std::fprintf(stderr, "usage: quadrake_target_practice [BATTLES]\n");
        return 2;
    }
    std::printf(
        "| kind | shots to the first hit: median | 90th percentile | mean of the hits | battles without "
        "a hit | self-hits | shots lost off the grid | longest turn (CPU) |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const PlayerKind& kind : kPlayerKinds) {
        if (kind.type == kHumanType) continue;
        std::vector<PracticeBattle> played;
        // Each kind starts again at seed 1, so all rows of the table rest on the same seeds.
        for (int seed = 1; seed <= battles; ++seed) played.push_back(PlayTargetPractice(kind.type, seed));
        const KindFigures f = FiguresOf(played);
        // The division by f.shots cannot meet zero: battles is at least 1 here and each battle
        // fires at least one shot. The temporary std::string lives until printf returns, which
        // keeps its c_str() valid.
        std::printf("| %s | %d | %d | %.2f | %d | %d | %d of %d (%.1f%%) | %.2f ms |\n",
                    std::string(kind.name).c_str(), f.medianShots, f.ninetiethShots, f.meanShotsToHit,
                    f.missedBattles, f.selfHits, f.lost, f.shots, 100.0 * f.lost / f.shots,
                    f.mostTurnCpuSeconds * 1000);
    }
    return 0;
}
