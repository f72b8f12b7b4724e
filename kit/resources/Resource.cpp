/*
 * Hands out an item's object and transform through handles that are checked for life on each call.
 */
#include "kit/resources/Resource.h"

namespace magicshop {

engine::GameObject* Resource::CacheSceneObject() {
    if (!cacheSceneObject_.IsAlive()) cacheSceneObject_.Reset(gameObject());
    return cacheSceneObject_.Get();
}

engine::Transform* Resource::CacheTransform() {
    // Without a scene object, transform() is not called and the result is null.
    if (!cacheTransform_.IsAlive()) cacheTransform_.Reset(gameObject() ? transform() : nullptr);
    return cacheTransform_.Get();
}

void Resource::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "type", type);
}

}  // namespace magicshop
