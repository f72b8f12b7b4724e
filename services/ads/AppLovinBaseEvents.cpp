/*
 * Carries SDK notifications to their common destinations: analytics, the log, the crash reporter
 * and the ads-on-screen flag. A load failure goes through HandleFailedToLoad, which raises
 * OnFailedToLoad; the placement's handler for that event comes back to
 * ReportLoadErrorToCrashReporter with its own key and texts. The full-screen placements attach
 * their common handlers through ListenToFullscreen, and the destructor detaches whatever Listen
 * attached.
 */
#include "services/ads/AppLovinBaseEvents.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/sdk/PlatformSdks.h"
#include "services/ads/AppLovinWrapper.h"
#include "services/analytics/AnalyticsWrapper.h"
#include "services/analytics/FirebaseInitializer.h"

namespace magicshop {

AppLovinBaseEvents::AppLovinBaseEvents(std::string name, std::shared_ptr<engine::PlatformSdks> sdks)
    : adsName(std::move(name)), sdks_(std::move(sdks)) {}

AppLovinBaseEvents::~AppLovinBaseEvents() {
    // The handlers capture this, so they must be gone before the object is. sdks_ is still held
    // while this body runs, which keeps the notifications they refer to alive.
    for (auto& unsubscribe : unsubscribers_) unsubscribe();
}

engine::AdMediationSdk& AppLovinBaseEvents::Sdk() const {
    return sdks_->Ads();
}

void AppLovinBaseEvents::ReportAdsEvent(const char* word) {
    std::shared_ptr<AnalyticsWrapper> analytics;
    // A missing wrapper only skips the report.
    if (!MC::Instance()->GetSingleComponent(this, analytics, false)) return;
    AnalyticsDictionary data;
    // A loaded banner, for example, is reported as the pair "banner" and "loaded".
    data.Add(adsName, word);
    analytics->ReportAdsEvent(data, true);
}

void AppLovinBaseEvents::HandleFailedToLoad(const engine::AdErrorInfo& error) {
    engine::Log::Warning("HandleFailedToReceiveAd event received with message: " + error.message);
    // The crash-report event depends on Firebase being ready, but the analytics report at the end
    // is sent in both cases.
    if (FirebaseInitializer::IsFixDependencies()) {
        OnFailedToLoad.Invoke(error);
    } else {
        engine::Log::Info(std::string(FirebaseInitializer::FirebaseNotFound) + " " + adsName +
                          "_failed_to_load");
    }
    ReportAdsEvent(FailedToLoad);
}

void AppLovinBaseEvents::SetCrashKey(const char* key, const std::string& value) {
    sdks_->CrashReporter().SetCustomKey(key, value);
}

void AppLovinBaseEvents::ReportLoadErrorToCrashReporter(const engine::AdErrorInfo& error, const char* key,
                                                        const char* missingReporterText,
                                                        const char* logPrefix) {
    if (FirebaseInitializer::IsFixDependencies()) {
        // An error without a message still leaves a visible mark under the key: "AdFailed" instead
        // of an empty value.
        SetCrashKey(key, error.message.empty() ? std::string("AdFailed") : error.message);
    } else {
        engine::Log::Info(missingReporterText);
    }
    engine::Log::Info(std::string(logPrefix) + error.message);
}

void AppLovinBaseEvents::ListenToFullscreen(engine::AdMediationSdk::FullscreenNotifications& sdk,
                                            bool showImmediate, engine::EventToken& showToken) {
    // The token goes back to the placement, so that SwitchShowOnLoad can later remove this one
    // handler.
    if (showImmediate)
        showToken = Listen(sdk.Loaded, [this](const std::string&, const engine::AdInfo&) { ShowOnLoad(); });
    Listen(sdk.Loaded, [this](const std::string&, const engine::AdInfo&) { ReportAdsEvent(Loaded); });
    Listen(sdk.LoadFailed,
           [this](const std::string&, const engine::AdErrorInfo& error) { HandleFailedToLoad(error); });
    Listen(sdk.Displayed, [this](const std::string&, const engine::AdInfo&) {
        ReportAdsEvent(Opened);
        // Set on display rather than on load, since a loaded advertisement may wait unseen; Hidden
        // clears it.
        AppLovinWrapper::IsShowingAdsInternal = true;
    });
    Listen(sdk.Hidden, [this](const std::string&, const engine::AdInfo&) {
        ReportAdsEvent(Closed);
        AppLovinWrapper::IsShowingAdsInternal = false;
    });
    // Dispatches to the placement's override: the interstitial loads again there, the rewarded one
    // only reports.
    Listen(sdk.DisplayFailed, [this](const std::string&, const engine::AdErrorInfo& error,
                                     const engine::AdInfo&) { OnDisplayFailed(error); });
}

}  // namespace magicshop
