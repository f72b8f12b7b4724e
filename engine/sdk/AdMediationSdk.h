#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <mutex>
#include <string>

#include "engine/base/Random.h"
#include "engine/sdk/SdkNotification.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class SdkLog;
class SdkScheduler;

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
// "bottom_center", ...
const char* BannerPositionName(BannerPosition position);

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
};

struct AdErrorInfo {
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -1;
    static constexpr int kAdNotReady = -2;
    static constexpr int kAnotherAdShowing = -3;
    static constexpr int kDisplayFailed = -4;

    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

// The ad-mediation SDK: an SDK key, initialisation, and banner, interstitial and rewarded
// placements identified by ad-unit id, with their notifications.
//
// Every answer is a notification delivered later, on the main thread, by the dispatch system's
// pump, never inside the call. Delays are real seconds of the scene's clock (the ad network does
// not follow the game's time scale; in headless runs that clock is virtual, so runs repeat). Each
// load fills with the configured fill rate, each show fails with the display-failure rate, each
// rewarded view is watched to the end with the completion rate, each banner is clicked with the
// click rate; the draws come from the SDK's own random stream, seeded by the app.
//
// Requests may come from any thread (the app initialises the SDK from the platform's readiness
// thread). Everything is recorded in the SDK's log ("sdk/ads.log").
class AdMediationSdk {
public:
    struct Config : Serializable {
        double initDelaySeconds = 1.0;
        // With false (or without an SDK key) initialisation reports failure.
        bool initSucceeds = true;
        double loadDelaySeconds = 1.5;
        double fillRate = 0.9;
        std::string noFillMessage = "No fill";
        double displayFailureRate = 0.0;
        double interstitialSeconds = 5.0;
        double rewardedSeconds = 15.0;
        double rewardedCompletionRate = 1.0;
        double bannerClickRate = 0.0;
        double bannerClickDelaySeconds = 5.0;
        double bannerExpandedSeconds = 10.0;
        // A person in front of the screen closes full-screen ads (a window run): the ad stays
        // after its countdown until CloseFullscreenAd, and one closed before the end of its
        // countdown pays no reward. Off (headless runs, tests), an ad closes by itself when its
        // time is up.
        bool viewerClosesFullscreen = false;
        void Fields(FieldVisitor& visitor) override;
    };

    using AdNotification = SdkNotification<const std::string&, const AdInfo&>;
    using AdErrorNotification = SdkNotification<const std::string&, const AdErrorInfo&>;
    using AdDisplayErrorNotification = SdkNotification<const std::string&, const AdErrorInfo&, const AdInfo&>;
    using AdRewardNotification = SdkNotification<const std::string&, const AdReward&, const AdInfo&>;

    struct BannerNotifications {
        AdNotification Loaded;
        AdErrorNotification LoadFailed;
        AdNotification Clicked;
        AdNotification Expanded;
        AdNotification Collapsed;
    };
    struct FullscreenNotifications {
        AdNotification Loaded;
        AdErrorNotification LoadFailed;
        AdDisplayErrorNotification DisplayFailed;
        AdNotification Displayed;
        AdNotification Hidden;
    };
    struct RewardedNotifications : FullscreenNotifications {
        // Once per view watched to the end, just before Hidden.
        AdRewardNotification ReceivedReward;
    };

    AdMediationSdk(Config config, std::uint64_t seed, SdkScheduler& scheduler, SdkLog& log);
    AdMediationSdk(const AdMediationSdk&) = delete;
    AdMediationSdk& operator=(const AdMediationSdk&) = delete;

    SdkNotification<const SdkConfiguration&> SdkInitialized;
    BannerNotifications Banner;
    FullscreenNotifications Interstitial;
    RewardedNotifications Rewarded;

    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const;

    // A banner loads after creation and is on screen once loaded and shown. Creating it again
    // replaces it.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void DestroyBanner(const std::string& adUnitId);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerOnScreen(const std::string& adUnitId) const;
    // The user taps the banner: it expands, and collapses again after the expanded time.
    void ClickBanner(const std::string& adUnitId);

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);

    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);

    // An interstitial or rewarded ad is on screen.
    bool IsFullscreenAdShowing() const;

    // What the full-screen ad on screen shows its viewer.
    struct FullscreenView {
        bool rewarded = false;  // a rewarded ad (else an interstitial)
        std::string adUnitId;
        double seconds = 0;      // the length of the ad
        double secondsLeft = 0;  // until its countdown ends (0 once it has)
    };
    // The ad on screen; none while no full-screen ad is shown.
    std::optional<FullscreenView> CurrentFullscreenView() const;
    // The viewer closes the ad on screen: it is hidden at the next pump, with its reward when its
    // countdown had ended (and the view counts as watched to the end). Nothing when no ad is shown
    // or it is already closing.
    void CloseFullscreenAd();

    // Where a banner is on screen (loaded and shown); none when no banner is.
    std::optional<BannerPosition> BannerOnScreen() const;

    const Config& GetConfig() const { return config_; }

private:
    enum class InitState { None, Initializing, Initialized, Failed };
    enum class Kind { Interstitial, Rewarded };
    struct BannerUnit {
        std::uint64_t generation = 0;
        BannerPosition position = BannerPosition::BottomCenter;
        bool visible = false;
        bool loaded = false;
        bool expanded = false;
        bool clickPending = false;
    };
    struct FullscreenUnit {
        std::uint64_t generation = 0;
        bool loading = false;
        bool ready = false;
    };

    // All private helpers named ...Locked expect mutex_ held.
    bool Chance(double rate);
    AdInfo Info(const std::string& adUnitId) const;
    FullscreenNotifications& NotificationsOf(Kind kind);
    std::map<std::string, FullscreenUnit>& UnitsOf(Kind kind);
    const std::map<std::string, FullscreenUnit>& UnitsOf(Kind kind) const;
    void LoadFullscreen(Kind kind, const std::string& adUnitId);
    void FinishFullscreenLoad(Kind kind, const std::string& adUnitId, std::uint64_t generation, bool fills);
    void ShowFullscreen(Kind kind, const std::string& adUnitId);
    void EndFullscreenView(Kind kind, const std::string& adUnitId, bool rewarded);
    void PostDisplayFailedLocked(Kind kind, const std::string& adUnitId, AdErrorInfo error);
    void FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation, bool fills);
    void ScheduleClickLocked(const std::string& adUnitId, BannerUnit& banner);
    void StartClickLocked(const std::string& adUnitId, BannerUnit& banner);
    void PostNotInitializedLocked(AdErrorNotification& notification, const std::string& kind,
                                  const std::string& adUnitId);

    Config config_;
    SdkScheduler& scheduler_;
    SdkLog& log_;
    mutable std::mutex mutex_;
    Random random_;
    std::string key_;
    InitState initState_ = InitState::None;
    std::uint64_t nextGeneration_ = 0;
    std::map<std::string, BannerUnit> banners_;
    std::map<std::string, FullscreenUnit> interstitials_;
    std::map<std::string, FullscreenUnit> rewarded_;
    bool showingFullscreen_ = false;
    struct ShownView {
        Kind kind = Kind::Interstitial;
        std::string adUnitId;
        double startedAt = 0;
        double seconds = 0;
        bool rewards = false;  // drawn when shown: the viewer would watch it to the end
        bool closing = false;
        std::uint64_t generation = 0;
    };
    ShownView shown_;
};

}  // namespace engine
