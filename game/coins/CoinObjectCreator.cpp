/*
 * Builds coin records from pooled objects, moving each object to the anchor before it is wrapped.
 */
#include "game/coins/CoinObjectCreator.h"

#include "core/pool/ObjectPooler.h"

namespace magicshop {

CoinObjectCreator::CoinObjectCreator(PooledObjectType poolType, engine::Transform* anchor)
    : coinObjectPoolType(poolType), spawnAnchor(anchor) {}

std::shared_ptr<CoinData> CoinObjectCreator::CreateCoinObject(int value) {
    // A missing pooler ends like an empty pool: the record wraps null, and the caller still gets a
    // record.
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* coin = pooler != nullptr ? pooler->GetObject(coinObjectPoolType) : nullptr;
    if (coin != nullptr) {
        if (engine::Transform* anchor = spawnAnchor.Get())
            coin->GetTransform().SetPosition(anchor->Position());
    }
    return std::make_shared<CoinData>(coin, value);
}

}  // namespace magicshop
