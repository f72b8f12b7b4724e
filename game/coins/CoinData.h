#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// One coin in flight or on a stack: the pooled scene object that shows it and what it is worth.
// Every coin of the game is worth 1. Coins are plain shared objects: the stack's list, the sender
// handing a coin over and the receiver that lands it refer to the same record.
class CoinData {
public:
    static constexpr std::string_view NullCoinObject = "Coin object created with null gameobject inside";

    // A missing `coin` is logged as an error; the record then has no object and no transform.
    CoinData(engine::GameObject* coin, int coinValue);

    engine::GameObject* CoinSceneObject() const { return coinSceneObject_.Get(); }
    engine::Transform* CoinTransform() const { return coinTransform_.Get(); }
    int Value() const { return value_; }

    // Puts the coin's scene object back into the object pool (nothing when it is gone).
    void ReturnToPool() const;

private:
    engine::Ref<engine::GameObject> coinSceneObject_;
    engine::Ref<engine::Transform> coinTransform_;
    int value_ = 0;
};

// Coins lying on a stack, bottom first; shared between the stack and the sender taking from it.
using CoinList = std::vector<std::shared_ptr<CoinData>>;

}  // namespace magicshop
