/*
 * Builds tweens and hands them to a scene's TweenManager; no value moves here, since the manager
 * drives the tweens from its Update. A public function picks the getter, the setter and the end
 * value, a helper above wraps them in a ValueTweener or JumpTweener and sets its options, and Run
 * queues the result. The same shared pointer goes back to the caller, who can go on configuring
 * the tween until it starts. EasedValue and Kill make no tween: one computes a number at once, the
 * other stops tweens already queued.
 */
#include "engine/tweens/Tweens.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/JumpTweener.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/ValueTweener.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

using tweening::JumpTweener;
using tweening::ValueTweener;

// Queues the tween in `scene`, or in the scene active at the moment of this call; a later change
// of active scene does not move it. With neither, the caller still gets a non-null tween, so
// chained calls on the result have an object to work on.
template <typename T>
std::shared_ptr<T> Run(std::shared_ptr<T> tween, Scene* scene) {
    if (scene == nullptr) scene = Scene::Active();
    if (scene == nullptr) {
        Log::Error("A tween needs a scene to run in, and there is no active scene.");
        // False means no jump to the end value: the tween is just marked dead.
        tween->Kill(false);
        return tween;
    }
    // Passes a copy of the pointer, so manager and caller share ownership. Add only queues the
    // tween, which leaves the caller time to set options before the next Update.
    scene->Tweens().Add(tween);
    return tween;
}

// The getter and setter are opaque here, so no target object is set: whatever they capture must
// stay alive until the tween ends or the caller kills it.
template <typename T, typename G, typename S>
std::shared_ptr<Tweener> ValueTween(G getter, S setter, T endValue, float duration, Scene* scene) {
    // Naming Tweener converts the pointer to the base type, so the value kinds share one return
    // type.
    return Run<Tweener>(
        std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), endValue, duration), scene);
}

// A tween of a value of a transform, run in the transform's scene and stopped by its destruction.
template <typename T, typename G, typename S>
std::shared_ptr<ValueTweener<T>> MakeTransformTween(Transform& transform, G getter, S setter, T endValue,
                                                    float duration) {
    auto tween = std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    // Makes the transform both the target that Tweens::Kill compares with and the object whose
    // destruction ends the tween. The lambdas hold a bare pointer to the transform, so they depend
    // on this.
    tween->SetTargetObject(&transform, &transform);
    return tween;
}

// Uses the transform's own scene, so the fallback to the active scene in Run is not taken.
template <typename T>
std::shared_ptr<Tweener> RunOn(Transform& transform, std::shared_ptr<ValueTweener<T>> tween) {
    return Run<Tweener>(std::move(tween), &transform.GetScene());
}

// Shared by the eight Move functions. With an axis constraint only that component of `endValue`
// counts; the other two are fillers.
std::shared_ptr<Tweener> MovePosition(Transform& transform, bool local, Vector3 endValue, float duration,
                                      bool snapping, AxisConstraint axis) {
    Transform* t = &transform;
    // Both branches yield the same ValueTweener<Vector3> pointer although their lambdas differ in
    // type, which is what lets the conditional compile.
    auto tween = local ? MakeTransformTween<Vector3>(
                             transform, [t] { return t->LocalPosition(); },
                             [t](Vector3 p) { t->SetLocalPosition(p); }, endValue, duration)
                       : MakeTransformTween<Vector3>(
                             transform, [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); },
                             endValue, duration);
    // Both setters are ignored once a tween has started, so they run before it is queued. They
    // return a base Tweener pointer, from which RunOn could not deduce its value type, so they are
    // not chained into the call.
    tween->SetSnapping(snapping);
    tween->SetAxisConstraint(axis);
    return RunOn(transform, tween);
}

std::shared_ptr<Tweener> RotateTo(Transform& transform, bool local, Quaternion endValue, float duration) {
    Transform* t = &transform;
    auto tween = local ? MakeTransformTween<Quaternion>(
                             transform, [t] { return t->LocalRotation(); },
                             [t](Quaternion q) { t->SetLocalRotation(q); }, endValue, duration)
                       : MakeTransformTween<Quaternion>(
                             transform, [t] { return t->Rotation(); },
                             [t](Quaternion q) { t->SetRotation(q); }, endValue, duration);
    return RunOn(transform, tween);
}

std::shared_ptr<Tweener> JumpTo(Transform& transform, bool local, Vector3 endValue, float jumpPower,
                                int numJumps, float duration, bool snapping) {
    // The jump tween takes the transform itself instead of a getter and setter, and works out the
    // hops on its own.
    auto tween = std::make_shared<JumpTweener>(transform, local, endValue, jumpPower, numJumps, duration);
    tween->SetSnapping(snapping);
    return Run<Tweener>(std::move(tween), &transform.GetScene());
}

}  // namespace

// ---- Values --------------------------------------------------------------------------------------

std::shared_ptr<Tweener> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                    float endValue, float duration, Scene* scene) {
    return ValueTween<float>(std::move(getter), std::move(setter), endValue, duration, scene);
}

std::shared_ptr<Tweener> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                    Vector3 endValue, float duration, Scene* scene) {
    return ValueTween<Vector3>(std::move(getter), std::move(setter), endValue, duration, scene);
}

std::shared_ptr<Tweener> Tweens::To(std::function<engine::Color()> getter,
                                    std::function<void(engine::Color)> setter, engine::Color endValue,
                                    float duration, Scene* scene) {
    return ValueTween<engine::Color>(std::move(getter), std::move(setter), endValue, duration, scene);
}

std::shared_ptr<Tweener> Tweens::To(std::function<Quaternion()> getter,
                                    std::function<void(Quaternion)> setter, Quaternion endValue,
                                    float duration, Scene* scene) {
    return ValueTween<Quaternion>(std::move(getter), std::move(setter), endValue, duration, scene);
}

// ---- Transforms ----------------------------------------------------------------------------------

std::shared_ptr<Tweener> Tweens::Move(Transform& transform, Vector3 endValue, float duration, bool snapping) {
    return MovePosition(transform, false, endValue, duration, snapping, AxisConstraint::None);
}

std::shared_ptr<Tweener> Tweens::MoveX(Transform& transform, float endValue, float duration, bool snapping) {
    // The zeros are never written. From (1, 2, 3), an `endValue` of 5 ends at (5, 2, 3) if nothing
    // else moves the transform.
    return MovePosition(transform, false, {endValue, 0, 0}, duration, snapping, AxisConstraint::X);
}

std::shared_ptr<Tweener> Tweens::MoveY(Transform& transform, float endValue, float duration, bool snapping) {
    return MovePosition(transform, false, {0, endValue, 0}, duration, snapping, AxisConstraint::Y);
}

std::shared_ptr<Tweener> Tweens::MoveZ(Transform& transform, float endValue, float duration, bool snapping) {
    return MovePosition(transform, false, {0, 0, endValue}, duration, snapping, AxisConstraint::Z);
}

std::shared_ptr<Tweener> Tweens::MoveLocal(Transform& transform, Vector3 endValue, float duration,
                                           bool snapping) {
    return MovePosition(transform, true, endValue, duration, snapping, AxisConstraint::None);
}

std::shared_ptr<Tweener> Tweens::MoveLocalX(Transform& transform, float endValue, float duration,
                                            bool snapping) {
    return MovePosition(transform, true, {endValue, 0, 0}, duration, snapping, AxisConstraint::X);
}

std::shared_ptr<Tweener> Tweens::MoveLocalY(Transform& transform, float endValue, float duration,
                                            bool snapping) {
    return MovePosition(transform, true, {0, endValue, 0}, duration, snapping, AxisConstraint::Y);
}

std::shared_ptr<Tweener> Tweens::MoveLocalZ(Transform& transform, float endValue, float duration,
                                            bool snapping) {
    return MovePosition(transform, true, {0, 0, endValue}, duration, snapping, AxisConstraint::Z);
}

std::shared_ptr<Tweener> Tweens::Rotate(Transform& transform, Vector3 endEulerAngles, float duration) {
    // The angles become a quaternion at once, so whole turns are lost: from no rotation, 270
    // degrees about one axis plays as 90 degrees the other way.
    return RotateTo(transform, false, Quaternion::Euler(endEulerAngles), duration);
}

std::shared_ptr<Tweener> Tweens::Rotate(Transform& transform, Quaternion endValue, float duration) {
    return RotateTo(transform, false, endValue, duration);
}

std::shared_ptr<Tweener> Tweens::RotateLocal(Transform& transform, Vector3 endEulerAngles, float duration) {
    return RotateTo(transform, true, Quaternion::Euler(endEulerAngles), duration);
}

std::shared_ptr<Tweener> Tweens::RotateLocal(Transform& transform, Quaternion endValue, float duration) {
    return RotateTo(transform, true, endValue, duration);
}

std::shared_ptr<Tweener> Tweens::LookAt(Transform& transform, Vector3 worldPoint, float duration,
                                        Vector3 up) {
    Transform* t = &transform;
    // Identity is only a placeholder; the resolver set below supplies the real end rotation.
    auto tween = MakeTransformTween<Quaternion>(
        transform, [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
        Quaternion::Identity(), duration);
    // Runs when the end value is needed, not now, so it reads the position the transform has by
    // then. The point and the up vector are captured by value because this function has returned
    // by that time.
    tween->SetEndResolver([t, worldPoint, up](const Quaternion& start) {
        Vector3 direction = worldPoint - t->Position();
        // The limit is on the squared length, so it means a distance of 0.000001. Closer than that
        // there is no usable direction, and returning `start` leaves the rotation as it is.
        return direction.SqrMagnitude() < 1e-12f ? start : Quaternion::LookRotation(direction, up);
    });
    return RunOn(transform, tween);
}

std::shared_ptr<Tweener> Tweens::Scale(Transform& transform, float endValue, float duration) {
    return Scale(transform, Vector3{endValue, endValue, endValue}, duration);
}

std::shared_ptr<Tweener> Tweens::Scale(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    return RunOn(transform, MakeTransformTween<Vector3>(
                                transform, [t] { return t->LocalScale(); },
                                [t](Vector3 s) { t->SetLocalScale(s); }, endValue, duration));
}

std::shared_ptr<Tweener> Tweens::Jump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps,
                                      float duration, bool snapping) {
    return JumpTo(transform, false, endValue, jumpPower, numJumps, duration, snapping);
}

std::shared_ptr<Tweener> Tweens::JumpLocal(Transform& transform, Vector3 endValue, float jumpPower,
                                           int numJumps, float duration, bool snapping) {
    return JumpTo(transform, true, endValue, jumpPower, numJumps, duration, snapping);
}

// ---- Images --------------------------------------------------------------------------------------

std::shared_ptr<Tweener> Tweens::Fade(Image& image, float endAlpha, float duration) {
    Image* i = &image;
    // Goes through the alpha accessors only, so other code may change the rest of the colour
    // meanwhile.
    auto tween = std::make_shared<ValueTweener<float>>([i] { return i->Alpha(); },
                                                       [i](float a) { i->SetAlpha(a); }, endAlpha, duration);
    tween->SetTargetObject(&image, &image);
    return Run<Tweener>(std::move(tween), &image.GetScene());
}

std::shared_ptr<Tweener> Tweens::Color(Image& image, engine::Color endValue, float duration) {
    Image* i = &image;
    // Writes the whole colour, alpha included. Beside a Fade on the same image, the tween updated
    // later in the frame decides the alpha.
    auto tween = std::make_shared<ValueTweener<engine::Color>>(
        [i] { return i->color; }, [i](engine::Color c) { i->color = c; }, endValue, duration);
    tween->SetTargetObject(&image, &image);
    return Run<Tweener>(std::move(tween), &image.GetScene());
}

// ---- Sequences and helpers -----------------------------------------------------------------------

std::shared_ptr<engine::Sequence> Tweens::Sequence(Scene* scene) {
    // Queued while still empty; the caller appends the steps to the returned sequence.
    return Run(std::make_shared<engine::Sequence>(), scene);
}

std::shared_ptr<engine::Sequence> Tweens::DelayedCall(float delay, std::function<void()> callback,
                                                      Scene* scene) {
    // The interval goes in first, so with a delay of 2 the callback sits at second 2 of the
    // sequence. No target is set here, so keep the returned pointer to cancel the call.
    auto sequence = Run(std::make_shared<engine::Sequence>(), scene);
    return sequence->AppendInterval(delay)->AppendCallback(std::move(callback));
}

float Tweens::EasedValue(float from, float to, float fraction, Ease ease) {
    // With a linear ease, from 10 to 20 at fraction 0.5 gives 15.
    return tweening::Lerp(from, to, EvaluateEase(ease, fraction));
}

int Tweens::Kill(const void* target, bool complete, Scene* scene) {
    // Only one scene is searched. Tweens of a transform or image run in that object's own scene,
    // so pass it when it may not be the active one.
    if (scene == nullptr) scene = Scene::Active();
    // KillTweensOf compares addresses, so a null target would match tweens that have none; it
    // kills nothing instead.
    if (scene == nullptr || target == nullptr) return 0;
    return scene->Tweens().KillTweensOf(target, complete);
}

}  // namespace engine
