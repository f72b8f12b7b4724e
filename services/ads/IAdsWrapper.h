#pragma once
#include <functional>

#include "core/registry/ISingleComponent.h"
#include "engine/base/Event.h"

namespace magicshop {

class ICustomAdsWrapper;

// The advertising service as the game sees it, registered under this interface. Creation requests
// wait (a few frames) for the ad SDK's initialisation; shows happen only when a unit is ready.
class IAdsWrapper : public ISingleComponent {
public:
    // OnInitialized: raised once, on the main thread, when the ad SDK reports success.
    virtual engine::EventToken SubscribeOnInitialized(std::function<void()> handler) = 0;
    virtual void UnsubscribeOnInitialized(engine::EventToken token) = 0;
    virtual ICustomAdsWrapper* CustomAPI() = 0;
    virtual bool IsInitialized() const = 0;
    // A full-screen advertisement is on screen, or the banner is expanded.
    virtual bool IsShowingAds() const = 0;
    virtual void CreatBanner(bool showImmediate) = 0;
    virtual void ShowBanner() = 0;
    virtual void CreatInterstitial(bool showImmediate) = 0;
    virtual void ShowInterstitial() = 0;
    virtual void CreatRewarded(bool showImmediate) = 0;
    // True when a ready rewarded advertisement was handed to the SDK to show; false when none
    // was ready (nothing is shown and no notification follows).
    virtual bool ShowRewarded() = 0;
};

}  // namespace magicshop
