#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// An actor that touches interaction zones: the player or a customer.
class IInteracter {
public:
    virtual ~IInteracter() = default;

    virtual engine::GameObject* CacheSceneObject() = 0;
    virtual engine::Transform* CacheTransform() = 0;
};

}  // namespace magicshop
