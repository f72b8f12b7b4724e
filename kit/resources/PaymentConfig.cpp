/*
 * Computes the pause between transferred items and exchanges the four tuning values with asset
 * files by field name.
 */
#include "kit/resources/PaymentConfig.h"

#include <algorithm>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

float PaymentConfig::CooldownAfter(int movedItems) const {
    float wait = defaultCooldownTime - stepProgression * static_cast<float>(movedItems);
    // With the default values, 10 moved items give 0.2 - 0.1 = 0.1 s; 20 items give 0, which is
    // raised to 0.05 s.
    return std::max(minCooldownTime, std::min(wait, defaultCooldownTime));
}

void PaymentConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "defaultCooldownTime", defaultCooldownTime);
    engine::Visit(visitor, "stepProgression", stepProgression);
    engine::Visit(visitor, "minCooldownTime", minCooldownTime);
    engine::Visit(visitor, "resourceJumpDuration", resourceJumpDuration);
}

}  // namespace magicshop
