// A thousand games in a row in one program run, with the random player: the peak resident size
// stays where it was after the first few games, so nothing is kept from one game to the next.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "robustness/random_player.h"

namespace quadrake::testing {
namespace {

constexpr int kGames = 1000;
constexpr int kFirstFewGames = 10;
// Room for the allocator's own bookkeeping; a game that kept even 1 KiB would pass it.
constexpr std::int64_t kAllowanceKiB = 512;

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
std::int64_t StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1));
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// Starts the peak resident size afresh from the current size (Linux's clear_refs 5), so that
// what came before in this process does not hide what follows.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST(LongRun, AThousandGamesKeepThePeakResidentSizeFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak size would measure the "
                    "sanitizer: this test runs in the release and debug builds";
#endif
    RandomPlayRules rules;
    rules.gameLimit = kGames;
    rules.neverQuit = true;
    std::optional<std::int64_t> peakAfterFew;
    rules.afterBattle = [&](const RandomPlayTally& tally) {
        if (tally.games != kFirstFewGames) return;
        ResetPeak();
        peakAfterFew = StatusKiB("VmHWM");
    };
    const RandomPlayTally tally = PlayRandomly(2024, rules);
    const std::int64_t peakAtEnd = StatusKiB("VmHWM");

    std::cout << "long run: " << tally.games << " games (" << tally.gamesWithPlayers[2] << " of 2, "
              << tally.gamesWithPlayers[3] << " of 3, " << tally.gamesWithPlayers[4] << " of 4 players), "
              << tally.events << " input events, " << tally.turns << " turns; peak resident size "
              << peakAfterFew.value_or(0) << " KiB after " << kFirstFewGames << " games, " << peakAtEnd
              << " KiB after " << tally.games << "\n";
    EXPECT_EQ(tally.games, kGames);
    EXPECT_EQ(tally.quits, 0);  // one program run
    ASSERT_TRUE(peakAfterFew.has_value());
    EXPECT_LE(peakAtEnd - *peakAfterFew, kAllowanceKiB);
}

}  // namespace
}  // namespace quadrake::testing
