// Many complete games of random but plausible input: after every battle exactly one player is
// in play and the scores are sound, every turn begins on a screen of the mode's colours, and in
// the asan build nothing reads or writes outside its buffer. A failing seed is named, and
// QUADRAKE_RANDOM_PLAY_SEED=N plays only seed N.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "robustness/random_player.h"

namespace quadrake::testing {
namespace {

// Four CTest tests, so that the two cores of CI share the work: 4 x 50 seeds x 5000 events.
constexpr int kShards = 4;
constexpr int kSeedsPerShard = 50;
constexpr std::int64_t kEventsPerSeed = 5000;

std::optional<std::uint32_t> ReplaySeed() {
    const char* seed = std::getenv("QUADRAKE_RANDOM_PLAY_SEED");
    if (seed == nullptr || *seed == '\0') return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(seed));
}

void Add(RandomPlayTally& total, const RandomPlayTally& tally) {
    total.events += tally.events;
    total.pauses += tally.pauses;
    total.turns += tally.turns;
    total.games += tally.games;
    total.quits += tally.quits;
    for (std::size_t n = 0; n < tally.gamesWithPlayers.size(); ++n)
        total.gamesWithPlayers[n] += tally.gamesWithPlayers[n];
}

class RandomPlay : public ::testing::TestWithParam<int> {};

TEST_P(RandomPlay, EveryBattleKeepsTheRules) {
    const int shard = GetParam();
    const std::optional<std::uint32_t> replay = ReplaySeed();
    std::vector<std::uint32_t> seeds;
    if (replay) {
        if (shard != 0) GTEST_SKIP() << "seed " << *replay << " is replayed in shard 0";
        seeds.push_back(*replay);
    } else {
        for (int i = 1; i <= kSeedsPerShard; ++i)
            seeds.push_back(static_cast<std::uint32_t>(shard * kSeedsPerShard + i));
    }

    RandomPlayRules rules;
    rules.eventLimit = kEventsPerSeed;
    RandomPlayTally total;
    for (const std::uint32_t seed : seeds) {
        // Named before it plays, so that a seed that crashes the program (a sanitizer's report)
        // or never ends can be found in the output.
        std::cerr << "random play: seed " << seed << std::endl;
        try {
            Add(total, PlayRandomly(seed, rules));
        } catch (const std::exception& error) {
            FAIL() << "seed " << seed << ": " << error.what()
                   << "\n  replay it with QUADRAKE_RANDOM_PLAY_SEED=" << seed
                   << " robustness_tests --gtest_filter='Shards/RandomPlay.*'";
        }
    }
    std::cout << "random play, shard " << shard << ": " << seeds.size() << " seeds, " << total.events
              << " input events and " << total.pauses << " pauses, " << total.games << " games ("
              << total.gamesWithPlayers[2] << " of 2, " << total.gamesWithPlayers[3] << " of 3, "
              << total.gamesWithPlayers[4] << " of 4 players), " << total.turns << " turns, " << total.quits
              << " quits\n";

    EXPECT_GE(total.events, static_cast<std::int64_t>(seeds.size()) * kEventsPerSeed);
    if (!replay) {
        // The player reaches every setting of the player count and finishes many games.
        for (int n = 2; n <= MaxPlayers; ++n)
            EXPECT_GT(total.gamesWithPlayers[static_cast<std::size_t>(n)], 0) << n;
        EXPECT_GE(total.games, kSeedsPerShard);
        EXPECT_GT(total.quits, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlay, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quadrake::testing
