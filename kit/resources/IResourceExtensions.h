#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IBaseResource.h"

namespace magicshop {

// The two flights of an item into a zone: one hop of height 1 to a fixed world point, or to a
// transform that moves meanwhile. Both return the running sequence, so that the caller can attach
// its completion action; the sequence dies with the item's scene object.
struct IResourceExtensions {
    static constexpr float JumpPower = 1.0f;
    static constexpr int NumJumps = 1;

    static std::shared_ptr<engine::Sequence> JumpTo(IBaseResource& resource, engine::Vector3 endValue,
                                                    float duration);
    static std::shared_ptr<engine::Sequence> DynamicJumpTo(IBaseResource& resource,
                                                           engine::Transform& endValueTransform,
                                                           float duration);
};

}  // namespace magicshop
