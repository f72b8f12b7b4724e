/*
 * Drives the banner through the mediation SDK and turns its notifications into analytics reports
 * and the shared ads-on-screen flag. Construction only queues RegisterEvents; the SDK handlers are
 * attached when the wrapper raises the placement's OnInitialized. After that a created banner
 * loads and, with show-immediately on, is shown by the load handler.
 */
#include "services/ads/AppLovinBanner.h"

#include "services/ads/AppLovinWrapper.h"

namespace magicshop {

AppLovinBanner::AppLovinBanner(std::shared_ptr<engine::PlatformSdks> sdks, std::string id, bool showImmediate,
                               engine::BannerPosition bannerPosition)
    : AppLovinBaseEvents(Banner, std::move(sdks)),
      bannerID(std::move(id)),
      position(bannerPosition),
      showImmediate_(showImmediate) {
    OnInitialized.Subscribe(this, &AppLovinBanner::RegisterEvents);
}

void AppLovinBanner::RegisterEvents() {
    // A second raise of OnInitialized would otherwise attach the handlers again and double each
    // report.
    if (registered_) return;
    registered_ = true;
    auto& sdk = Sdk().Banner;
    OnFailedToLoad.Subscribe(this, &AppLovinBanner::OnCrashReport);
    if (showImmediate_)
        showToken_ = Listen(sdk.Loaded, [this](const std::string&, const engine::AdInfo&) { ShowOnLoad(); });
    Listen(sdk.Loaded, [this](const std::string&, const engine::AdInfo&) { ReportAdsEvent(Loaded); });
    Listen(sdk.LoadFailed,
           [this](const std::string&, const engine::AdErrorInfo& error) { HandleFailedToLoad(error); });
    Listen(sdk.Clicked, [this](const std::string&, const engine::AdInfo&) {
        ReportAdsEvent(Opened);
        // The flag is static, so it is shared with the full-screen placements; the Collapsed
        // handler below clears it.
        AppLovinWrapper::IsShowingAdsInternal = true;
    });
    Listen(sdk.Collapsed, [this](const std::string&, const engine::AdInfo&) {
        ReportAdsEvent(Closed);
        AppLovinWrapper::IsShowingAdsInternal = false;
    });
}

void AppLovinBanner::OnCrashReport(const engine::AdErrorInfo& error) {
    ReportLoadErrorToCrashReporter(error, BannerAdResponseId, "Firebase not found! Banner",
                                   "LoadAdError banner ->> ");
}

void AppLovinBanner::ShowBanner() {
    Sdk().ShowBanner(bannerID);
}
void AppLovinBanner::HideBanner() {
    Sdk().HideBanner(bannerID);
}

void AppLovinBanner::CreatBanner(const std::string& id, engine::BannerPosition bannerPosition) {
    // The show handler and ShowBanner show the banner this placement created last.
    bannerID = id;
    Sdk().CreateBanner(id, bannerPosition);
}

void AppLovinBanner::RemoveBanner(const std::string& id) {
    Sdk().DestroyBanner(id);
}

void AppLovinBanner::ChangeShowImmediate(bool newValue) {
    // Passing the value already set changes nothing, so repeated refreshes with true keep a single
    // show handler.
    SwitchShowOnLoad(showImmediate_, newValue, Sdk().Banner.Loaded, showToken_);
}

}  // namespace magicshop
