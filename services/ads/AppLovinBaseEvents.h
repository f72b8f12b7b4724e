#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/SdkNotification.h"

namespace engine {
class PlatformSdks;
}

namespace magicshop {

// What the three ad placements share: the analytics report of every SDK notification (event
// "ads", the placement's name = the event word), the handling of load failures, and the lists
// of handlers run at the SDK's initialisation. Placements live on the main thread; they are made
// on the platform's thread (in the wrapper's Init) but only touched there before the SDK answers.
class AppLovinBaseEvents {
public:
    static constexpr const char* Loaded = "loaded";
    static constexpr const char* FailedToLoad = "failed_to_load";
    static constexpr const char* Opened = "opened";
    static constexpr const char* Closed = "closed";

    virtual ~AppLovinBaseEvents();
    AppLovinBaseEvents(const AppLovinBaseEvents&) = delete;
    AppLovinBaseEvents& operator=(const AppLovinBaseEvents&) = delete;

    // "banner", "interstitial" or "rewarded".
    std::string adsName;
    // A load failed and the crash reporter is available.
    engine::Event<const engine::AdErrorInfo&> OnFailedToLoad;
    // The placement's own handlers for the SDK's initialisation (its event registration first);
    // the wrapper runs them when it raises its own OnInitialized.
    engine::Event<> OnInitialized;

protected:
    AppLovinBaseEvents(std::string name, std::shared_ptr<engine::PlatformSdks> sdks);

    engine::AdMediationSdk& Sdk() const;
    // Reports "ads" with {adsName: word} through the registered analytics wrapper, if any.
    void ReportAdsEvent(const char* word);
    // Load failure: the warning, the crash-report event (or its absence), the report.
    void HandleFailedToLoad(const engine::AdErrorInfo& error);
    // Sets a crash-report custom key.
    void SetCrashKey(const char* key, const std::string& value);
    // The crash-report handler of OnFailedToLoad.
    void ReportLoadErrorToCrashReporter(const engine::AdErrorInfo& error, const char* key,
                                        const char* missingReporterText, const char* logPrefix);

    // Subscribes to an SDK notification until this placement is destroyed.
    template <typename... Args, typename F>
    engine::EventToken Listen(engine::SdkNotification<Args...>& notification, F handler) {
        engine::EventToken token = notification.Subscribe(std::function<void(Args...)>(std::move(handler)));
        unsubscribers_.push_back([&notification, token] { notification.Unsubscribe(token); });
        return token;
    }

    // The show-immediately switch: the show handler is subscribed to the load notification
    // while the flag is set.
    template <typename... Args>
    void SwitchShowOnLoad(bool& flag, bool newValue, engine::SdkNotification<Args...>& loaded,
                          engine::EventToken& showToken) {
        if (newValue == flag) return;
        if (flag && registered_) {
            loaded.Unsubscribe(showToken);
            showToken = {};
        }
        flag = newValue;
        // Before the event registration the flag is only stored: the registration subscribes
        // the show handler by it.
        if (flag && registered_) showToken = Listen(loaded, [this](Args...) { ShowOnLoad(); });
    }

    // What the show handler does: show the placement (full-screen ones when ready).
    virtual void ShowOnLoad() = 0;
    // A full-screen placement failed to display.
    virtual void OnDisplayFailed(const engine::AdErrorInfo& error) {}

    // The notifications every full-screen placement follows: the show handler on load when
    // `showImmediate` is set (its token in `showToken`), and the loaded, load-failed, opened,
    // closed and display-failed reports; the ads-on-screen flag follows opening and closing.
    void ListenToFullscreen(engine::AdMediationSdk::FullscreenNotifications& sdk, bool showImmediate,
                            engine::EventToken& showToken);

    bool registered_ = false;

private:
    std::shared_ptr<engine::PlatformSdks> sdks_;
    std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace magicshop
