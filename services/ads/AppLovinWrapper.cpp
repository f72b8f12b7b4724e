/*
 * Brings up the AppLovin SDK and passes the game's ad requests to three placements. Firebase
 * readiness triggers Init, which builds the placements and starts the SDK; the SDK's answer raises
 * OnInitialized and then sets the static initialised flag. Creation requests run as routines on
 * the host component and wait for that flag, while show calls go directly to the placement. Init
 * can run on the platform's thread, so mutex_ guards the placements and the handler list.
 */
#include "services/ads/AppLovinWrapper.h"

#include "engine/base/Log.h"
#include "engine/sdk/PlatformSdks.h"
#include "services/analytics/FirebaseInitializer.h"

namespace magicshop {

AppLovinWrapper::AppLovinWrapper(const ApplovinData& applovinData, bool useTestMode,
                                 engine::Component* routineHost, std::shared_ptr<engine::PlatformSdks> sdks)
    : bannerID(applovinData.GetBannerID(useTestMode)),
      interstitialID(applovinData.GetInterstitialID(useTestMode)),
      rewardedID(applovinData.GetRewardedID(useTestMode)),
      applovinKey(applovinData.applovinKey),
      useTestMode_(useTestMode),
      routineHost_(routineHost),
      sdks_(sdks ? std::move(sdks) : engine::PlatformSdks::OfActiveScene()) {
    // Comes last because Init may run on another thread and reads the members set above.
    readinessToken_ = FirebaseInitializer::SubscribeOnInitialized([this] { Init(); });
}

AppLovinWrapper::~AppLovinWrapper() {
    // Waits for an Init in progress on the platform's thread; none can start afterwards.
    FirebaseInitializer::UnsubscribeOnInitialized(readinessToken_);
    if (sdks_) sdks_->Ads().SdkInitialized.Unsubscribe(sdkInitializedToken_);
    // Waiting requests hold a bare this in their actions, so they must be stopped before the
    // wrapper goes away. A host that is already gone is skipped.
    if (engine::Component* host = routineHost_.Get())
        for (const auto& request : requests_) host->StopRoutine(request);
}

// Both flags are static and outlive a wrapper: left set, they would let a new run's requests
// through before its SDK is ready.
void AppLovinWrapper::ResetForNewRun() {
    IsInitializedInternal = false;
    IsShowingAdsInternal = false;
}

void AppLovinWrapper::Init() {
    std::lock_guard lock(mutex_);
    // Later calls do nothing, so the placements are built once and never replaced.
    if (initStarted_ || !sdks_) return;
    initStarted_ = true;
    appLovinBanner =
        std::make_shared<AppLovinBanner>(sdks_, bannerID, false, engine::BannerPosition::BottomCenter);
    appLovinInterstitial = std::make_shared<AppLovinInterstitial>(sdks_, interstitialID, false);
    appLovinRewarded = std::make_shared<AppLovinRewarded>(sdks_, rewardedID, false);
    // Each placement's own list runs when OnInitialized is raised, with whatever it holds then.
    for (AppLovinBaseEvents* placement : {static_cast<AppLovinBaseEvents*>(appLovinBanner.get()),
                                          static_cast<AppLovinBaseEvents*>(appLovinInterstitial.get()),
                                          static_cast<AppLovinBaseEvents*>(appLovinRewarded.get())}) {
        // The bare pointer stays valid because the wrapper owns the placements for as long as it
        // owns this list.
        OnInitialized.Subscribe([placement] { placement->OnInitialized.Invoke(); });
    }
    engine::AdMediationSdk& sdk = sdks_->Ads();
    // Subscribed before the SDK is started, so its answer cannot be missed.
    sdkInitializedToken_ = sdk.SdkInitialized.Subscribe(
        [this](const engine::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    sdk.SetSdkKey(applovinKey);
    sdk.InitializeSdk();
}

void AppLovinWrapper::OnSdkInitialized(const engine::SdkConfiguration& configuration) {
    // The flag stays false after a failure, so waiting requests run out of checks and end with a
    // warning.
    if (!configuration.isSuccessfullyInitialized) {
        engine::Log::Warning("Could not successfully initialized AppLovin");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Handlers run with mutex_ held. A handler that asks for a banner only starts a waiting
        // routine, whose action takes mutex_ through Banner() in a later frame.
        OnInitialized.Invoke();
    }
    // Set after the handlers: while they run, a creation request still waits a frame.
    IsInitializedInternal = true;
}

engine::EventToken AppLovinWrapper::SubscribeOnInitialized(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    return OnInitialized.Subscribe(std::move(handler));
}

void AppLovinWrapper::UnsubscribeOnInitialized(engine::EventToken token) {
    std::lock_guard lock(mutex_);
    OnInitialized.Unsubscribe(token);
}

// Hands out a shared pointer, so the caller can use the placement after the lock is released. The
// result is null until Init has built the placements; the two getters below work the same way.
std::shared_ptr<AppLovinBanner> AppLovinWrapper::Banner() const {
    std::lock_guard lock(mutex_);
    return appLovinBanner;
}
std::shared_ptr<AppLovinInterstitial> AppLovinWrapper::Interstitial() const {
    std::lock_guard lock(mutex_);
    return appLovinInterstitial;
}
std::shared_ptr<AppLovinRewarded> AppLovinWrapper::Rewarded() const {
    std::lock_guard lock(mutex_);
    return appLovinRewarded;
}

void AppLovinWrapper::RequestWhenInitialized(const char* placementName, std::function<void()> action) {
    engine::Component* host = routineHost_.Get();
    if (host == nullptr) {
        engine::Log::Warning(std::string("The advertising wrapper has no live host for its routines: the ") +
                             placementName + " request is dropped");
        return;
    }
    // Drops finished requests first, so the list does not grow with each banner refresh.
    std::erase_if(requests_, [](const engine::RoutineHandle& request) { return !request.IsRunning(); });
    engine::RoutineHandle request =
        host->StartRoutine(WaitForInitialization(placementName, std::move(action)));
    // Once the SDK is ready, a request can finish inside StartRoutine and then needs no stopping
    // later.
    if (request.IsRunning()) requests_.push_back(request);
}

// The routine keeps placementName as a pointer across frames, so pass a constant that outlives the
// wait. The action is held by value in the routine itself.
engine::Routine AppLovinWrapper::WaitForInitialization(const char* placementName,
                                                       std::function<void()> action) {
    for (int check = 1;; ++check) {
        if (IsInitializedInternal) {
            action();
            co_return;
        }
        // The last check gives up without another wait: if WaitTime were 3, the flag would be
        // tested three times with two frames between, and then the warning logged.
        if (check == WaitTime) break;
        co_await engine::NextFrame();
    }
    engine::Log::Warning(std::string("Could not successfully initialized AppLovin : ") + placementName);
}

void AppLovinWrapper::CreatBanner(bool showImmediate) {
    CreatBanner(bannerID, showImmediate, engine::BannerPosition::BottomCenter);
}

void AppLovinWrapper::CreatBanner(const std::string& id, bool showImmediate, engine::BannerPosition) {
    // The id is captured by value, since the action may run many frames after the caller has
    // returned.
    RequestWhenInitialized(AppLovinBanner::Banner, [this, id, showImmediate] {
        auto banner = Banner();
        if (!banner) return;
        // The old banner goes first, so a refresh replaces it. The show setting comes before the
        // creation, so that the load notification already finds the right handler.
        banner->RemoveBanner(id);
        banner->ChangeShowImmediate(showImmediate);
        banner->CreatBanner(id, engine::BannerPosition::BottomCenter);
    });
}

void AppLovinWrapper::ShowBanner() {
    if (auto banner = Banner()) banner->ShowBanner();
}

void AppLovinWrapper::CreatInterstitial(bool showImmediate) {
    RequestWhenInitialized(AppLovinInterstitial::Interstitial, [this, showImmediate] {
        auto interstitial = Interstitial();
        if (!interstitial) return;
        // Set before the load is requested, so that the setting applies to the advertisement being
        // loaded.
        interstitial->ChangeShowImmediate(showImmediate);
        interstitial->RequestInterstitial();
    });
}

void AppLovinWrapper::ShowInterstitial() {
    // Whether one was ready is not passed on; before Init the call does nothing.
    if (auto interstitial = Interstitial()) interstitial->ShowInterstitial();
}

// AdController passes false, so the advertisement is only loaded and waits for the player's press.
void AppLovinWrapper::CreatRewarded(bool showImmediate) {
    RequestWhenInitialized(AppLovinRewarded::Rewarded, [this, showImmediate] {
        auto rewarded = Rewarded();
        if (!rewarded) return;
        rewarded->ChangeShowImmediate(showImmediate);
        rewarded->RequestRewarded();
    });
}

bool AppLovinWrapper::ShowRewarded() {
    auto rewarded = Rewarded();
    // False covers both a placement not yet built and an advertisement not ready; AdController
    // handles the two alike.
    return rewarded && rewarded->ShowRewarded();
}

}  // namespace magicshop
