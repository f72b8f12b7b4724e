/*
 * Declares the banner placement, which adds creation, removal and showing of a banner to the
 * shared ad event handling.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/sdk/AdMediationSdk.h"
#include "services/ads/AppLovinBaseEvents.h"

namespace magicshop {

// The bottom banner placement.
class AppLovinBanner final : public AppLovinBaseEvents {
public:
    // Serves both as the key in analytics reports and as the name in the wrapper's warnings.
    static constexpr const char* Banner = "banner";
    static constexpr const char* BannerAdResponseId = "banner_ad_response_id";

    AppLovinBanner(std::shared_ptr<engine::PlatformSdks> sdks, std::string bannerID, bool showImmediate,
                   engine::BannerPosition position);

    std::string bannerID;
    // Stored only: banners are always created at the bottom centre.
    engine::BannerPosition position;

    bool ShowImmediate() const { return showImmediate_; }

    // Acts on bannerID, while RemoveBanner takes its own id and leaves bannerID as it is.
    void ShowBanner();
    void HideBanner();
    void CreatBanner(const std::string& id, engine::BannerPosition bannerPosition);
    void RemoveBanner(const std::string& id);
    void ChangePosition(engine::BannerPosition newPosition) { position = newPosition; }
    void ChangeShowImmediate(bool newValue);

private:
    void RegisterEvents();
    void OnCrashReport(const engine::AdErrorInfo& error);
    void ShowOnLoad() override { ShowBanner(); }

    bool showImmediate_;
    // Identifies the show handler alone, so it can be removed while the reporting handlers stay
    // subscribed.
    engine::EventToken showToken_;
};

}  // namespace magicshop
