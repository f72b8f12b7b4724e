/*
 * Works out where a virtual camera wants to be: first the position from the follow target, then
 * the rotation from that position to the look-at target, and last the confiner's correction.
 * ComputePose moves nothing, so the brain can call it again within a frame; UpdatePose also moves
 * the object. Enabling and disabling tell the scene's brain, if it has one.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraConfiner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
// Starts at 1, so a stamp of 0 means a camera that was never enabled.
std::uint64_t g_nextActivationStamp = 1;
}  // namespace

VirtualCamera::VirtualCamera() {
    RequestFrameCalls(0);
}

CameraPose VirtualCamera::ComputePose() const {
    const Transform& own = GetTransform();
    CameraPose pose{own.Position(), own.Rotation(), lens_};
    if (const Transform* target = follow_.Get()) pose.position = target->Position() + followOffset_;
    if (const Transform* target = lookAt_.Get()) {
        Vector3 toTarget = target->Position() - pose.position;
        // Standing on the target there is nothing to turn to: keep the rotation.
        if (toTarget.SqrMagnitude() > 1e-10f) pose.rotation = Quaternion::LookRotation(toTarget);
    }
    if (const CameraConfiner* confiner = GetGameObject().GetComponent<CameraConfiner>()) {
        std::optional<Vector3> keep;
        if (const Transform* target = follow_.Get()) keep = target->Position();
        // What lies below the safe area (a banner) does not count as shown.
        const float height = static_cast<float>(Screen::Height());
        // With a safe area starting 108 pixels up on a screen 1080 pixels high, the bottom 0.1
        // counts as covered.
        pose = confiner->Confine(pose, static_cast<float>(Screen::Width()) / height, keep,
                                 Screen::SafeArea().y / height);
    }
    return pose;
}

CameraPose VirtualCamera::UpdatePose() {
    CameraPose pose = ComputePose();
    // Without a follow target the next ComputePose starts from this position, so a confiner's
    // shift stays in the object.
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}

void VirtualCamera::OnEnable() {
    activationStamp_ = g_nextActivationStamp++;
    // Without a brain nothing is lost: its first update scans the scene for cameras enabled
    // earlier.
    if (CameraBrain* brain = GetScene().GetSystem<CameraBrain>()) brain->Register(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraBrain* brain = GetScene().GetSystem<CameraBrain>()) brain->Unregister(*this);
}

void VirtualCamera::Fields(FieldVisitor& visitor) {
    Visit(visitor, "follow", follow_);
    Visit(visitor, "lookAt", lookAt_);
    Visit(visitor, "followOffset", followOffset_);
    Visit(visitor, "priority", priority_);
    Visit(visitor, "fieldOfView", lens_.fieldOfView);
    Visit(visitor, "orthographicSize", lens_.orthographicSize);
    Visit(visitor, "nearClipPlane", lens_.nearClipPlane);
    Visit(visitor, "farClipPlane", lens_.farClipPlane);
}

}  // namespace engine
