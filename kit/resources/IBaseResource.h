#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// One resource item in the scene: its kind, the scene object that carries it and that object's
// transform. Items are pooled scene objects, so every implementation is a component; that lets
// lists and zones keep items through checked handles and tell a destroyed item from a live one.
class IBaseResource : public engine::Component {
public:
    virtual const ResourceType& Type() const = 0;
    virtual engine::GameObject* CacheSceneObject() = 0;
    virtual engine::Transform* CacheTransform() = 0;

protected:
    IBaseResource() = default;
};

// The items a zone, backpack or customer holds, oldest first. Shared between an owner and the
// zone logic working on it (std::shared_ptr<ResourceList>), so both see the same contents.
using ResourceList = std::vector<engine::Ref<IBaseResource>>;

}  // namespace magicshop
