#pragma once
#include <string>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// The ad-unit identifiers of one ad SDK, per platform, set in the editor.
class TokenData : public engine::Serializable {
public:
    std::string androidBannerID;
    std::string androidInterstitialID;
    std::string androidRewardedID;
    std::string iOSBannerID;
    std::string iOSInterstitialID;
    std::string iOSRewardedID;

    virtual std::string GetBannerID(bool testMode) const = 0;
    virtual std::string GetInterstitialID(bool testMode) const = 0;
    virtual std::string GetRewardedID(bool testMode) const = 0;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
