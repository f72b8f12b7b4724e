/*
 * Creates the advertising wrapper when the component awakes, publishes it as IAdsWrapper, and
 * starts one routine for each enabled timer. Each routine adds up frame time and, when its
 * interval is over, asks the wrapper for a new banner or interstitial.
 */
#include "services/ads/Advertisement.h"

#include "core/registry/MC.h"
#include "engine/scene/Time.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/serialization/FieldVisitor.h"
#include "services/ads/AppLovinWrapper.h"

namespace magicshop {

void Advertisement::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("refreshRate", refreshRate);
    visitor.Field("bannerRefreshRate", bannerRefreshRate);
    visitor.Field("invokeRepeatingInterstitial", invokeRepeatingInterstitial);
    visitor.Field("invokeRepeatingInterstitialRate", invokeRepeatingInterstitialRate);
    engine::Visit(visitor, "applovinData", applovinData);
}

void Advertisement::Awake() {
    // The timers use adsWrapper_ without a null check, so it has to be set before they start.
    adsWrapper_ =
        std::make_shared<AppLovinWrapper>(applovinData, false, this, engine::PlatformSdks::Of(GetScene()));
    MC::Instance()->Add<IAdsWrapper>(adsWrapper_, SetMode::None);
    if (refreshRate) StartRoutine(RepeatingTimer(TimerKind::BannerRefresh));
    if (invokeRepeatingInterstitial) StartRoutine(RepeatingTimer(TimerKind::Interstitial));
}

engine::Routine Advertisement::RepeatingTimer(TimerKind kind) {
    const bool banner = kind == TimerKind::BannerRefresh;
    // Each pass is one run of the timer; the next run starts in the same frame, which it
    // already counts.
    for (;;) {
        float elapsed = 0;
        for (;;) {
            if (!adsWrapper_->IsShowingAds()) elapsed += engine::Time::DeltaTime();
            if (elapsed >= (banner ? bannerRefreshRate : invokeRepeatingInterstitialRate)) break;
            co_await engine::NextFrame();
        }
        // A run that ends before the SDK is ready requests nothing and is not made up: at a rate
        // of 15, the next try comes after another full 15 seconds of counting.
        if (adsWrapper_->IsInitialized()) {
            if (banner) {
                adsWrapper_->CreatBanner(true);
            } else {
                adsWrapper_->CreatInterstitial(true);
            }
        }
    }
}

}  // namespace magicshop
