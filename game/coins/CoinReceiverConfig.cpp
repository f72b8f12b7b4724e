/*
 * Exposes the flight time to field visitors under its own name.
 */
#include "game/coins/CoinReceiverConfig.h"

namespace magicshop {

void CoinReceiverConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "jumpDuration", jumpDuration);
}

}  // namespace magicshop
