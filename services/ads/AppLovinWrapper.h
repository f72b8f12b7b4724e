#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/ads/AppLovinBanner.h"
#include "services/ads/AppLovinInterstitial.h"
#include "services/ads/AppLovinRewarded.h"
#include "services/ads/ApplovinData.h"
#include "services/ads/ICustomAdsWrapper.h"

namespace engine {
class PlatformSdks;
}

namespace magicshop {

// The advertising service over the ad-mediation SDK. The SDK is initialised once the analytics
// platform announces readiness (its dependencies resolved); creation requests wait up to WaitTime
// frames for that and then load (and, with show-immediately, show) their placement.
//
// Threads: Init runs on the platform's thread that announces readiness, while the main thread may
// subscribe to OnInitialized or ask for a placement; the placements and OnInitialized are guarded
// by one lock. The SDK's answers (its initialisation above all) come on the main thread, so
// OnInitialized, the placements' handlers, the creation requests and the two static flags live
// on the main thread.
class AppLovinWrapper final : public ICustomAdsWrapper {
public:
    static constexpr int WaitTime = 150;
    // The SDK reported successful initialisation; never false again in a run.
    inline static bool IsInitializedInternal = false;
    // A full-screen advertisement is on screen, or the banner is expanded.
    inline static bool IsShowingAdsInternal = false;

    // `routineHost` runs the creation requests' waits (the Advertisement component); `sdks` are
    // the platform's SDKs (by default those of the active scene).
    AppLovinWrapper(const ApplovinData& applovinData, bool useTestMode,
                    engine::Component* routineHost = nullptr,
                    std::shared_ptr<engine::PlatformSdks> sdks = nullptr);
    ~AppLovinWrapper() override;
    AppLovinWrapper(const AppLovinWrapper&) = delete;
    AppLovinWrapper& operator=(const AppLovinWrapper&) = delete;

    std::string bannerID;
    std::string interstitialID;
    std::string rewardedID;
    std::string applovinKey;

    // Makes the placements, chains their initialisation handlers to OnInitialized, and starts
    // the SDK's initialisation with the key. Runs when the analytics platform is ready.
    void Init();

    engine::EventToken SubscribeOnInitialized(std::function<void()> handler) override;
    void UnsubscribeOnInitialized(engine::EventToken token) override;
    ICustomAdsWrapper* CustomAPI() override { return this; }
    IAdsWrapper* GeneralAPI() override { return this; }
    bool IsInitialized() const override { return IsInitializedInternal; }
    bool IsShowingAds() const override { return IsShowingAdsInternal; }

    void CreatBanner(bool showImmediate) override;
    void CreatBanner(const std::string& id, bool showImmediate, engine::BannerPosition position) override;
    void ShowBanner() override;
    void CreatInterstitial(bool showImmediate) override;
    void ShowInterstitial() override;
    void CreatRewarded(bool showImmediate) override;
    bool ShowRewarded() override;

    // The placements; null before Init.
    std::shared_ptr<AppLovinBanner> Banner() const;
    std::shared_ptr<AppLovinInterstitial> Interstitial() const;
    std::shared_ptr<AppLovinRewarded> Rewarded() const;

    // Back to the state of a new run (both flags false), for a second run in one process.
    static void ResetForNewRun();

private:
    void OnSdkInitialized(const engine::SdkConfiguration& configuration);
    // Waits for initialisation (at most WaitTime checks, one per frame), then runs `action`.
    void RequestWhenInitialized(const char* placementName, std::function<void()> action);
    engine::Routine WaitForInitialization(const char* placementName, std::function<void()> action);

    mutable std::recursive_mutex mutex_;
    std::shared_ptr<AppLovinBanner> appLovinBanner;
    std::shared_ptr<AppLovinInterstitial> appLovinInterstitial;
    std::shared_ptr<AppLovinRewarded> appLovinRewarded;
    engine::Event<> OnInitialized;
    bool initStarted_ = false;

    bool useTestMode_;
    engine::Ref<engine::Component> routineHost_;
    std::shared_ptr<engine::PlatformSdks> sdks_;
    std::vector<engine::RoutineHandle> requests_;  // waits under way, stopped when the wrapper goes
    engine::EventToken readinessToken_;
    engine::EventToken sdkInitializedToken_;
};

}  // namespace magicshop
