/*
 * Each LateUpdate lets the active virtual cameras move their own objects, picks the live one and
 * places the output camera at its pose or part way to it. A change of the live camera can set up a
 * blend, which later calls advance by their deltaTime until it ends. The list of candidates is
 * filled by Register and by one scan of the scene on the first update, and holds references that
 * may go dead between updates.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"

namespace engine {

CameraBrain::CameraBrain(Camera* output) : output_(output), explicitOutput_(output != nullptr) {}

CameraBrain::~CameraBrain() = default;

void CameraBrain::SetOutputCamera(Camera* camera) {
    output_.Reset(camera);
    explicitOutput_ = camera != nullptr;
}

// An explicit camera that was destroyed gives null here; the brain does not fall back to the main
// camera.
Camera* CameraBrain::OutputCamera() const {
    return explicitOutput_ ? output_.Get() : Camera::Main();
}

float CameraBrain::EaseInOut(float t) {
    t = Mathf::Clamp01(t);
    // A quarter of the time covers about 0.16 of the way: 0.0625 * 2.5.
    return t * t * (3 - 2 * t);
}

float CameraBrain::BlendFraction() const {
    if (!blending_ || blendTime_ <= 0) return 1;
    return Mathf::Clamp01(blendElapsed_ / blendTime_);
}

void CameraBrain::Register(VirtualCamera& camera) {
    // The first update's scan can meet cameras that already registered in OnEnable.
    for (const Ref<VirtualCamera>& c : cameras_)
        if (c == &camera) return;
    cameras_.emplace_back(&camera);
}

void CameraBrain::Unregister(VirtualCamera& camera) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&camera](const Ref<VirtualCamera>& c) { return c == &camera; }),
                   cameras_.end());
}

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras_) {
        VirtualCamera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraBrain::Apply(Camera& camera, const CameraPose& pose) {
    camera.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    camera.SetLens(pose.lens);
}

void CameraBrain::LateUpdate(Scene& scene, float deltaTime) {
    if (!scanned_) {
        // Virtual cameras enabled before the brain was added did not find it.
        for (VirtualCamera* c : scene.FindObjectsOfType<VirtualCamera>())
            if (c->IsActiveAndEnabled()) Register(*c);
        scanned_ = true;
    }
    cameras_.erase(
        std::remove_if(cameras_.begin(), cameras_.end(), [](const Ref<VirtualCamera>& c) { return !c; }),
        cameras_.end());
    for (const Ref<VirtualCamera>& c : cameras_)
        if (c->IsActiveAndEnabled()) c->UpdatePose();

    Camera* camera = explicitOutput_ ? output_.Get() : Camera::MainOf(scene);
    VirtualCamera* next = ChooseLive();
    // A destroyed live camera reads null, just like having no next one, so IsDead() is needed to
    // get in here and empty live_. A camera activated later then cuts instead of blending.
    if (next != live_.Get() || (next == nullptr && live_.IsDead())) {
        VirtualCamera* previous = live_.Get();
        bool hadCamera = !live_.IsEmpty();
        if (next && hadCamera && blendTime_ > 0 && camera) {
            if (previous && !blending_) {
                blendFromCamera_.Reset(previous);
                blendFromPose_ = previous->ComputePose();
            } else {
                // Mid-blend, or the previous virtual camera is gone: start from where the camera is.
                blendFromCamera_.Reset();
                blendFromPose_ = {camera->GetTransform().Position(), camera->GetTransform().Rotation(),
                                  camera->Lens()};
            }
            blending_ = true;
            // This frame's deltaTime is not counted, so the first blended pose equals the starting
            // one.
            blendElapsed_ = 0;
        } else {
            blending_ = false;
        }
        live_.Reset(next);
    } else if (blending_) {
        blendElapsed_ += deltaTime;
    }
    if (!next) {
        blending_ = false;
        return;
    }
    if (!camera) return;

    CameraPose target = next->ComputePose();
    // A little slack, so that a blend of n frames ends on the n-th frame despite float sums.
    if (blending_ && blendElapsed_ >= blendTime_ - 1e-5f) blending_ = false;
    if (!blending_) {
        Apply(*camera, target);
        return;
    }
    // The camera blended from keeps moving with its targets; should it be destroyed, the blend
    // goes on from its last placement.
    if (blendFromCamera_) blendFromPose_ = blendFromCamera_->ComputePose();
    // blendTime_ is above zero here: had it been set to zero during the blend, the test above
    // would have ended it.
    Apply(*camera, CameraPose::Lerp(blendFromPose_, target, EaseInOut(blendElapsed_ / blendTime_)));
}

}  // namespace engine
