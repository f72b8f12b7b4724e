#pragma once
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinData.h"

namespace magicshop {

// The two flights of a coin: one hop of height 1 to a fixed point, or to a transform that may
// move while the coin flies. `landed` runs when the coin arrives; `lost` when the flight ends
// without arriving (the coin's object was destroyed on the way). Both flights die with the coin.
// False, with nothing started, for a coin without a scene object.
struct CoinFlight {
    static constexpr float JumpPower = 1.0f;
    static constexpr int NumJumps = 1;

    static bool JumpTo(const CoinData& coin, engine::Vector3 endValue, float duration,
                       std::function<void()> landed, std::function<void()> lost);
    static bool JumpToDynamic(const CoinData& coin, engine::Transform& endValueTransform, float duration,
                              std::function<void()> landed, std::function<void()> lost);
};

}  // namespace magicshop
