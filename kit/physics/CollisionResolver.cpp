/*
 * Gives itself or its scene object a limited life, and while it lives pushes overlapping targets
 * away horizontally. Enabling starts the countdown; trigger notifications do the pushing.
 */
#include "kit/physics/CollisionResolver.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/physics/ICollisionResolverTarget.h"

namespace magicshop {

CollisionResolver::CollisionResolver() {
    RequestFrameCalls(0);
}

engine::Transform* CollisionResolver::CacheTransform() {
    if (engine::IsMissing(cacheTransform_)) cacheTransform_.Reset(transform());
    return cacheTransform_.Get();
}

void CollisionResolver::OnEnable() {
    engine::Object* doomed = destroyMode_ == DestroyMode::SceneObject
                                 ? static_cast<engine::Object*>(gameObject())
                                 : static_cast<engine::Object*>(this);
    GetScene().Destroy(doomed, lifeTime_);
}

void CollisionResolver::OnTriggerStay(engine::Collider& other) {
    auto* target = other.GetGameObject().GetComponent<ICollisionResolverTarget>();
    if (!target) return;
    engine::Transform* pushed = target->Transform();
    engine::Transform* own = CacheTransform();
    if (!pushed || !own) return;
    // Points from this object to the target, so a positive offsetSpeed pushes outwards and a
    // negative one pulls in.
    engine::Vector3 d = pushed->Position() - own->Position();
    // With d = (2, 5, -1) and offsetSpeed 0.1 the target moves by (0.2, 0, -0.1). The step is per
    // notification, not scaled by time, and is zero when both share the same x and z.
    pushed->SetPosition(pushed->Position() + engine::Vector3(d.x * offsetSpeed_, 0, d.z * offsetSpeed_));
}

void CollisionResolver::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "lifeTime", lifeTime_);
    engine::Visit(visitor, "destroyMode", destroyMode_);
    engine::Visit(visitor, "offsetSpeed", offsetSpeed_);
}

}  // namespace magicshop
