#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"

namespace {

using app_test::AppTest;

// Headless runs of the shop level with its services over the simulated platform SDKs, which log
// every request and answer under <data dir>/sdk/.
class SdkLogs : public AppTest {
protected:
    // Just past the first three-minute play period, so that its end and the next start are sent.
    static constexpr const char* kSeconds = "181";

    void RunShop(const std::string& dataDir, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--seconds", kSeconds,      "--seed", "11",
                                         "--data-dir", dataDir,     "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        app_test::ProcessResult r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static std::string Log(const std::string& dataDir, const char* name) {
        return app_test::ReadFile(std::filesystem::path(dataDir) / "sdk" / name);
    }
    // The lines of `log` without their "t=12.500 " stamps.
    static std::vector<std::string> Requests(const std::string& log) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            std::string line = log.substr(start, end - start);
            size_t space = line.find(' ');
            if (!line.empty()) lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
            start = end + 1;
        }
        return lines;
    }
    // Whether `wanted` appear in `lines` in this order (other lines may come between).
    static bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
        size_t next = 0;
        for (const std::string& line : lines)
            if (next < wanted.size() && line == wanted[next]) ++next;
        return next == wanted.size();
    }
};

TEST_F(SdkLogs, AMobileRunShowsTheBannerAndReportsThePlayPeriods) {
    const std::string data = DataDir();
    RunShop(data, {"--mobile"});

    // The level's key reaches the ad SDK, whose initialisation brings the bottom banner.
    std::vector<std::string> ads = Requests(Log(data, "ads.log"));
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.front().rfind("set_sdk_key key=\"", 0), 0u) << ads.front();
    EXPECT_NE(ads.front(), "set_sdk_key key=\"\"");
    EXPECT_TRUE(InOrder(
        ads, {"initialize", "initialized success=true",
              "banner create unit=magicshop-banner position=bottom_center",
              "banner loaded unit=magicshop-banner", "banner show unit=magicshop-banner on_screen=true"}))
        << Log(data, "ads.log");

    // Both back-ends hear the banner and the play periods. The first period's start is raised at
    // the level start, before the platform is ready, and sent once it is; its end and the next
    // start come three minutes later.
    const std::string analytics = Log(data, "analytics.log");
    std::vector<std::string> events = Requests(analytics);
    for (const char* backend : {"firebase", "appmetrica"}) {
        SCOPED_TRACE(backend);
        const std::string b = backend;
        EXPECT_TRUE(InOrder(
            events, {b + " event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}",
                     b + " event=ads params={banner=\"loaded\"}",
                     b + " event=Level_Number_Complete params={Level_Number_Complete=\"Level_0_Complete\"}",
                     b + " event=Level_Number_Start params={Level_Number_Start=\"Level_1_Start\"}"}))
            << analytics;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         "firebase event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}"),
              1)
        << analytics;
}

TEST_F(SdkLogs, OffAMobilePlatformNoAnalyticsEventIsSent) {
    const std::string data = DataDir();
    RunShop(data, {});
    const std::string analytics = Log(data, "analytics.log");
    EXPECT_NE(analytics.find("collection_enabled=true"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("event="), std::string::npos) << analytics;
}

TEST_F(SdkLogs, TheSameSeedGivesTheSameSdkLogs) {
    const std::string first = (dir / "first").string();
    const std::string second = (dir / "second").string();
    RunShop(first, {"--mobile"});
    RunShop(second, {"--mobile"});
    for (const char* name : {"platform.log", "analytics.log", "ads.log"}) {
        SCOPED_TRACE(name);
        const std::string a = Log(first, name);
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, Log(second, name));
    }
    // Nothing else was logged in one run and not in the other.
    auto files = [](const std::string& dataDir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dataDir) / "sdk"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(files(first), files(second));
}

}  // namespace
