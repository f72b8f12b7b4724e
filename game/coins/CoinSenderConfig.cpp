/*
 * Exposes the payment config reference and the pooled coin kind to field visitors by name.
 */
#include "game/coins/CoinSenderConfig.h"

namespace magicshop {

void CoinSenderConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "paymentConfig", paymentConfig);
    Visit(visitor, "coinPoolObjectType", coinPoolObjectType);
}

}  // namespace magicshop
