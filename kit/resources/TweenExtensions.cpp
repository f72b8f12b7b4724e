/*
 * Moves a transform to a destination that may itself move, by layering two motions. A looping
 * tween writes the height of the hop; its update callback then sets x and z and adds the climb
 * towards the destination. The order matters: the climb is added to the height the tween has just
 * written, so it does not pile up from update to update. The callbacks share one state block and
 * reach the transforms through checked handles.
 */
#include "kit/resources/TweenExtensions.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace magicshop {

using engine::Vector3;

std::shared_ptr<engine::Tweener> TweenExtensions::CreateJumpYTweener(engine::Transform& target,
                                                                     float jumpPower, int numJumps,
                                                                     float duration, bool snapping) {
    // The target may be destroyed while the hop runs inside its sequence: the getter and setter
    // then leave it alone.
    engine::Ref<engine::Transform> ref(&target);
    // numJumps must be at least 1 because it divides the duration; DOJumpDynamic clamps it first.
    // One jump of 0.2 s becomes two loops of 0.1 s, one up and one down.
    auto tween = engine::Tweens::To(
        [ref] {
            engine::Transform* t = ref.Get();
            return t ? t->Position() : Vector3{};
        },
        [ref](Vector3 position) {
            if (engine::Transform* t = ref.Get()) t->SetPosition(position);
        },
        Vector3{0, jumpPower, 0}, duration / static_cast<float>(numJumps * 2), &target.GetScene());
    // Keeps the tween off x and z, which ProgressPositionDOJumpDynamic sets.
    tween->SetAxisConstraint(engine::AxisConstraint::Y);
    tween->SetSnapping(snapping);
    tween->SetEase(engine::Ease::OutQuad);
    tween->SetRelative();
    // An even number of yoyo loops ends at the starting height, so the hop adds nothing to the
    // final position.
    tween->SetLoops(numJumps * 2, engine::LoopType::Yoyo);
    tween->SetTarget(&target);
    return tween;
}

void TweenExtensions::ProgressPositionDOJumpDynamic(engine::Transform& target, const engine::Tween& yTween,
                                                    Vector3 startedPosition, Vector3 endPosition,
                                                    float offsetY) {
    // Passing true counts all loops; otherwise the fraction would restart with each half-hop.
    float t = yTween.ElapsedPercentage(true);
    Vector3 position = target.Position();
    position.x = startedPosition.x + (endPosition.x - startedPosition.x) * t;
    // With offsetY 2 at t = 0.5 the out-quadratic share is 0.75, so 1.5 is added.
    position.y += engine::Tweens::EasedValue(0, offsetY, t, engine::Ease::OutQuad);
    position.z = startedPosition.z + (endPosition.z - startedPosition.z) * t;
    target.SetPosition(position);
}

std::shared_ptr<engine::Sequence> TweenExtensions::DOJumpDynamic(engine::Transform& target,
                                                                 engine::Transform& endValueTransform,
                                                                 float jumpPower, int numJumps,
                                                                 float duration, bool snapping) {
    numJumps = std::max(1, numJumps);

    // What one jump keeps for its life; shared by the actions of its vertical tween.
    struct State {
        Vector3 startPosition;
        float startPosY = 0;
        // A placeholder that is replaced before its first use, guarded by offsetYSet.
        float offsetY = -1;
        bool offsetYSet = false;
        Vector3 lastEndPosition;  // where the end transform was last seen, should it be destroyed
    };
    auto state = std::make_shared<State>();
    state->startPosition = target.Position();
    state->startPosY = state->startPosition.y;
    state->lastEndPosition = endValueTransform.Position();

    std::shared_ptr<engine::Sequence> sequence = engine::Tweens::Sequence(&target.GetScene());
    std::shared_ptr<engine::Tweener> yTween =
        CreateJumpYTweener(target, jumpPower, numJumps, duration, snapping);

    engine::Ref<engine::Transform> targetRef(&target);
    engine::Ref<engine::Transform> endRef(&endValueTransform);
    yTween->OnStart([state, targetRef] {
        // The height is read again when the tween starts, while x and z keep the start taken at
        // creation.
        if (engine::Transform* t = targetRef.Get()) state->startPosY = t->Position().y;
    });

    sequence->Join(yTween)->SetTarget(&target)->SetEase(engine::kDefaultEase);
    // The tween dies with the object it moves; a caller may link it elsewhere instead.
    sequence->SetLink(target.gameObject(), engine::LinkBehaviour::KillOnDestroy);

    // The actions only run while the sequence drives its tween, so both are alive then.
    engine::Sequence* owner = sequence.get();
    // Raw pointers, because a shared pointer to the tween inside its own callback would form a
    // cycle and keep it alive.
    engine::Tweener* vertical = yTween.get();
    yTween->OnUpdate([state, targetRef, endRef, owner, vertical] {
        engine::Transform* t = targetRef.Get();
        if (t == nullptr) return;
        if (engine::Transform* end = endRef.Get()) state->lastEndPosition = end->Position();
        Vector3 endPosition = state->lastEndPosition;
        if (!state->offsetYSet) {
            // In a relative sequence the end's height is itself the climb; otherwise a start at 1
            // and an end at 3 give 2.
            state->offsetY = owner->IsRelative() ? endPosition.y : endPosition.y - state->startPosY;
            state->offsetYSet = true;
        }
        ProgressPositionDOJumpDynamic(*t, *vertical, state->startPosition, endPosition, state->offsetY);
    });
    return sequence;
}

}  // namespace magicshop
