/*
 * Checks how the controller preloads rewarded advertisements while the shop is open and what it
 * answers after a press. A test sets the SDK's rates before the scene is built, opens the shop to
 * start a load, steps the harness, then compares ads.log, the controller's counters and the
 * answers the shop received. Time moves only with the harness, so the wait between opening and
 * pressing decides whether an advertisement is ready. canRewardedCall works as the lock between
 * presses: false during a view, true again however the view ends.
 */
#include <gtest/gtest.h>

#include "AdvertisingFixture.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::AdvertisingTest;
using services_test::QuickSdks;

namespace {

// Written once for each load asked for, filled or not, so counting it counts requests rather than
// advertisements on hand.
constexpr const char* kRewardedLoad = "rewarded load unit=rewarded-unit";

// What the shop's callback heard.
struct ShopCallback {
    // The function points back at this object, and the controller keeps it after the first answer,
    // so the object must stay in scope while frames are still being stepped.
    std::function<void(bool)> Get() {
        return [this](bool earned) { results.push_back(earned); };
    }
    std::vector<bool> results;
};

}  // namespace

// Each opening restarts the call count and asks for a load at once, which is why five openings
// leave five lines at t = 2.75 but a count of 1.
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
    // The opening made call 1 and the end of the view made call 2; a refill continues the count
    // instead of restarting it.
    EXPECT_EQ(controller->rewardedCurrentCallAmount, 2);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 2);
    // Gives the refill its second to load, which adds the last event below. The first event is
    // skipped because it belongs to the controller's banner.
    harness->StepSeconds(5);
    auto events = AdsEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()),
              (std::vector<std::string>{"rewarded=loaded", "rewarded=opened", "rewarded=user_earned_reward",
                                        "rewarded=closed", "rewarded=loaded"}));
    EXPECT_EQ(shop.results.size(), 1u);
}

TEST_F(AdvertisingTest, AViewThatFailsToDisplayPaysNothingFreesTheRequestAndLoadsTheNext) {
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
    // One load came from the opening and one from the failure itself, within the same frame step.
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 2) << "the failed advertisement is used up";
    harness->StepSeconds(1);
    controller->TryShowRewarded(shop.Get());
    EXPECT_EQ(CountLines("ads.log", "rewarded show unit=rewarded-unit"), 2) << "the next press shows again";
}

// A view that pays nothing, in one of its ways: closed before the end (the SDK reports only that
// it was hidden), or not ready when the player pressed.
struct UnpaidView {
    const char* name;
    double completionRate;
    double secondsBeforePress;  // after the shop opened; a load takes one second
    double secondsOfView;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnpaidView; without it a failing case would print the struct's raw bytes.
void PrintTo(const UnpaidView& view, std::ostream* out) {
    *out << view.name;
}

class UnpaidRewardedView : public AdvertisingTest, public ::testing::WithParamInterface<UnpaidView> {};

TEST_P(UnpaidRewardedView, FreesTheRequestAndTheNextPressShowsAnAdvertisement) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.rewardedCompletionRate = GetParam().completionRate;
    BuildAndInitialise(config);
    controller->OpenShopRewardedView();
    // For NotReady this is zero seconds: the load asked for by the opening is still under way, and
    // the press is refused on the spot.
    harness->StepSeconds(GetParam().secondsBeforePress);
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());
    harness->StepSeconds(GetParam().secondsOfView);
    EXPECT_EQ(shop.results, (std::vector<bool>{false}));
    EXPECT_TRUE(controller->canRewardedCall);

    harness->StepSeconds(1.5);  // the next advertisement loads
    ASSERT_TRUE(sdks->Ads().IsRewardedAdReady("rewarded-unit"));
    ShopCallback next;
    controller->TryShowRewarded(next.Get());
    harness->Step();
    EXPECT_TRUE(wrapper->IsShowingAds()) << "the next press shows an advertisement";
    EXPECT_FALSE(controller->canRewardedCall);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, UnpaidRewardedView,
                         ::testing::Values(UnpaidView{"ClosedEarly", 0.0, 1.0, 6.0},
                                           UnpaidView{"NotReady", 1.0, 0.0, 0.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvertisingTest, FailedLoadsRetryTenTimesPerOpeningAndCallTheLastRequesterEachTime) {
    engine::PlatformSdkConfig config = QuickSdks();
    config.ads.fillRate = 0;
    BuildAndInitialise(config);
    ShopCallback shop;
    controller->TryShowRewarded(shop.Get());  // nothing loaded: not shown, and told so at once
    EXPECT_EQ(shop.results, std::vector<bool>(1, false));
    controller->OpenShopRewardedView();
    // Long enough for ten one-second loads to fail in turn. The answers then number 11: one from
    // the refused press and ten from the failures.
    harness->StepSeconds(20);
    EXPECT_EQ(CountLines("ads.log", kRewardedLoad), 10);
    EXPECT_EQ(controller->rewardedCurrentCallAmount, 10);
    // The stored callback is kept: every failure calls it again.
    EXPECT_EQ(shop.results, std::vector<bool>(11, false));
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
    // Time for several retries; the single line is the load asked for before the shop closed,
    // whose failure starts no other.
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
    // The first banner failed at 2.75 and the controller asked for the second before it was
    // destroyed; that one's failure brings no third.
    EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 2);
}
