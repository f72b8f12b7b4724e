#pragma once
#include <memory>

#include "core/pool/PooledObjectType.h"
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinData.h"

namespace magicshop {

// Makes coins: takes a coin object of its kind from the object pool and puts it where coins of
// its owner appear. The first one made by a sender is the registry's single coin creator, which
// the customers' payments use as well.
class CoinObjectCreator : public ISingleComponent {
public:
    CoinObjectCreator(PooledObjectType poolType, engine::Transform* anchor);

    // A new coin record worth `value` around a pooled object, placed at the anchor when there is
    // one. A pool that yields nothing gives a record without object (logged by CoinData).
    virtual std::shared_ptr<CoinData> CreateCoinObject(int value);

    PooledObjectType coinObjectPoolType = PooledObjectType::MagicCoin;
    engine::Ref<engine::Transform> spawnAnchor;
};

}  // namespace magicshop
