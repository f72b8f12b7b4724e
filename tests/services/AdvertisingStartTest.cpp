/*
 * Checks the order in which advertising starts and what happens when a step of it fails. The
 * platform becomes ready first, then the wrapper creates its placements and starts the SDK, and
 * the SDK's answer lets the controller ask for its banner. A request made before that answer is
 * not refused: it checks once per frame and gives up with a warning after a fixed number of
 * checks. One step of the harness is 0.25 s, and the expected times and frame counts below are
 * built on that.
 */
#include <gtest/gtest.h>

#include "AdvertisingFixture.h"
#include "services/ads/ICustomAdsWrapper.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::AdvertisingTest;

// Only Build runs, so this is the state before the level starts: the wrapper can be found and
// holds its data, but has no placements yet.
TEST_F(AdvertisingTest, TheWrapperIsRegisteredAndTakesItsDataFromTheEditor) {
    Build();
    std::shared_ptr<IAdsWrapper> registered;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, registered));
    EXPECT_EQ(registered, advertisement->AdsWrapper());
    EXPECT_EQ(wrapper->bannerID, "banner-unit");  // the Android units on every platform
    EXPECT_EQ(wrapper->interstitialID, "interstitial-unit");
    EXPECT_EQ(wrapper->rewardedID, "rewarded-unit");
    EXPECT_EQ(wrapper->applovinKey, "sdk-key");
    // The general and the custom interface are two views of one object, so requests through either
    // act on the same placements.
    EXPECT_EQ(wrapper->CustomAPI(), wrapper.get());
    EXPECT_EQ(wrapper->CustomAPI()->GeneralAPI(), wrapper.get());
    EXPECT_FALSE(wrapper->IsInitialized());
    EXPECT_FALSE(wrapper->Banner());  // made by Init, once the platform is ready
    AdController* registeredController = nullptr;
    EXPECT_TRUE(MC::Instance()->GetSingleComponent(controller, registeredController));
    EXPECT_EQ(registeredController, controller);
}

TEST_F(AdvertisingTest, TheSdkStartsAfterThePlatformAndTheBannerComesOneFrameLater) {
    Build();
    controller->Init();
    harness->Step();  // t = 0.25
    EXPECT_TRUE(Lines("ads.log").empty());
    harness->Step();  // t = 0.5: ready, Init on the platform thread
    ASSERT_TRUE(wrapper->Banner());
    EXPECT_EQ(wrapper->Banner()->position, engine::BannerPosition::BottomCenter);
    EXPECT_FALSE(wrapper->Banner()->ShowImmediate());
    EXPECT_EQ(Lines("ads.log"), (std::vector<std::string>{"set_sdk_key key=\"sdk-key\"", "initialize"}));
    harness->StepSeconds(1);  // t = 1.5: the SDK answers
    EXPECT_TRUE(AppLovinWrapper::IsInitializedInternal);
    // The count rises when the controller makes the request, one frame before the SDK sees it; at
    // this moment the call amount is 1 and there is still no create line.
    EXPECT_EQ(controller->bannerCurrentCallAmount, 1);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 0);
    harness->Step();  // t = 1.75
    EXPECT_EQ(TimesOf("ads.log", "banner create unit=banner-unit position=bottom_center"),
              (std::vector<double>{1.75}));
    // A banner request first destroys the unit's previous banner. On the first request there is
    // none, which the log marks with "(none)".
    EXPECT_EQ(TimesOf("ads.log", "banner destroy unit=banner-unit (none)"), (std::vector<double>{1.75}));
    harness->StepSeconds(1);  // loaded at 2.75, shown at once
    EXPECT_TRUE(sdks->Ads().IsBannerOnScreen("banner-unit"));
    // A single load is reported three times: to Firebase, to AppMetrica and in the log.
    EXPECT_EQ(AdsEvents(), (std::vector<std::string>{"banner=loaded"}));
    EXPECT_EQ(CountLines("analytics.log", "appmetrica event=ads params={banner=\"loaded\"}"), 1);
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "Event Name : ads | banner | loaded"), 1);
}

TEST_F(AdvertisingTest, WithoutRefreshAndFailuresTheBannerIsCreatedOncePerRun) {
    BuildAndInitialise();
    // The refresh switch is off unless a test sets it; at its 15-second rate this span would have
    // held about 40 refreshes.
    harness->StepSeconds(600);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 1);
}

TEST_F(AdvertisingTest, AFailedSdkInitialisationLeavesEveryRequestWaitingInVain) {
    engine::PlatformSdkConfig config = services_test::QuickSdks();
    config.ads.initSucceeds = false;
    Build(config);
    controller->Init();
    harness->StepSeconds(1.5);
    auto& log = harness->GetLog();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not successfully initialized AppLovin"), 1);
    EXPECT_FALSE(AppLovinWrapper::IsInitializedInternal);
    EXPECT_EQ(controller->bannerCurrentCallAmount, 0);  // its handlers never ran

    // A request checks once per frame, 150 times, and gives up on the 150th check.
    const std::int64_t start = harness->GetScene().GetTime().frameCount;
    // Each request waits on its own, so each of the three logs its own warning under its own name.
    wrapper->CreatInterstitial(true);
    wrapper->CreatRewarded(false);
    wrapper->CreatBanner(true);
    // The first check happens in the call itself, so after 148 frames 149 checks are done and
    // nothing has been given up. The next frame makes the 150th.
    harness->StepFrames(AppLovinWrapper::WaitTime - 2);
    // The " : " matters: the failed initialisation has already logged the same text without it.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Could not successfully initialized AppLovin : "));
    harness->Step();
    EXPECT_EQ(harness->GetScene().GetTime().frameCount - start, AppLovinWrapper::WaitTime - 1);
    for (const char* name : {"interstitial", "rewarded", "banner"})
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            std::string("Could not successfully initialized AppLovin : ") + name),
                  1)
            << name;
    EXPECT_EQ(CountLines("ads.log", "interstitial load unit=interstitial-unit"), 0);
}

TEST_F(AdvertisingTest, ARequestSucceedsOnItsLastCheckAndNoLater) {
    // The request is made at t = 0.5 and checks at once, then once per frame; the SDK answers in
    // the frame's pump, after the routines, so an answer in the frame of the 150th check is late.
    for (auto [framesToAnswer, loads] : {std::pair{148, 1}, std::pair{149, 0}}) {
        // GoogleTest calls these once per test, not per round. Calling them here gives each round
        // a fresh scene and empty logs, so the counts start from zero.
        TearDown();
        SetUp();
        engine::PlatformSdkConfig config = services_test::QuickSdks();
        config.ads.initDelaySeconds = framesToAnswer * 0.25;
        Build(config);
        // Brings the platform to ready, so the SDK's delay and the request's checks start in the
        // same frame.
        harness->StepSeconds(0.5);
        wrapper->CreatInterstitial(false);
        harness->StepFrames(AppLovinWrapper::WaitTime);
        EXPECT_EQ(CountLines("ads.log", "interstitial load unit=interstitial-unit"), loads) << framesToAnswer;
        EXPECT_EQ(harness->GetLog().Count(LogLevel::Warning,
                                          "Could not successfully initialized AppLovin : interstitial"),
                  1 - loads)
            << framesToAnswer;
    }
}

TEST_F(AdvertisingTest, WithoutAReadyPlatformNoAdvertisementIsEverInitialised) {
    engine::PlatformSdkConfig config = services_test::QuickSdks();
    config.readiness.result = engine::DependencyStatus::UnavailableMissing;
    Build(config);
    controller->Init();
    // This is 240 frames, more than the 150 checks a request waits for, so a late start would show
    // in the log.
    harness->StepSeconds(60);
    EXPECT_FALSE(wrapper->Banner());
    EXPECT_TRUE(Lines("ads.log").empty());
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Error,
                                      "Could not resolve all Firebase dependencies: UnavailableMissing"),
              1);
}

TEST_F(AdvertisingTest, AControllerWithoutAWrapperDoesNothingAndFailsRewardedRequests) {
    Install();
    auto* lone = Add<AdController>("AdController");
    lone->Init();
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Warning,
                                      "Object of type magicshop::IAdsWrapper was not found in the Mediator."),
              1);
    std::vector<bool> results;
    lone->TryShowRewarded([&](bool earned) { results.push_back(earned); });
    // Opening the shop without a wrapper does nothing: the warning below is counted once, for the
    // press alone, and the call amount stays at 0.
    lone->OpenShopRewardedView();
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(harness->GetLog().Count(
                  LogLevel::Warning,
                  "No advertising wrapper is registered: the rewarded advertisement cannot be shown"),
              1);
    // A refused press must leave the lock open, or no later press could get through.
    EXPECT_TRUE(lone->canRewardedCall);
    EXPECT_EQ(lone->rewardedCurrentCallAmount, 0);
}

TEST_F(AdvertisingTest, TheCustomBannerUsesItsIdButAlwaysTheBottomCentre) {
    BuildAndInitialise();
    // The position passed here is ignored: the create line below still says bottom_center.
    wrapper->CustomAPI()->CreatBanner("other-banner", false, engine::BannerPosition::TopLeft);
    harness->StepSeconds(2);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=other-banner position=bottom_center"), 1);
    EXPECT_EQ(wrapper->Banner()->bannerID, "other-banner");
    EXPECT_FALSE(sdks->Ads().IsBannerOnScreen("other-banner"));  // not shown immediately
    // The load is already on hand, so the banner appears in the call itself, without another
    // frame.
    wrapper->ShowBanner();
    EXPECT_TRUE(sdks->Ads().IsBannerOnScreen("other-banner"));
}
