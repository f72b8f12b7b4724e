/*
 * Hands the visitor the six ad-unit identifiers; it sees the quoted names, so a member can be
 * renamed while its string stays.
 */
#include "services/ads/TokenData.h"

namespace magicshop {

void TokenData::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("androidBannerID", androidBannerID);
    visitor.Field("androidInterstitialID", androidInterstitialID);
    visitor.Field("androidRewardedID", androidRewardedID);
    visitor.Field("iOSBannerID", iOSBannerID);
    visitor.Field("iOSInterstitialID", iOSInterstitialID);
    visitor.Field("iOSRewardedID", iOSRewardedID);
}

}  // namespace magicshop
