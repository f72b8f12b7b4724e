#pragma once
#include "engine/assets/AssetRef.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop {

// Editor settings of a carrier's backpack: where accepted items fly to, and the cadence.
struct BackpackPreferences {
    engine::Ref<engine::Transform> anchor;
    engine::AssetRef<PaymentConfig> paymentConfig;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
