#pragma once
#include <string>

#include "services/ads/TokenData.h"

namespace magicshop {

// The ad SDK's key and ad-unit identifiers. The game ships the Android units on every platform,
// so the getters return them whatever test mode says.
class ApplovinData : public TokenData {
public:
    std::string applovinKey;

    std::string GetBannerID(bool testMode) const override { return androidBannerID; }
    std::string GetInterstitialID(bool testMode) const override { return androidInterstitialID; }
    std::string GetRewardedID(bool testMode) const override { return androidRewardedID; }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
