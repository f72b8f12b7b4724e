#include <gtest/gtest.h>

#include "AdvertisingFixture.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::AdvertisingTest;
using services_test::QuickSdks;

namespace {

constexpr const char* kRewardedLoad = "rewarded load unit=rewarded-unit";

// What the shop's callback heard.
struct ShopCallback {
    std::function<void(bool)> Get() {
        return [this](bool earned) { results.push_back(earned); };
    }
    std::vector<bool> results;
};

}  // namespace

TEST_F(AdvertisingTest, FiveShopItemsShownForTheFirstTimeAskForFiveLoadsInARow) {
    BuildAndInitialise();
    for (int item = 0; item < 5; ++item) controller->OpenShopRewardedView();
    EXPECT_EQ(controller->rewardedCurrentCallAmount, 1);
    EXPECT_TRUE(controller->isActivePrecacheRewardedCycle);
    EXPECT_EQ(TimesOf("ads.log", kRewardedLoad), std::vector<double>(5, 2.75));
    harness->StepSeconds(1);
    EXPECT_TRUE(sdks->Ads().IsRewardedAdReady("rewarded-unit"));
    EXPECT_EQ(CountLines("ads.log", "rewarded show unit=rewarded-unit"), 0);  // loaded without showing
}

TEST_F(AdvertisingTest, ACompletedViewPaysOnceAndThePreloadRefillsAfterIt) {
    BuildAndInitialise();
    controller->OpenShopRewardedView();
    harness->StepSeconds(1);
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());
    EXPECT_FALSE(controller->canRewardedCall);
    controller->TryShowRewarded(shop.Get());  // one under way: ignored
    harness->Step();
    EXPECT_TRUE(wrapper->IsShowingAds());
    harness->StepSeconds(5);  // watched to the end
    EXPECT_EQ(shop.results, (std::vector<bool>{true}));
    EXPECT_TRUE(controller->canRewardedCall);
    EXPECT_FALSE(wrapper->IsShowingAds());
    EXPECT_EQ(controller->rewardedCurrentCallAmount, 2);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 2);
    harness->StepSeconds(5);
    auto events = AdsEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()),
              (std::vector<std::string>{"rewarded=loaded", "rewarded=opened", "rewarded=user_earned_reward",
                                        "rewarded=closed", "rewarded=loaded"}));
    EXPECT_EQ(shop.results.size(), 1u);
}

TEST_F(AdvertisingTest, AViewThatFailsToDisplayPaysNothingAndFreesTheNextRequest) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.displayFailureRate = 1;
    BuildAndInitialise(config);
    controller->OpenShopRewardedView();
    harness->StepSeconds(1);
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());
    harness->Step();
    EXPECT_EQ(shop.results, (std::vector<bool>{false}));
    EXPECT_TRUE(controller->canRewardedCall);
    EXPECT_EQ(CrashKey("rewarded_ad_response_id"), "The ad failed to display");
}

TEST_F(AdvertisingTest, AnAdvertisementNotReadyShowsNothingUntilAFailureFreesTheRequest) {
    BuildAndInitialise(QuickSdks());
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());
    harness->StepSeconds(2);
    EXPECT_FALSE(controller->canRewardedCall);
    EXPECT_TRUE(shop.results.empty());
    EXPECT_EQ(CountLines("ads.log", "rewarded show unit=rewarded-unit"), 0);
    ShopCallback other;
    controller->TryShowRewarded(other.Get());  // still under way
    EXPECT_TRUE(other.results.empty());
}

TEST_F(AdvertisingTest, FailedLoadsRetryTenTimesPerOpeningAndCallTheLastRequesterEachTime) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.fillRate = 0;
    BuildAndInitialise(config);
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());  // nothing loaded: not shown
    controller->OpenShopRewardedView();
    harness->StepSeconds(20);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 10);
    EXPECT_EQ(controller->rewardedCurrentCallAmount, 10);
    // The stored callback is kept: every failure calls it again.
    EXPECT_EQ(shop.results, std::vector<bool>(10, false));
    EXPECT_TRUE(controller->canRewardedCall);

    controller->OpenShopRewardedView();  // a new opening has a new budget
    harness->StepSeconds(20);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 20);
}

TEST_F(AdvertisingTest, AClosedShopStopsThePreload) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.fillRate = 0;
    BuildAndInitialise(config);
    controller->OpenShopRewardedView();
    controller->CloseShopRewardedView();
    harness->StepSeconds(10);
    EXPECT_FALSE(controller->isActivePrecacheRewardedCycle);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 1);
}

TEST_F(AdvertisingTest, ADestroyedControllerIsNoLongerCalled) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.fillRate = 0;
    BuildAndInitialise(config);
    controller->OpenShopRewardedView();
    harness->GetScene().DestroyImmediate(&controller->GetGameObject());
    harness->StepSeconds(10);  // failures reach only the placements now
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 1);
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 2);
}
