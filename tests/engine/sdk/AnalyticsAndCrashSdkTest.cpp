/*
 * Checks what the analytics and crash SDKs write to their logs and keep in memory. Each test
 * installs a set of SDKs through the fixture, calls the backends directly and reads the log file
 * back with its time stamps cut off. Both analytics backends append to the same file, so the
 * expected lines follow the order of calls across the two, while each backend counts its own sent
 * events. No frame is stepped, because these calls write their lines at once.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"

using namespace engine;
using sdk_test::SdkTest;

TEST_F(SdkTest, AnalyticsBackendsRecordEachEventInOneSharedLog) {
    PlatformSdks& platform = Install();
    platform.FirebaseAnalytics().LogEvent("Building_builded",
                                          {{"Building_builded", std::string("Building_Shelf_Builded")}});
    platform.AppMetrica().LogEvent("level_completed",
                                   {{"level_id", std::string("L")}, {"level_number", std::int64_t{4}}});
    // Switching collection leaves a line of its own. The event after it is still logged, marked as
    // dropped, but not counted: two events on this backend give a count of 1.
    platform.FirebaseAnalytics().SetAnalyticsCollectionEnabled(false);
    platform.FirebaseAnalytics().LogEvent("ads", {{"banner", std::string("loaded")}});
    EXPECT_EQ(platform.FirebaseAnalytics().SentCount(), 1);
    EXPECT_EQ(platform.AppMetrica().SentCount(), 1);
    EXPECT_EQ(Lines("analytics.log"),
              (std::vector<std::string>{
                  "firebase event=Building_builded params={Building_builded=\"Building_Shelf_Builded\"}",
                  "appmetrica event=level_completed params={level_id=\"L\", level_number=4}",
                  "firebase collection_enabled=false",
                  "firebase event=ads params={banner=\"loaded\"} dropped=collection_disabled",
              }));
}

TEST_F(SdkTest, CollectionCanStartDisabled) {
    PlatformSdkConfig config;
    config.analytics.collectionEnabledAtStart = false;
    PlatformSdks& platform = Install(config);
    // The same event goes out before and after the switch, so a count of 1 means that only the
    // second was sent.
    platform.FirebaseAnalytics().LogEvent("e", {});
    platform.FirebaseAnalytics().SetAnalyticsCollectionEnabled(true);
    platform.FirebaseAnalytics().LogEvent("e", {});
    EXPECT_EQ(platform.FirebaseAnalytics().SentCount(), 1);
    EXPECT_EQ(Lines("analytics.log").front(), "firebase event=e params={} dropped=collection_disabled");
}

TEST_F(SdkTest, CrashKeysKeepTheirFirstOrderAndLatestValue) {
    CrashReporterSdk& reporter = Install().CrashReporter();
    reporter.SetCustomKey("banner_ad_response_id", "No fill");
    reporter.SetCustomKey("rewarded_ad_response_id", "AdFailed");
    // Setting a key again replaces its value in place, so the banner key stays ahead of the
    // rewarded one. The quotes are kept as they are in memory and escaped only in the log line.
    reporter.SetCustomKey("banner_ad_response_id", "timeout \"x\"");
    EXPECT_EQ(reporter.CustomKeys(),
              (std::vector<std::pair<std::string, std::string>>{{"banner_ad_response_id", "timeout \"x\""},
                                                                {"rewarded_ad_response_id", "AdFailed"}}));
    std::string value;
    EXPECT_FALSE(reporter.TryGetCustomKey("interstitial_ad_response_id", value));
    EXPECT_EQ(Lines("crash_reporter.log").back(),
              "set_custom_key key=banner_ad_response_id value=\"timeout \\\"x\\\"\"");
}
