#pragma once
#include <memory>
#include <string>

#include "services/ads/AppLovinBaseEvents.h"

namespace magicshop {

// The full-screen interstitial placement. A display failure loads a new one at once.
class AppLovinInterstitial final : public AppLovinBaseEvents {
public:
    static constexpr const char* Interstitial = "interstitial";
    static constexpr const char* InterstitialAdResponseId = "interstitial_ad_response_id";
    static constexpr const char* FailedToShow = "failed_to_show";

    AppLovinInterstitial(std::shared_ptr<engine::PlatformSdks> sdks, std::string interstitialID,
                         bool showImmediate);

    std::string interstitialID;

    bool ShowImmediate() const { return showImmediate_; }
    bool IsInterstitialReady() const;
    // Shows it when ready; false when it was not.
    bool ShowInterstitial();
    void RequestInterstitial();
    void ChangeShowImmediate(bool newValue);

private:
    void RegisterEvents();
    void OnCrashReport(const engine::AdErrorInfo& error);
    void OnDisplayFailed(const engine::AdErrorInfo& error) override;
    void ShowOnLoad() override { ShowInterstitial(); }

    bool showImmediate_;
    engine::EventToken showToken_;
};

}  // namespace magicshop
