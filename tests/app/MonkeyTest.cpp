// The headless monkey over the whole game: random taps and presses on every screen, with the
// stand-in network's banners and full-screen ads, and what must always hold checked after each.
// MONKEY_SEEDS, MONKEY_ACTIONS and MONKEY_FIRST_SEED make a longer run (tools/monkey.sh);
// MONKEY_ADS=off starts the game as bought without ads (rewarded videos still play);
// MONKEY_TAPS_ONLY=1 leaves out the presses of buttons off screen, to tell what a finger alone
// reaches.

#include "Monkey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

TEST(Monkey, RandomTapsOnEveryScreenKeepTheCoinsTheUnlocksAndTheWayHome) {
    const int seeds = FromEnvironment("MONKEY_SEEDS", 5);
    const int actions = FromEnvironment("MONKEY_ACTIONS", 2000);
    const int first = FromEnvironment("MONKEY_FIRST_SEED", 1);
    const char* ads = std::getenv("MONKEY_ADS");
    const bool adsRemoved = ads && std::string(ads) == "off";
    std::printf("| seed | actions | levels | unlocks | ads | with banners | ways home | findings |\n");
    for (int seed = first; seed < first + seeds; ++seed) {
        testsupport::MonkeyReport report =
            testsupport::Monkey(static_cast<std::uint32_t>(seed), adsRemoved).Run(actions);
        std::printf("| %u | %d | %d | %d | %d | %d | %d | %zu |\n", report.Seed, report.Actions,
                    report.Levels, report.Purchases, report.AdsShown, report.Banners, report.WaysHome,
                    report.Findings.size());
        std::fflush(stdout);
        for (const std::string& finding : report.Findings)
            ADD_FAILURE() << "seed " << seed << ": " << finding;
    }
}

} // namespace
