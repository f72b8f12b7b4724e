/*
 * Visits the inherited ad-unit identifiers first, then the SDK key.
 */
#include "services/ads/ApplovinData.h"

namespace magicshop {

void ApplovinData::Fields(engine::FieldVisitor& visitor) {
    TokenData::Fields(visitor);
    visitor.Field("applovinKey", applovinKey);
}

}  // namespace magicshop
