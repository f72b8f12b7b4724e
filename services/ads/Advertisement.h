#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "services/ads/ApplovinData.h"
#include "services/ads/IAdsWrapper.h"

namespace magicshop {

// Builds the advertising wrapper when the scene is loaded, registers it as IAdsWrapper, and runs
// the optional timers: a banner refresh and a repeating interstitial. The timers count game time
// only while no advertisement is on screen.
class Advertisement : public engine::Component {
public:
    Advertisement() { RequestFrameCalls(0); }

    bool refreshRate = false;
    float bannerRefreshRate = 15;
    bool invokeRepeatingInterstitial = false;
    float invokeRepeatingInterstitialRate = 60;
    ApplovinData applovinData;

    const std::shared_ptr<IAdsWrapper>& AdsWrapper() const { return adsWrapper_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    enum class TimerKind { BannerRefresh, Interstitial };
    engine::Routine RepeatingTimer(TimerKind kind);

    std::shared_ptr<IAdsWrapper> adsWrapper_;
};

}  // namespace magicshop
