#pragma once
#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/camera/LensSettings.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

// A camera placement that can drive the real camera. It follows a target (its position is the
// target's position plus a fixed offset in world axes) and looks at a target (it turns to face
// that target's position); without a follow target it stays where its object is, and without a
// look-at target it keeps its object's rotation. Its lens is given to the real camera while it
// is live.
//
// Active means enabled on an active object. Of the active virtual cameras the one with the
// highest priority is live (the most recently activated among equals); the scene's CameraBrain
// moves the main camera to it, blending from the previous one. The virtual camera's own object
// is moved to the placement it computes, every frame while it is active.
class VirtualCamera final : public Component {
public:
    VirtualCamera();

    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_.Reset(target); }
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_.Reset(target); }
    Vector3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    LensSettings& Lens() { return lens_; }
    const LensSettings& Lens() const { return lens_; }

    // The placement for this frame, from the targets where they are live.
    CameraPose ComputePose() const;
    // Computes the placement and moves the own object there.
    CameraPose UpdatePose();

    // Rises every time a virtual camera is activated; ties of priority go to the larger.
    std::uint64_t ActivationStamp() const { return activationStamp_; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_{0, 10, -10};
    int priority_ = 10;
    LensSettings lens_;
    std::uint64_t activationStamp_ = 0;
};

}  // namespace engine
