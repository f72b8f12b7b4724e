#include "game/bootstrap/CameraController.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {
namespace {

// A virtual camera is active when it is enabled on an active object. A camera authored on an
// inactive object is woken with it, so that activating it always makes it a candidate.
void SetCameraActive(engine::VirtualCamera& camera, bool active) {
    camera.SetEnabled(active);
    if (active && !camera.GetGameObject().ActiveSelf()) camera.GetGameObject().SetActive(true);
}

}  // namespace

void CameraController::Awake() {
    MC::Instance()->Add<CameraController>(this, SetMode::Force);
}

void CameraController::EnableCamera(CameraType cameraType) {
    engine::VirtualCamera* player = playerCamera.Get();
    engine::VirtualCamera* target = targetCamera.Get();
    if (!player) engine::Log::Warning("CameraController has no player camera");
    if (!target) engine::Log::Warning("CameraController has no target camera");
    if (player) SetCameraActive(*player, cameraType == CameraType::Player);
    if (target) SetCameraActive(*target, cameraType == CameraType::Target);
}

void CameraController::SetTarget(engine::Transform* target) {
    engine::VirtualCamera* camera = targetCamera.Get();
    if (!camera) {
        engine::Log::Warning("CameraController has no target camera");
        return;
    }
    camera->SetFollow(target);
    camera->SetLookAt(target);
}

void CameraController::FocusCamera(engine::Transform* target, float duration, bool isForceTarget) {
    if (isFocusing && !isForceTarget) return;
    if (!target || target->IsDestroyed()) {
        // Nothing to show: the view stays as it is rather than aiming at nothing.
        engine::Log::Warning("CameraController.FocusCamera: the target is missing");
        return;
    }
    SetTarget(target);
    EnableCamera(CameraType::Target);
    if (cameraFocusRoutine.IsRunning()) StopRoutine(cameraFocusRoutine);
    cameraFocusRoutine = StartRoutine(FocusRoutine(duration));
}

engine::Routine CameraController::FocusRoutine(float duration) {
    isFocusing = true;
    co_await engine::WaitForSeconds(duration);
    EnableCamera(CameraType::Player);
    isFocusing = false;
}

void CameraController::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "playerCamera", playerCamera);
    engine::Visit(visitor, "targetCamera", targetCamera);
}

}  // namespace magicshop
