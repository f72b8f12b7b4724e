#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// Editor settings of a coin receiver.
struct CoinReceiverConfig {
    // Seconds of one coin's flight to the receiver.
    float jumpDuration = 0.3f;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
