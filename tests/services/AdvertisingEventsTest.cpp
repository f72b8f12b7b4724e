/*
 * Follows what the placements report when a load fails, a display fails, a view opens or closes,
 * or a banner is clicked. An SDK callback reaches a placement, which writes to the log, sends an
 * "ads" event to analytics and, on failure, sets its own crash-reporter key; the controller
 * listens as well and retries banners. Most tests start at t = 2.75, after the controller's first
 * banner has loaded or failed, so the first entry of AdsEvents is the banner's. The last tests
 * leave out analytics or the wrapper to show what a placement does without them.
 */
#include <gtest/gtest.h>

#include "AdvertisingFixture.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::AdvertisingTest;
using services_test::QuickSdks;

namespace {

// Makes every load of all three placements fail with this message. The controller's banner fails
// too, so its retries run alongside whatever a test asks for.
engine::PlatformSdkConfig NoFill(std::string message = "No fill") {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.fillRate = 0;
    config.ads.noFillMessage = std::move(message);
    return config;
}

}  // namespace

// The controller counts its own requests and stops at ten. Each failure is reported in full, even
// when the message is the same as before: a warning, a log line, an event and a crash key.
TEST_F(AdvertisingTest, BannerFailuresAreReportedAndRetriedTenTimesInARun) {
    BuildAndInitialise(NoFill());
    harness->StepSeconds(30);
    auto& log = harness->GetLog();
    EXPECT_EQ(controller->bannerCurrentCallAmount, 10);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 10);
    EXPECT_EQ(log.Count(LogLevel::Warning, "HandleFailedToReceiveAd event received with message: No fill"),
              10);
    EXPECT_EQ(log.Count(LogLevel::Log, "LoadAdError banner ->> No fill"), 10);
    EXPECT_EQ(AdsEvents(), std::vector<std::string>(10, "banner=failed_to_load"));
    EXPECT_EQ(CrashKey("banner_ad_response_id"), "No fill");
    EXPECT_EQ(CountLines("crash_reporter.log", "set_custom_key key=banner_ad_response_id value=\"No fill\""),
              10);

    // An eleventh failure (of a banner asked for elsewhere) makes the controller request nothing.
    wrapper->CreatBanner(false);
    harness->StepSeconds(5);
    EXPECT_EQ(log.Count(LogLevel::Warning, "HandleFailedToReceiveAd event received with message: No fill"),
              11);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 11);
    // The banner above went straight through the wrapper, so the controller's count did not move,
    // and at ten its failure handler asks for nothing more.
    EXPECT_EQ(controller->bannerCurrentCallAmount, 10);
}

TEST_F(AdvertisingTest, AFailureWithoutAMessageIsKeyedAdFailed) {
    BuildAndInitialise(NoFill(""));
    // The fixture has already run to the first banner's failure at 2.75, so no further step is
    // needed and the counts below are 1.
    EXPECT_EQ(CrashKey("banner_ad_response_id"), "AdFailed");
    EXPECT_EQ(
        harness->GetLog().Count(LogLevel::Warning, "HandleFailedToReceiveAd event received with message: "),
        1);
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "LoadAdError banner ->> "), 1);
}

TEST_F(AdvertisingTest, EachPlacementKeysItsOwnLoadFailure) {
    BuildAndInitialise(NoFill("No ad"));
    wrapper->CreatInterstitial(false);
    harness->StepSeconds(1);
    EXPECT_EQ(CrashKey("interstitial_ad_response_id"), "No ad");
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "LoadAdError interstitial ->> No ad"), 1);
    controller->OpenShopRewardedView();
    harness->StepSeconds(1);
    EXPECT_EQ(CrashKey("rewarded_ad_response_id"), "No ad");
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "LoadAdError rewarded ->> No ad"), 1);
    // Banner retries are mixed in with these events, so they are counted by name instead of
    // compared as a list. The rewarded retry, asked for at 4.75, has had no time to fail.
    auto events = AdsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitial=failed_to_load"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded=failed_to_load"), 1);
}

TEST_F(AdvertisingTest, WithoutTheCrashReporterFailuresAreOnlyLogged) {
    // The ad SDK is started by hand while the platform never became ready.
    engine::PlatformSdkConfig config = NoFill("gone");
    config.readiness.result = engine::DependencyStatus::UnavailableOther;
    Build(config);
    // The wrapper normally starts once the platform is ready, which never happens here; this call
    // makes the SDK answer one second later.
    wrapper->Init();
    harness->StepSeconds(1);
    ASSERT_TRUE(AppLovinWrapper::IsInitializedInternal);
    wrapper->CreatBanner(false);
    // One second for the load to fail and a frame to spare.
    harness->StepSeconds(1.25);
    auto& log = harness->GetLog();
    EXPECT_EQ(log.Count(LogLevel::Log, "Firebase not found! banner_failed_to_load"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Analytic is not initialize"), 1);
    EXPECT_TRUE(sdks->CrashReporter().CustomKeys().empty());

    // The crash-report handlers check again for themselves.
    engine::AdErrorInfo error{1, "boom"};
    wrapper->Banner()->OnFailedToLoad.Invoke(error);
    wrapper->Interstitial()->OnFailedToLoad.Invoke(error);
    wrapper->Rewarded()->OnFailedToLoad.Invoke(error);
    for (const char* text : {"Firebase not found! Banner", "Firebase not found! interstitial_failed_to_show",
                             "Firebase not found! rewarded_failed_to_show", "LoadAdError banner ->> boom",
                             "LoadAdError interstitial ->> boom", "LoadAdError rewarded ->> boom"})
        EXPECT_EQ(log.Count(LogLevel::Log, text), 1) << text;
    EXPECT_TRUE(sdks->CrashReporter().CustomKeys().empty());
}

TEST_F(AdvertisingTest, AnInterstitialThatFailsToDisplayIsKeyedReportedAndReloaded) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.displayFailureRate = 1;
    BuildAndInitialise(config);
    wrapper->CreatInterstitial(true);
    harness->StepSeconds(1);  // loaded, shown, failed, loaded again at once
    EXPECT_EQ(CrashKey("interstitial_ad_response_id"), "The ad failed to display");
    // Asked for at 2.75, loaded and refused at 3.75, and asked for again in that same frame. The
    // second load would arrive at 4.75, after the test, so only two events follow the banner's.
    EXPECT_EQ(TimesOf("ads.log", "interstitial load unit=interstitial-unit"),
              (std::vector<double>{2.75, 3.75}));
    auto events = AdsEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()),  // after the banner's
              (std::vector<std::string>{"interstitial=loaded", "interstitial=failed_to_show"}));
}

TEST_F(AdvertisingTest, ARewardedDisplayFailureIsKeyedButNotReloadedByThePlacement) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.displayFailureRate = 1;
    BuildAndInitialise(config);
    wrapper->CreatRewarded(true);
    harness->StepSeconds(3);
    EXPECT_EQ(CrashKey("rewarded_ad_response_id"), "The ad failed to display");
    // The shop was never opened, so no preload is running and a second load could only come from
    // the placement. Three seconds would have been enough to see one.
    EXPECT_EQ(CountLines("ads.log", "rewarded load unit=rewarded-unit"), 1);
    auto events = AdsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded=failed_to_show"), 1);
}

TEST_F(AdvertisingTest, FullScreenViewsAndBannerClicksMarkAdsAsShowing) {
    BuildAndInitialise();
    wrapper->CreatInterstitial(true);
    harness->StepSeconds(1);  // loaded and shown at 3.75
    EXPECT_TRUE(wrapper->IsShowingAds());
    harness->StepSeconds(9.75);
    EXPECT_TRUE(wrapper->IsShowingAds());
    harness->Step();  // hidden at 13.75
    EXPECT_FALSE(wrapper->IsShowingAds());

    sdks->Ads().ClickBanner("banner-unit");
    harness->Step();
    EXPECT_TRUE(wrapper->IsShowingAds());
    harness->StepSeconds(10);
    EXPECT_FALSE(wrapper->IsShowingAds());
    auto events = AdsEvents();
    // The list is complete: no second "interstitial=loaded" appears in the ten seconds after the
    // view, so an interstitial that was closed normally is not loaded again by itself, unlike one
    // that failed to display.
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()),
              (std::vector<std::string>{"interstitial=loaded", "interstitial=opened", "interstitial=closed",
                                        "banner=opened", "banner=closed"}));
}

TEST_F(AdvertisingTest, TheShowImmediatelySwitchDecidesWhetherALoadIsShown) {
    BuildAndInitialise();
    auto interstitial = wrapper->Interstitial();
    wrapper->CreatInterstitial(false);
    harness->StepSeconds(1);
    EXPECT_TRUE(interstitial->IsInterstitialReady());
    EXPECT_EQ(CountLines("ads.log", "interstitial show unit=interstitial-unit"), 0);

    // Switched on twice: still one show handler; the load announces the ad on hand again.
    interstitial->ChangeShowImmediate(true);
    interstitial->ChangeShowImmediate(true);
    interstitial->RequestInterstitial();
    // One frame is enough because the advertisement is already loaded; a fresh load would take a
    // second. Two subscribed handlers would have written two show lines.
    harness->Step();
    EXPECT_EQ(CountLines("ads.log", "interstitial show unit=interstitial-unit"), 1);
    // Lets the ten-second view end before the next request.
    harness->StepSeconds(11);

    // Passing false also turns the placement's switch off again, so this load stays on hand until
    // ShowInterstitial is called.
    wrapper->CreatInterstitial(false);
    harness->StepSeconds(2);
    EXPECT_FALSE(interstitial->ShowImmediate());
    EXPECT_EQ(CountLines("ads.log", "interstitial show unit=interstitial-unit"), 1);
    EXPECT_TRUE(interstitial->ShowInterstitial());
    // A refused show returns false and writes no line, so the count below rises only from 1 to 2.
    EXPECT_FALSE(interstitial->ShowInterstitial());  // shown already
    EXPECT_EQ(CountLines("ads.log", "interstitial show unit=interstitial-unit"), 2);
}

TEST_F(AdvertisingTest, WithoutAnAnalyticsWrapperPlacementsSkipTheirReportsQuietly) {
    Install();
    advertisement = Add<Advertisement>("Advertisement", [](Advertisement& a) {
        a.applovinData.applovinKey = "sdk-key";
        a.applovinData.androidBannerID = "banner-unit";
    });
    // Build is not used here because it would add the analytics component, so the fixture's
    // wrapper has to be set by hand.
    wrapper = std::dynamic_pointer_cast<AppLovinWrapper>(advertisement->AdsWrapper());
    wrapper->Init();
    harness->StepSeconds(1);
    wrapper->CreatBanner(true);
    harness->StepSeconds(1.25);
    EXPECT_TRUE(sdks->Ads().IsBannerOnScreen("banner-unit"));
    // A required component that is missing logs this warning, as a controller without a wrapper
    // does; the placements must look for analytics without causing it.
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Warning, "was not found in the Mediator."));
    EXPECT_TRUE(Lines("analytics.log").empty());
}

TEST_F(AdvertisingTest, AShowImmediatelySwitchBeforeTheRegistrationTakesEffectThen) {
    Install();
    auto sdk = sdks;
    // Built without a wrapper, so the test must do the wrapper's part itself, in order: set the
    // key, start the SDK, wait for its answer, then raise OnInitialized.
    AppLovinInterstitial placement(sdk, "interstitial-unit", false);
    placement.ChangeShowImmediate(true);  // before the SDK's initialisation: only stored
    EXPECT_TRUE(placement.ShowImmediate());
    sdk->Ads().SetSdkKey("k");
    sdk->Ads().InitializeSdk();
    harness->StepSeconds(1);
    placement.OnInitialized.Invoke();  // the registration subscribes the show handler once
    placement.RequestInterstitial();
    harness->StepSeconds(1);
    // If the early switch had subscribed a handler as well as the registration, this load would
    // have been shown twice.
    EXPECT_EQ(CountLines("ads.log", "interstitial show unit=interstitial-unit"), 1);
    EXPECT_EQ(CountLines("ads.log", "interstitial displayed unit=interstitial-unit"), 1);
}
