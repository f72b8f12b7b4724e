/*
 * Simulates an ad network. A request takes mutex_, updates the state of its ad unit, draws any
 * random outcome at once and posts a callback to the scheduler. Callbacks that finish a load, a
 * click or a timed view compare a generation number first, so that late ones do not act on a newer
 * banner or ad. Notifications go out with mutex_ released, because a handler may call straight
 * back into the SDK and the mutex is not recursive. Loads need a successful InitializeSdk that has
 * finished, and a full-screen show needs a unit made ready by a load. Callbacks capture this, so
 * the object must outlive those still waiting.
 */
#include "engine/sdk/AdMediationSdk.h"

#include <cstdio>

#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkScheduler.h"
#include "engine/sdk/SdkValue.h"

namespace engine {
namespace {

constexpr const char* kNetworkName = "simulated";

std::string ErrorText(const AdErrorInfo& error) {
    return "code=" + std::to_string(error.code) + " message=" + QuoteForSdkLog(error.message);
}

const char* KindName(bool rewarded) {
    return rewarded ? "rewarded" : "interstitial";
}

}  // namespace

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "top_left";
        case BannerPosition::TopCenter:
            return "top_center";
        case BannerPosition::TopRight:
            return "top_right";
        case BannerPosition::Centered:
            return "centered";
        case BannerPosition::CenterLeft:
            return "center_left";
        case BannerPosition::CenterRight:
            return "center_right";
        case BannerPosition::BottomLeft:
            return "bottom_left";
        case BannerPosition::BottomCenter:
            return "bottom_center";
        case BannerPosition::BottomRight:
            return "bottom_right";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "bottom_center";
}

// An option left out here is never offered to the visitor and keeps its default, so a new Config
// member needs a line of its own.
void AdMediationSdk::Config::Fields(FieldVisitor& visitor) {
    visitor.Field("initDelaySeconds", initDelaySeconds);
    visitor.Field("initSucceeds", initSucceeds);
    visitor.Field("loadDelaySeconds", loadDelaySeconds);
    visitor.Field("fillRate", fillRate);
    visitor.Field("noFillMessage", noFillMessage);
    visitor.Field("displayFailureRate", displayFailureRate);
    visitor.Field("interstitialSeconds", interstitialSeconds);
    visitor.Field("rewardedSeconds", rewardedSeconds);
    visitor.Field("rewardedCompletionRate", rewardedCompletionRate);
    visitor.Field("bannerClickRate", bannerClickRate);
    visitor.Field("bannerClickDelaySeconds", bannerClickDelaySeconds);
    visitor.Field("bannerExpandedSeconds", bannerExpandedSeconds);
    visitor.Field("viewerClosesFullscreen", viewerClosesFullscreen);
}

AdMediationSdk::AdMediationSdk(Config config, std::uint64_t seed, SdkScheduler& scheduler, SdkLog& log)
    : config_(std::move(config)), scheduler_(scheduler), log_(log), random_(seed) {}

// Callers hold mutex_, which guards random_, although the name lacks the Locked suffix.
bool AdMediationSdk::Chance(double rate) {
    // Always one draw, whatever the rate, so that changing one rate leaves the other draws alone.
    constexpr int kSteps = 1 << 30;
    // Dividing by a power of two is exact in a double. A draw of 536870912 gives 0.5, which passes
    // a rate of 0.9 but not one of 0.5, as the comparison is strict.
    double x = static_cast<double>(random_.Range(0, kSteps)) / kSteps;
    return x < rate;
}

// Reads no guarded state, so callbacks can call it after releasing mutex_.
AdInfo AdMediationSdk::Info(const std::string& adUnitId) const {
    return AdInfo{adUnitId, kNetworkName};
}

// Rewarded is returned as its base type, which has no ReceivedReward; EndFullscreenView reaches
// that one through Rewarded directly. Only a reference to a member is formed, so no lock is
// needed.
AdMediationSdk::FullscreenNotifications& AdMediationSdk::NotificationsOf(Kind kind) {
    if (kind == Kind::Rewarded) return Rewarded;
    return Interstitial;
}

// The same unit id may exist in both maps, with separate loading and ready states. The maps are
// guarded by mutex_, so callers hold it while they use the reference.
std::map<std::string, AdMediationSdk::FullscreenUnit>& AdMediationSdk::UnitsOf(Kind kind) {
    return kind == Kind::Rewarded ? rewarded_ : interstitials_;
}
const std::map<std::string, AdMediationSdk::FullscreenUnit>& AdMediationSdk::UnitsOf(Kind kind) const {
    return kind == Kind::Rewarded ? rewarded_ : interstitials_;
}

// ---- Initialisation ------------------------------------------------------------------------------

void AdMediationSdk::SetSdkKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    key_ = key;
    log_.Write("set_sdk_key key=" + QuoteForSdkLog(key));
}

void AdMediationSdk::InitializeSdk() {
    std::lock_guard lock(mutex_);
    // Only a running or successful initialisation blocks another one. After Failed the call goes
    // through again, for example once a key has been set.
    if (initState_ == InitState::Initializing || initState_ == InitState::Initialized) {
        log_.Write("initialize ignored reason=already_initialising");
        return;
    }
    log_.Write("initialize");
    initState_ = InitState::Initializing;
    // The outcome is fixed here, not when the delay ends: a key set while initialisation is
    // running does not turn this attempt into a success.
    const bool hasKey = !key_.empty();
    const bool success = config_.initSucceeds && hasKey;
    // A missing key takes precedence in the log when both causes apply. The pointer refers to a
    // string literal, so the callback can hold it without a copy.
    const char* reason =
        !hasKey ? " reason=no_sdk_key" : (!config_.initSucceeds ? " reason=configured_failure" : "");
    scheduler_.PostAfter(config_.initDelaySeconds, [this, success, reason] {
        {
            std::lock_guard inner(mutex_);
            initState_ = success ? InitState::Initialized : InitState::Failed;
            log_.Write(std::string("initialized success=") + (success ? "true" : "false") + reason);
        }
        // Delivered after the inner lock ends and the state is set, so a handler can call
        // IsInitialized or start loading at once.
        SdkInitialized.Deliver(SdkConfiguration{success});
    });
}

bool AdMediationSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initState_ == InitState::Initialized;
}

// Shared by banner and full-screen loads. The notification is captured by reference, so it must be
// a member that lives as long as the SDK, never a local; the strings and the error are copied
// because the caller's may be gone when the callback runs.
void AdMediationSdk::PostNotInitializedLocked(AdErrorNotification& notification, const std::string& kind,
                                              const std::string& adUnitId) {
    AdErrorInfo error{AdErrorInfo::kNotInitialized, "The SDK is not initialised"};
    scheduler_.PostAfter(0, [this, &notification, kind, adUnitId, error] {
        log_.Write(kind + " load_failed unit=" + adUnitId + " " + ErrorText(error));
        notification.Deliver(adUnitId, error);
    });
}

// ---- Banner ----------------------------------------------------------------------------------------

void AdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    std::lock_guard lock(mutex_);
    log_.Write("banner create unit=" + adUnitId + " position=" + BannerPositionName(position));
    // A refused creation stores no banner, so a later ShowBanner for this unit is ignored with
    // no_banner.
    if (initState_ != InitState::Initialized) {
        PostNotInitializedLocked(Banner.LoadFailed, "banner", adUnitId);
        return;
    }
    BannerUnit& banner = banners_[adUnitId];
    // Replacing a banner drops its visible flag as well, so the new one has to be shown again. The
    // fresh generation makes callbacks of the old one stale: if the first creation got 1 and the
    // second gets 2, the load posted for 1 finds 2 and returns without a notification.
    banner = BannerUnit{};
    banner.generation = ++nextGeneration_;
    banner.position = position;
    // Both draws are made at creation, in this order and even when the load will not fill, so each
    // accepted creation uses exactly two numbers of the stream.
    const bool fills = Chance(config_.fillRate);
    banner.clickPending = Chance(config_.bannerClickRate);
    const std::uint64_t generation = banner.generation;
    scheduler_.PostAfter(config_.loadDelaySeconds, [this, adUnitId, generation, fills] {
        FinishBannerLoad(adUnitId, generation, fills);
    });
}

// Runs from the scheduler when the load delay is over. State and log are handled under the lock,
// and the notification follows once it is released.
void AdMediationSdk::FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation, bool fills) {
    AdErrorInfo error{AdErrorInfo::kNoFill, config_.noFillMessage};
    {
        std::lock_guard lock(mutex_);
        auto it = banners_.find(adUnitId);
        if (it == banners_.end() || it->second.generation != generation) return;  // destroyed meanwhile
        BannerUnit& banner = it->second;
        if (fills) {
            banner.loaded = true;
            log_.Write("banner loaded unit=" + adUnitId + (banner.visible ? " on_screen=true" : ""));
            // Covers a banner shown before it had loaded; ShowBanner makes the same call for the
            // opposite order.
            ScheduleClickLocked(adUnitId, banner);
        } else {
            // The entry stays in the map with loaded false, so the banner can be shown or hidden
            // but never appears. Only another CreateBanner starts a new load.
            banner.clickPending = false;
            log_.Write("banner load_failed unit=" + adUnitId + " " + ErrorText(error));
        }
    }
    if (fills) {
        Banner.Loaded.Deliver(adUnitId, Info(adUnitId));
    } else {
        Banner.LoadFailed.Deliver(adUnitId, error);
    }
}

// Erasing the entry is enough to cancel a pending load or automatic click, since their callbacks
// look the unit up again and find nothing.
void AdMediationSdk::DestroyBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    bool existed = banners_.erase(adUnitId) > 0;
    log_.Write("banner destroy unit=" + adUnitId + (existed ? "" : " (none)"));
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        log_.Write("banner show unit=" + adUnitId + " ignored reason=no_banner");
        return;
    }
    // May come before the load ends; the wish is remembered, and the banner counts as on screen as
    // soon as loaded is set too.
    it->second.visible = true;
    log_.Write("banner show unit=" + adUnitId +
               (it->second.loaded ? " on_screen=true" : " on_screen=once_loaded"));
    ScheduleClickLocked(adUnitId, it->second);
}

void AdMediationSdk::HideBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    // Keeps loaded, so a later ShowBanner brings the banner back without another load.
    if (it != banners_.end()) it->second.visible = false;
    log_.Write("banner hide unit=" + adUnitId + (it == banners_.end() ? " (none)" : ""));
}

bool AdMediationSdk::IsBannerOnScreen(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    return it != banners_.end() && it->second.loaded && it->second.visible;
}

void AdMediationSdk::ClickBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    // An expanded banner takes no second click until it collapses, which keeps expand and collapse
    // notifications in pairs.
    if (it == banners_.end() || !it->second.loaded || !it->second.visible || it->second.expanded) {
        log_.Write("banner click unit=" + adUnitId + " ignored reason=not_on_screen");
        return;
    }
    StartClickLocked(adUnitId, it->second);
}

// Starts the automatic click once the banner was drawn for one and is both loaded and visible.
// Clearing clickPending first limits it to one per creation, however often the banner is hidden
// and shown.
void AdMediationSdk::ScheduleClickLocked(const std::string& adUnitId, BannerUnit& banner) {
    if (!banner.clickPending || !banner.loaded || !banner.visible) return;
    banner.clickPending = false;
    const std::uint64_t generation = banner.generation;
    scheduler_.PostAfter(config_.bannerClickDelaySeconds, [this, adUnitId, generation] {
        std::lock_guard lock(mutex_);
        auto it = banners_.find(adUnitId);
        if (it == banners_.end() || it->second.generation != generation) return;
        // The state is checked again because the banner may have been hidden, or tapped through
        // ClickBanner, during the delay. In that case the automatic click is dropped, not
        // postponed.
        if (!it->second.loaded || !it->second.visible || it->second.expanded) return;
        StartClickLocked(adUnitId, it->second);
    });
}

void AdMediationSdk::StartClickLocked(const std::string& adUnitId, BannerUnit& banner) {
    // Set at once, ahead of the posted notifications, so that another click arriving before the
    // next pump is already refused.
    banner.expanded = true;
    const std::uint64_t generation = banner.generation;
    // This callback carries no generation: a click that was accepted is reported even if the
    // banner is destroyed before the pump.
    scheduler_.PostAfter(0, [this, adUnitId] {
        log_.Write("banner clicked unit=" + adUnitId + " expanded=true");
        Banner.Clicked.Deliver(adUnitId, Info(adUnitId));
        Banner.Expanded.Deliver(adUnitId, Info(adUnitId));
    });
    scheduler_.PostAfter(config_.bannerExpandedSeconds, [this, adUnitId, generation] {
        {
            std::lock_guard lock(mutex_);
            auto it = banners_.find(adUnitId);
            // A banner destroyed while expanded closes its expanded view with it.
            if (it != banners_.end() && it->second.generation == generation) it->second.expanded = false;
            log_.Write("banner collapsed unit=" + adUnitId);
        }
        // Sent whether or not the banner still exists, so a handler that paused something on
        // Expanded gets its matching Collapsed.
        Banner.Collapsed.Deliver(adUnitId, Info(adUnitId));
    });
}

// ---- Interstitial and rewarded ---------------------------------------------------------------------

void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    LoadFullscreen(Kind::Interstitial, adUnitId);
}
bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = interstitials_.find(adUnitId);
    return it != interstitials_.end() && it->second.ready;
}
void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    ShowFullscreen(Kind::Interstitial, adUnitId);
}

void AdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullscreen(Kind::Rewarded, adUnitId);
}
bool AdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = rewarded_.find(adUnitId);
    return it != rewarded_.end() && it->second.ready;
}
void AdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    ShowFullscreen(Kind::Rewarded, adUnitId);
}

bool AdMediationSdk::IsFullscreenAdShowing() const {
    std::lock_guard lock(mutex_);
    return showingFullscreen_;
}

void AdMediationSdk::LoadFullscreen(Kind kind, const std::string& adUnitId) {
    const std::string name = KindName(kind == Kind::Rewarded);
    std::lock_guard lock(mutex_);
    log_.Write(name + " load unit=" + adUnitId);
    if (initState_ != InitState::Initialized) {
        PostNotInitializedLocked(NotificationsOf(kind).LoadFailed, name, adUnitId);
        return;
    }
    // The first load of a unit creates its entry. Entries are not removed afterwards; loading and
    // ready tell what state the unit is in.
    FullscreenUnit& unit = UnitsOf(kind)[adUnitId];
    // The load under way will answer for both requests with a single notification.
    if (unit.loading) {
        log_.Write(name + " load unit=" + adUnitId + " ignored reason=already_loading");
        return;
    }
    if (unit.ready) {
        // The ad on hand is kept and announced again.
        scheduler_.PostAfter(0, [this, kind, name, adUnitId] {
            log_.Write(name + " loaded unit=" + adUnitId + " (already loaded)");
            NotificationsOf(kind).Loaded.Deliver(adUnitId, Info(adUnitId));
        });
        return;
    }
    // Reached with loading and ready both false: on a first load, after a failed one, or once the
    // ad was used by a show. A unit whose ad is on screen can thus already load its next one.
    unit.loading = true;
    unit.generation = ++nextGeneration_;
    const bool fills = Chance(config_.fillRate);
    const std::uint64_t generation = unit.generation;
    scheduler_.PostAfter(config_.loadDelaySeconds, [this, kind, adUnitId, generation, fills] {
        FinishFullscreenLoad(kind, adUnitId, generation, fills);
    });
}

void AdMediationSdk::FinishFullscreenLoad(Kind kind, const std::string& adUnitId, std::uint64_t generation,
                                          bool fills) {
    const std::string name = KindName(kind == Kind::Rewarded);
    AdErrorInfo error{AdErrorInfo::kNoFill, config_.noFillMessage};
    {
        std::lock_guard lock(mutex_);
        auto& units = UnitsOf(kind);
        auto it = units.find(adUnitId);
        // Accepts only the load that is still awaited; anything else returns without a log entry
        // or notification.
        if (it == units.end() || it->second.generation != generation || !it->second.loading) return;
        it->second.loading = false;
        // After a failed fill both flags are false, so the game can simply load the unit again.
        it->second.ready = fills;
        log_.Write(name + (fills ? " loaded unit=" + adUnitId
                                 : " load_failed unit=" + adUnitId + " " + ErrorText(error)));
    }
    if (fills) {
        NotificationsOf(kind).Loaded.Deliver(adUnitId, Info(adUnitId));
    } else {
        NotificationsOf(kind).LoadFailed.Deliver(adUnitId, error);
    }
}

// Changes no state itself. Whether the ad survives depends on where ShowFullscreen calls it:
// before ready is cleared the ad is kept, after that it is lost.
void AdMediationSdk::PostDisplayFailedLocked(Kind kind, const std::string& adUnitId, AdErrorInfo error) {
    scheduler_.PostAfter(0, [this, kind, adUnitId, error] {
        log_.Write(std::string(KindName(kind == Kind::Rewarded)) + " display_failed unit=" + adUnitId + " " +
                   ErrorText(error));
        NotificationsOf(kind).DisplayFailed.Deliver(adUnitId, error, Info(adUnitId));
    });
}

void AdMediationSdk::ShowFullscreen(Kind kind, const std::string& adUnitId) {
    const bool isRewarded = kind == Kind::Rewarded;
    const std::string name = KindName(isRewarded);
    std::lock_guard lock(mutex_);
    log_.Write(name + " show unit=" + adUnitId);
    auto& units = UnitsOf(kind);
    auto it = units.find(adUnitId);
    // Tested before ready is touched, so an ad refused because another is showing stays loaded and
    // can be shown later. Interstitial and rewarded ads share this one slot.
    if (showingFullscreen_) {
        PostDisplayFailedLocked(kind, adUnitId,
                                {AdErrorInfo::kAnotherAdShowing, "Another full-screen ad is showing"});
        return;
    }
    if (it == units.end() || !it->second.ready) {
        PostDisplayFailedLocked(kind, adUnitId, {AdErrorInfo::kAdNotReady, "The ad is not ready"});
        return;
    }
    it->second.ready = false;  // an ad is shown once
    // Both draws are made for each show that gets this far, also for interstitials and failing
    // shows, so the kind of ad and the outcome do not shift later draws.
    const bool fails = Chance(config_.displayFailureRate);
    const bool watchedToEnd = Chance(config_.rewardedCompletionRate);
    if (fails) {
        PostDisplayFailedLocked(kind, adUnitId, {AdErrorInfo::kDisplayFailed, "The ad failed to display"});
        return;
    }
    // Claimed before Displayed is delivered, so a second show made in between is refused.
    showingFullscreen_ = true;
    const double seconds = isRewarded ? config_.rewardedSeconds : config_.interstitialSeconds;
    const bool rewards = isRewarded && watchedToEnd;
    // The values follow the member order of ShownView; the false is closing, reset for the new
    // view. The generation identifies this view to the timer below.
    shown_ = {kind, adUnitId, scheduler_.Now(), seconds, rewards, false, ++nextGeneration_};
    scheduler_.PostAfter(0, [this, kind, name, adUnitId] {
        log_.Write(name + " displayed unit=" + adUnitId);
        NotificationsOf(kind).Displayed.Deliver(adUnitId, Info(adUnitId));
    });
    if (config_.viewerClosesFullscreen) return;  // the viewer closes it
    const std::uint64_t generation = shown_.generation;
    scheduler_.PostAfter(seconds, [this, kind, adUnitId, rewards, generation] {
        {
            std::lock_guard guard(mutex_);
            // CloseFullscreenAd may have ended this view early, and another ad may be showing by
            // now. Without the check, an old 15-second timer could hide an ad that started 10
            // seconds later, or end a view twice.
            if (!showingFullscreen_ || shown_.generation != generation || shown_.closing) return;
        }
        EndFullscreenView(kind, adUnitId, rewards);
    });
}

std::optional<AdMediationSdk::FullscreenView> AdMediationSdk::CurrentFullscreenView() const {
    std::lock_guard lock(mutex_);
    if (!showingFullscreen_) return std::nullopt;
    FullscreenView view;
    view.rewarded = shown_.kind == Kind::Rewarded;
    view.adUnitId = shown_.adUnitId;
    view.seconds = shown_.seconds;
    // With a start at 100 and a length of 15, a clock of 110 leaves 5 seconds; at 120 the
    // difference is -5 and is clamped to 0.
    view.secondsLeft = std::max(0.0, shown_.startedAt + shown_.seconds - scheduler_.Now());
    return view;
}

void AdMediationSdk::CloseFullscreenAd() {
    std::lock_guard lock(mutex_);
    if (!showingFullscreen_ || shown_.closing) return;
    // Marks the view as ending while showingFullscreen_ stays true until the posted callback runs.
    // A second close and the timer of ShowFullscreen both see the flag and do nothing, so the
    // reward and Hidden come once.
    shown_.closing = true;
    const bool countdownOver = scheduler_.Now() >= shown_.startedAt + shown_.seconds;
    // A reward needs both the draw made at show time and a finished countdown. For a view started
    // at 100 with 15 seconds, closing at 110 pays nothing, while closing at 115 pays if the draw
    // allowed it.
    const bool rewards = shown_.rewards && countdownOver;
    const Kind kind = shown_.kind;
    const std::string adUnitId = shown_.adUnitId;
    log_.Write(std::string(KindName(kind == Kind::Rewarded)) + " close unit=" + adUnitId +
               (countdownOver ? "" : " early=true"));
    scheduler_.PostAfter(0, [this, kind, adUnitId, rewards] { EndFullscreenView(kind, adUnitId, rewards); });
}

std::optional<BannerPosition> AdMediationSdk::BannerOnScreen() const {
    std::lock_guard lock(mutex_);
    // The map is ordered by unit id, so with several banners on screen the position of the lowest
    // id is returned.
    for (const auto& [unit, banner] : banners_)
        if (banner.loaded && banner.visible) return banner.position;
    return std::nullopt;
}

// Common end of a view, reached from the timer or from CloseFullscreenAd. The caller must not hold
// mutex_, since it is locked here and handlers run.
void AdMediationSdk::EndFullscreenView(Kind kind, const std::string& adUnitId, bool rewarded) {
    const std::string name = KindName(kind == Kind::Rewarded);
    if (rewarded) {
        AdReward reward{"reward", 1};
        log_.Write(name + " reward unit=" + adUnitId + " label=" + QuoteForSdkLog(reward.label) +
                   " amount=" + std::to_string(reward.amount));
        // Delivered while showingFullscreen_ is still true, so an ad shown from this handler is
        // refused with kAnotherAdShowing.
        Rewarded.ReceivedReward.Deliver(adUnitId, reward, Info(adUnitId));
    }
    {
        std::lock_guard lock(mutex_);
        showingFullscreen_ = false;
        log_.Write(name + " hidden unit=" + adUnitId +
                   (kind == Kind::Rewarded && !rewarded ? " watched_to_end=false" : ""));
    }
    // The slot is already free here, so a Hidden handler can show the next ready ad directly.
    NotificationsOf(kind).Hidden.Deliver(adUnitId, Info(adUnitId));
}

}  // namespace engine
