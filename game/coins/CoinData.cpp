/*
 * Ties a worth to a pooled scene object held by reference, so the object may disappear before the
 * record does.
 */
#include "game/coins/CoinData.h"

#include "core/pool/ObjectPooler.h"
#include "engine/base/Log.h"

namespace magicshop {

CoinData::CoinData(engine::GameObject* coin, int coinValue) : value_(coinValue) {
    if (coin == nullptr) {
        engine::Log::Error(NullCoinObject);
        return;
    }
    coinSceneObject_.Reset(coin);
    coinTransform_.Reset(coin->transform());
}

// The record keeps its references afterwards, so it should not be used once its object is pooled.
void CoinData::ReturnToPool() const {
    engine::GameObject* object = coinSceneObject_.Get();
    if (object == nullptr) return;
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        pooler->TrySendToPool(engine::Ref<engine::GameObject>(object));
}

}  // namespace magicshop
