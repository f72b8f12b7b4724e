#pragma once
#include "core/registry/ISingleComponent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// Points the view at something for a few seconds and then back at the player, with two virtual
// cameras: one that follows the player, one aimed at focus targets at run time. Only one of
// them is active at a time; the camera system blends the real camera between them.
class CameraController : public engine::Component, public ISingleComponent {
public:
    enum class CameraType { Player = 0, Target = 1 };

    CameraController() { RequestFrameCalls(0); }

    engine::VirtualCamera* PlayerCamera() const { return playerCamera.Get(); }
    engine::VirtualCamera* TargetCamera() const { return targetCamera.Get(); }

    // Activates the camera of that type and deactivates the other.
    void EnableCamera(CameraType cameraType);
    // Makes the target camera follow and look at `target`.
    void SetTarget(engine::Transform* target);
    // Shows `target` for `duration` seconds of game time, then the player again. While a focus
    // runs, only a forced one replaces it (and restarts the full duration).
    void FocusCamera(engine::Transform* target, float duration, bool isForceTarget);

    // Editor settings.
    engine::Ref<engine::VirtualCamera> playerCamera;
    engine::Ref<engine::VirtualCamera> targetCamera;

    // State.
    engine::RoutineHandle cameraFocusRoutine;
    bool isFocusing = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Routine FocusRoutine(float duration);
};

}  // namespace magicshop
