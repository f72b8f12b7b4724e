/*
 * Exposes the price table to the field visitor.
 */
#include "game/upgrades/PriceConfig.h"

namespace magicshop {

void PriceConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "resourcesPrice", resourcesPrice);
}

}  // namespace magicshop
