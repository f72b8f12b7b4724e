#pragma once
#include <string>

#include "engine/sdk/AdMediationSdk.h"
#include "services/ads/IAdsWrapper.h"

namespace magicshop {

// The advertising service with the SDK-specific extras.
class ICustomAdsWrapper : public IAdsWrapper {
public:
    using IAdsWrapper::CreatBanner;
    // The banner of `bannerID`; it is always placed at the bottom centre, whatever `position` says.
    virtual void CreatBanner(const std::string& bannerID, bool showImmediate,
                             engine::BannerPosition position) = 0;
    virtual IAdsWrapper* GeneralAPI() = 0;
};

}  // namespace magicshop
