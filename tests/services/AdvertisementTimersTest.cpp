#include <gtest/gtest.h>

#include "AdvertisingFixture.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::AdvertisingTest;
using services_test::QuickSdks;

namespace {

constexpr const char* kBannerCreate = "banner create unit=banner-unit position=bottom_center";
constexpr const char* kInterstitialLoad = "interstitial load unit=interstitial-unit";

}  // namespace

TEST_F(AdvertisingTest, TheBannerRefreshRunsEveryFifteenSecondsCountingTheRestartFrame) {
    BuildAndInitialise(QuickSdks(), [](Advertisement& a) { a.refreshRate = true; });
    harness->StepSeconds(45);
    // The controller's banner at 1.75; the timer's at frame 60, then every 59 frames (the run that
    // starts in a frame counts that frame again).
    EXPECT_EQ(TimesOf("ads.log", kBannerCreate), (std::vector<double>{1.75, 15.0, 29.75, 44.5}));
    EXPECT_DOUBLE_EQ(advertisement->bannerRefreshRate, 15);
    EXPECT_DOUBLE_EQ(advertisement->invokeRepeatingInterstitialRate, 60);
    EXPECT_TRUE(TimesOf("ads.log", kInterstitialLoad).empty());
}

TEST_F(AdvertisingTest, NeitherTimerCountsWhileAnInterstitialIsOnScreen) {
    BuildAndInitialise(QuickSdks(), [](Advertisement& a) {
        a.refreshRate = true;
        a.invokeRepeatingInterstitial = true;
    });
    harness->StepSeconds(130);  // to t = 132.75
    // The interstitial asked for at 60 loads and is on screen from 61 to 71 (10 s): the next one
    // comes 10 s later than it would have.
    EXPECT_EQ(TimesOf("ads.log", kInterstitialLoad), (std::vector<double>{60.0, 129.75}));
    EXPECT_EQ(TimesOf("ads.log", "interstitial displayed unit=interstitial-unit"),
              (std::vector<double>{61.0, 130.75}));
    auto banners = TimesOf("ads.log", kBannerCreate);
    ASSERT_GE(banners.size(), 6u);
    EXPECT_EQ(std::vector<double>(banners.begin(), banners.begin() + 6),
              (std::vector<double>{1.75, 15.0, 29.75, 44.5, 59.25, 84.0}));
}

TEST_F(AdvertisingTest, TimersRequestNothingBeforeTheSdkIsInitialised) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.readiness.result = engine::DependencyStatus::UnavailableOther;
    Build(config, [](Advertisement& a) {
        a.refreshRate = true;
        a.invokeRepeatingInterstitial = true;
        a.bannerRefreshRate = 1;
        a.invokeRepeatingInterstitialRate = 2;
    });
    harness->StepSeconds(60);
    EXPECT_FALSE(
        harness->GetLog().Contains(LogLevel::Warning, "Could not successfully initialized AppLovin : "));
    EXPECT_TRUE(Lines("ads.log").empty());
}
