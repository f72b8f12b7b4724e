#pragma once
#include "engine/assets/Asset.h"

namespace magicshop {

// The cadence of every one-by-one transfer of items or coins (asset type "PaymentConfig"). The
// wait between two items starts at defaultCooldownTime and, in transfers that speed up, shrinks
// by stepProgression per item already moved, down to minCooldownTime. The values here are only
// the defaults of a config made in code; the game's come from its asset file.
class PaymentConfig : public engine::Asset {
public:
    float defaultCooldownTime = 0.2f;   // seconds
    float stepProgression = 0.01f;      // seconds per item moved
    float minCooldownTime = 0.05f;      // seconds
    float resourceJumpDuration = 0.2f;  // seconds of one item's flight

    float DefaultCooldownTime() const { return defaultCooldownTime; }
    float StepProgression() const { return stepProgression; }
    float MinCooldownTime() const { return minCooldownTime; }
    float ResourceJumpDuration() const { return resourceJumpDuration; }

    // The wait after `movedItems` items of one transfer: defaultCooldownTime − stepProgression ×
    // movedItems, kept within [minCooldownTime, defaultCooldownTime]. Should a configuration put
    // the lower bound above the upper one, the lower bound wins: waits never drop below it.
    float CooldownAfter(int movedItems) const;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
