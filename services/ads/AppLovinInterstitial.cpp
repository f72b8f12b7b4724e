/*
 * Loads and shows the interstitial, and reports what happens to it. RegisterEvents runs when the
 * wrapper raises OnInitialized and attaches the shared full-screen handlers. Loading and showing
 * are separate steps, joined by the load handler when show-immediately is on.
 */
#include "services/ads/AppLovinInterstitial.h"

#include "services/ads/AppLovinWrapper.h"

namespace magicshop {

AppLovinInterstitial::AppLovinInterstitial(std::shared_ptr<engine::PlatformSdks> sdks, std::string id,
                                           bool showImmediate)
    : AppLovinBaseEvents(Interstitial, std::move(sdks)),
      interstitialID(std::move(id)),
      showImmediate_(showImmediate) {
    OnInitialized.Subscribe(this, &AppLovinInterstitial::RegisterEvents);
}

void AppLovinInterstitial::RegisterEvents() {
    // Keeps a repeated raise from attaching the handlers twice.
    if (registered_) return;
    registered_ = true;
    auto& sdk = Sdk().Interstitial;
    OnFailedToLoad.Subscribe(this, &AppLovinInterstitial::OnCrashReport);
    ListenToFullscreen(sdk, showImmediate_, showToken_);
}

void AppLovinInterstitial::OnCrashReport(const engine::AdErrorInfo& error) {
    ReportLoadErrorToCrashReporter(error, InterstitialAdResponseId,
                                   "Firebase not found! interstitial_failed_to_show",
                                   "LoadAdError interstitial ->> ");
}

void AppLovinInterstitial::OnDisplayFailed(const engine::AdErrorInfo& error) {
    SetCrashKey(InterstitialAdResponseId, error.message);
    ReportAdsEvent(FailedToShow);
    // Goes straight to the SDK without the wrapper's wait, as a display failure can only arrive
    // after registration. With show-immediately on, the replacement is shown as soon as it loads.
    RequestInterstitial();
}

bool AppLovinInterstitial::IsInterstitialReady() const {
    return Sdk().IsInterstitialReady(interstitialID);
}

bool AppLovinInterstitial::ShowInterstitial() {
    // Nothing is queued when none is ready: the caller gets false and has to request a load
    // itself.
    if (!IsInterstitialReady()) return false;
    Sdk().ShowInterstitial(interstitialID);
    return true;
}

void AppLovinInterstitial::RequestInterstitial() {
    Sdk().LoadInterstitial(interstitialID);
}

void AppLovinInterstitial::ChangeShowImmediate(bool newValue) {
    SwitchShowOnLoad(showImmediate_, newValue, Sdk().Interstitial.Loaded, showToken_);
}

}  // namespace magicshop
