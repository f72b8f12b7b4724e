#pragma once
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The standard resource item: the component on every item's object template. Its kind is set in
// the template ({"type": {"value": "Potion"}}).
class Resource : public IBaseResource {
public:
    Resource() { RequestFrameCalls(0); }

    const ResourceType& Type() const override { return type; }
    // Cached on first use and filled again whenever the cached handle has gone dead, so that a
    // pooled item keeps working when it is reused.
    engine::GameObject* CacheSceneObject() override;
    engine::Transform* CacheTransform() override;

    // Editor-set kind of this item.
    ResourceType type;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::GameObject> cacheSceneObject_;
    engine::Ref<engine::Transform> cacheTransform_;
};

}  // namespace magicshop
