#pragma once
#include "core/pool/PooledObjectType.h"
#include "engine/assets/AssetRef.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop {

// Editor settings of a coin sender: the cadence of its coins and the pooled kind they are made of.
struct CoinSenderConfig {
    engine::AssetRef<PaymentConfig> paymentConfig;
    PooledObjectType coinPoolObjectType = PooledObjectType::MagicCoin;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
