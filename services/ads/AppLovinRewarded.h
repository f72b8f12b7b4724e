#pragma once
#include <memory>
#include <string>

#include "services/ads/AppLovinBaseEvents.h"

namespace magicshop {

// The rewarded placement: the player watches it for a free upgrade level. Failed displays are
// not reloaded here; the ad controller keeps one loaded while the shop is open.
class AppLovinRewarded final : public AppLovinBaseEvents {
public:
    static constexpr const char* Rewarded = "rewarded";
    static constexpr const char* RewardedAdResponseId = "rewarded_ad_response_id";
    static constexpr const char* FailedToShow = "failed_to_show";
    static constexpr const char* UserEarnedReward = "user_earned_reward";

    AppLovinRewarded(std::shared_ptr<engine::PlatformSdks> sdks, std::string rewardedID, bool showImmediate);

    std::string rewardedID;

    bool ShowImmediate() const { return showImmediate_; }
    bool IsRewardedAdReady() const;
    // Shows it when ready; false when it was not.
    bool ShowRewarded();
    void RequestRewarded();
    void ChangeShowImmediate(bool newValue);

private:
    void RegisterEvents();
    void OnCrashReport(const engine::AdErrorInfo& error);
    void OnDisplayFailed(const engine::AdErrorInfo& error) override;
    void ShowOnLoad() override { ShowRewarded(); }

    bool showImmediate_;
    engine::EventToken showToken_;
};

}  // namespace magicshop
