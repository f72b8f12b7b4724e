#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace magicshop {

// Where a customer should stand for a transaction and which way it should face there.
struct TransactionPoint {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

}  // namespace magicshop
