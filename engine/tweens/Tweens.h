#pragma once
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tweens/Ease.h"
#include "engine/tweens/Sequence.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/TweenTypes.h"
#include "engine/tweens/Tweener.h"

namespace engine {

class Image;
class Scene;
class Transform;

// Making tweens. Each function hands its tween to a scene's TweenManager, which starts moving it
// in the scene's next tween update (see TweenManager): tweens of a transform or an image run in
// that object's scene, the others in the scene given, or else in the active scene (Scene::Active).
// Without any scene the tween is returned already killed, with an error in the log.
//
// Tweens of an engine object stop when it is destroyed (killed without completing). They are not
// paused by an inactive object unless linked to it (Tween::SetLink). The ease is kDefaultEase
// unless set, except for jumps (linear). Inside this namespace the functions Color and Sequence
// hide the types of the same name: write engine::Color and engine::Sequence there.
namespace Tweens {

// ---- Values through a getter and a setter ---------------------------------------------------------
std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                            float duration, Scene* scene = nullptr);
// SetAxisConstraint makes it write one component only.
std::shared_ptr<Tweener> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                            Vector3 endValue, float duration, Scene* scene = nullptr);
std::shared_ptr<Tweener> To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                            engine::Color endValue, float duration, Scene* scene = nullptr);
// The shortest way from the start rotation; relative: the end is turned in the start's own axes.
std::shared_ptr<Tweener> To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                            Quaternion endValue, float duration, Scene* scene = nullptr);

// ---- Transforms -----------------------------------------------------------------------------------
// World position, or local position; the X/Y/Z forms change one axis only.
std::shared_ptr<Tweener> Move(Transform& transform, Vector3 endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> MoveX(Transform& transform, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> MoveY(Transform& transform, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> MoveZ(Transform& transform, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> MoveLocal(Transform& transform, Vector3 endValue, float duration,
                                   bool snapping = false);
std::shared_ptr<Tweener> MoveLocalX(Transform& transform, float endValue, float duration,
                                    bool snapping = false);
std::shared_ptr<Tweener> MoveLocalY(Transform& transform, float endValue, float duration,
                                    bool snapping = false);
std::shared_ptr<Tweener> MoveLocalZ(Transform& transform, float endValue, float duration,
                                    bool snapping = false);

// World or local rotation, the shortest way (a turn of more than half a circle goes the other way
// round). Euler angles in degrees.
std::shared_ptr<Tweener> Rotate(Transform& transform, Vector3 endEulerAngles, float duration);
std::shared_ptr<Tweener> Rotate(Transform& transform, Quaternion endValue, float duration);
std::shared_ptr<Tweener> RotateLocal(Transform& transform, Vector3 endEulerAngles, float duration);
std::shared_ptr<Tweener> RotateLocal(Transform& transform, Quaternion endValue, float duration);
// Turns the transform to face a world point, as seen from where it stands when the tween starts.
std::shared_ptr<Tweener> LookAt(Transform& transform, Vector3 worldPoint, float duration,
                                Vector3 up = Vector3::Up());

// Local scale: uniform or per axis.
std::shared_ptr<Tweener> Scale(Transform& transform, float endValue, float duration);
std::shared_ptr<Tweener> Scale(Transform& transform, Vector3 endValue, float duration);

// A jump to the world (or local) point `endValue`: `numJumps` hops (1 or more) of height
// `jumpPower` above the straight line from start to end, over `duration` seconds. x and z move
// evenly (unless given an ease, which then paces the whole jump); each hop rises
// out-quadratically and falls in-quadratically; the end point is met exactly. Snapping rounds the
// positions to whole units.
std::shared_ptr<Tweener> Jump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps,
                              float duration, bool snapping = false);
std::shared_ptr<Tweener> JumpLocal(Transform& transform, Vector3 endValue, float jumpPower, int numJumps,
                                   float duration, bool snapping = false);

// ---- Images ---------------------------------------------------------------------------------------
// The image's alpha, or its whole colour.
std::shared_ptr<Tweener> Fade(Image& image, float endAlpha, float duration);
std::shared_ptr<Tweener> Color(Image& image, engine::Color endValue, float duration);

// ---- Sequences and helpers -----------------------------------------------------------------------
std::shared_ptr<engine::Sequence> Sequence(Scene* scene = nullptr);
// Runs `callback` once, `delay` seconds from now (game time unless set to unscaled).
std::shared_ptr<engine::Sequence> DelayedCall(float delay, std::function<void()> callback,
                                              Scene* scene = nullptr);

// `from` + (`to` − `from`) × the eased `fraction`.
float EasedValue(float from, float to, float fraction, Ease ease);

// Kills the tweens on their own whose Target() is `target` (a transform or image for theirs), in the
// given or the active scene; returns how many.
int Kill(const void* target, bool complete = false, Scene* scene = nullptr);

}  // namespace Tweens
}  // namespace engine
