#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/physics/DestroyMode.h"

namespace magicshop {

// A push-away volume that lives for a limited time. On every physics step in which a body stays
// inside its trigger volume, a body whose collider's object carries an ICollisionResolverTarget
// is moved horizontally away from the resolver's centre by offsetSpeed times its distance (per
// step, not scaled by time). lifeTime seconds after it is enabled the resolver removes itself,
// or its whole object (destroyMode).
class CollisionResolver final : public engine::Component {
public:
    CollisionResolver();

    float LifeTime() const { return lifeTime_; }
    void SetLifeTime(float seconds) { lifeTime_ = seconds; }
    DestroyMode GetDestroyMode() const { return destroyMode_; }
    void SetDestroyMode(DestroyMode mode) { destroyMode_ = mode; }
    float OffsetSpeed() const { return offsetSpeed_; }
    void SetOffsetSpeed(float factor) { offsetSpeed_ = factor; }

    // The own transform, kept after the first use and found again once it has gone.
    engine::Transform* CacheTransform();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    float lifeTime_ = 5;
    DestroyMode destroyMode_ = DestroyMode::Component;
    float offsetSpeed_ = 0;
    engine::Ref<engine::Transform> cacheTransform_;
};

}  // namespace magicshop
