#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Report.h"
#include "tests/app/AppTestSupport.h"

namespace {

using app_test::AppTest;

// The autopilot plays eight seeds of the whole shop (as `magicshop balance` does) and every one
// must build the whole queue: a seed that stops earning with sites left is a dead end, whether in
// the level, the game's rules or the bot. Seeds 2, 3, 4 and 8 once stalled here (a trash can that
// took nothing; a backpack that stopped taking from an output after leaving the one beside it).
TEST_F(AppTest, EverySeedOfTheAutopilotBuildsTheWholeQueue) {
    constexpr int kMinutes = 40;
    const std::string out = (dir / "balance").string();
    app_test::ProcessResult r = Run({"balance", "--seeds", "1-8", "--minutes", std::to_string(kMinutes), "--out", out},
                                    std::chrono::seconds(280));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (int seed = 1; seed <= 8; ++seed) {
        nlohmann::json report = ReadJson(std::filesystem::path(out) / ("run-" + std::to_string(seed) + ".json"));
        const nlohmann::json& f = report["figures"];
        magicshop::app::RunFigures figures;
        figures.queueLength = f["build_queue"]["length"];
        figures.queueBuilt = f["build_queue"]["built"];
        if (!f["last_coin_earned"].is_null()) figures.lastCoinEarned = f["last_coin_earned"].get<double>();
        EXPECT_FALSE(magicshop::app::StoppedEarning(figures, report["game_seconds"], 180))
            << "seed " << seed << ": no coin earned since " << f["last_coin_earned"];
        EXPECT_EQ(figures.queueBuilt, figures.queueLength)
            << "seed " << seed << " built " << figures.queueBuilt << " of " << figures.queueLength << " in " << kMinutes
            << " game minutes; goals " << report["autopilot_goals"];
    }
}

}  // namespace
