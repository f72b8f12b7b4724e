/*
 * Builds the hop that carries an item into a zone, as a sequence created in the scene of the
 * item's transform. The fixed-point form wraps the engine's own jump tween, while the moving form
 * hands over to TweenExtensions::DOJumpDynamic. Both dereference the item's cached transform, so
 * the item must still have its scene object.
 */
#include "kit/resources/IResourceExtensions.h"

#include "engine/scene/GameObject.h"
#include "kit/resources/TweenExtensions.h"

namespace magicshop {

std::shared_ptr<engine::Sequence> IResourceExtensions::JumpTo(IBaseResource& resource,
                                                              engine::Vector3 endValue, float duration) {
    engine::Transform& transform = *resource.CacheTransform();
    std::shared_ptr<engine::Sequence> sequence = engine::Tweens::Sequence(&transform.GetScene());
    sequence->Append(engine::Tweens::Jump(transform, endValue, JumpPower, NumJumps, duration, false))
        ->SetTarget(&transform)
        ->SetLink(transform.gameObject(), engine::LinkBehaviour::KillOnDestroy);
    return sequence;
}

std::shared_ptr<engine::Sequence> IResourceExtensions::DynamicJumpTo(IBaseResource& resource,
                                                                     engine::Transform& endValueTransform,
                                                                     float duration) {
    // DOJumpDynamic links the sequence to the item's object itself, so no link is added here.
    return TweenExtensions::DOJumpDynamic(*resource.CacheTransform(), endValueTransform, JumpPower, NumJumps,
                                          duration, false);
}

}  // namespace magicshop
