/*
 * Loads SDK settings from JSON files that the tests write into their own data directory. LoadFile
 * fills an existing config in place: members named in the text are replaced, and the others keep
 * their defaults.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/base/LogCapture.h"

using namespace engine;
using sdk_test::SdkTest;

TEST_F(SdkTest, SettingsFileReplacesTheMembersItNames) {
    std::string path = Storage::Combine(directory, "sdk-settings.json");
    ASSERT_TRUE(Storage::WriteAllText(path, R"({
        "readiness": {"result": "UnavailableMissing", "timing": "FreeRunning", "delaySeconds": 2.5},
        "ads": {"fillRate": 0.25, "noFillMessage": "No ad to show"},
        "notifications": {"localStartTime": "2030-01-01 00:00:00"}
    })"));
    PlatformSdkConfig config;
    ASSERT_TRUE(PlatformSdkConfig::LoadFile(path, config));
    EXPECT_EQ(config.readiness.result, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(config.readiness.timing, PlatformReadinessCheck::Timing::FreeRunning);
    EXPECT_DOUBLE_EQ(config.readiness.delaySeconds, 2.5);
    EXPECT_DOUBLE_EQ(config.ads.fillRate, 0.25);
    EXPECT_EQ(config.ads.noFillMessage, "No ad to show");
    EXPECT_DOUBLE_EQ(config.ads.loadDelaySeconds, 1.5);  // not in the file: the default
    EXPECT_TRUE(config.analytics.collectionEnabledAtStart);
    EXPECT_EQ(config.notifications.localStartTime, "2030-01-01 00:00:00");
}

TEST_F(SdkTest, AnUnreadableSettingsFileIsOneWarning) {
    std::string path = Storage::Combine(directory, "broken.json");
    // The text is well-formed JSON with a string where a number belongs, so the failure comes from
    // reading the member and not from parsing.
    ASSERT_TRUE(Storage::WriteAllText(path, "{\"ads\": {\"fillRate\": \"lots\"}}"));
    LogCapture log;
    PlatformSdkConfig config;
    EXPECT_FALSE(PlatformSdkConfig::LoadFile(path, config));
    // The expected text stops after the colon, so the reason that follows is not pinned down.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The SDK settings \"" + path + "\" could not be read: "));
    // The refused value leaves the default fill rate in place.
    EXPECT_DOUBLE_EQ(config.ads.fillRate, 0.9);
}
