/*
 * Loads and shows the rewarded advertisement and reports its course, including the earned reward.
 * RegisterEvents attaches the shared full-screen handlers plus one for the reward when the wrapper
 * raises OnInitialized. Paying the player is not done here: AdController listens to the same SDK
 * notifications for that.
 */
#include "services/ads/AppLovinRewarded.h"

#include "services/ads/AppLovinWrapper.h"

namespace magicshop {

AppLovinRewarded::AppLovinRewarded(std::shared_ptr<engine::PlatformSdks> sdks, std::string id,
                                   bool showImmediate)
    : AppLovinBaseEvents(Rewarded, std::move(sdks)),
      rewardedID(std::move(id)),
      showImmediate_(showImmediate) {
    OnInitialized.Subscribe(this, &AppLovinRewarded::RegisterEvents);
}

void AppLovinRewarded::RegisterEvents() {
    if (registered_) return;
    registered_ = true;
    auto& sdk = Sdk().Rewarded;
    OnFailedToLoad.Subscribe(this, &AppLovinRewarded::OnCrashReport);
    ListenToFullscreen(sdk, showImmediate_, showToken_);
    // The reward is added here because ListenToFullscreen covers only what both full-screen
    // placements have in common.
    Listen(sdk.ReceivedReward, [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
        ReportAdsEvent(UserEarnedReward);
    });
}

void AppLovinRewarded::OnCrashReport(const engine::AdErrorInfo& error) {
    ReportLoadErrorToCrashReporter(error, RewardedAdResponseId, "Firebase not found! rewarded_failed_to_show",
                                   "LoadAdError rewarded ->> ");
}

void AppLovinRewarded::OnDisplayFailed(const engine::AdErrorInfo& error) {
    // Only records the failure; AdController's own DisplayFailed handler fails the request and
    // asks for the next load.
    SetCrashKey(RewardedAdResponseId, error.message);
    ReportAdsEvent(FailedToShow);
}

bool AppLovinRewarded::IsRewardedAdReady() const {
    return Sdk().IsRewardedAdReady(rewardedID);
}

bool AppLovinRewarded::ShowRewarded() {
    // AdController relies on this false to release the player's request at once, since no
    // notification would follow.
    if (!IsRewardedAdReady()) return false;
    Sdk().ShowRewardedAd(rewardedID);
    return true;
}

void AppLovinRewarded::RequestRewarded() {
    Sdk().LoadRewardedAd(rewardedID);
}

void AppLovinRewarded::ChangeShowImmediate(bool newValue) {
    SwitchShowOnLoad(showImmediate_, newValue, Sdk().Rewarded.Loaded, showToken_);
}

}  // namespace magicshop
