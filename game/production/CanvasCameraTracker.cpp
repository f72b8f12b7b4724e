/*
 * Caches the main camera's transform at start and re-aims the label at it each frame; without a
 * camera it warns once and leaves the rotation alone.
 */
#include "game/production/CanvasCameraTracker.h"

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

namespace magicshop {

void CanvasCameraTracker::Start() {
    engine::Camera* camera = engine::Camera::MainOf(GetScene());
    if (camera == nullptr) {
        engine::Log::Warning(engine::FormatMessage(NoMainCameraMessage, {GetGameObject().Name()}));
        return;
    }
    cameraTransform.Reset(camera->transform());
}

void CanvasCameraTracker::LateUpdate() {
    engine::Transform* camera = cameraTransform.Get();
    if (camera == nullptr) return;
    engine::Transform& own = GetTransform();
    own.LookAt(camera->Position());
    // LookAt may also turn the label sideways, so this trim has to follow it each frame.
    own.SetLocalRotation(GetXAxisOnlyRotation(own.LocalRotation()));
}

engine::Quaternion CanvasCameraTracker::GetXAxisOnlyRotation(engine::Quaternion rotation) {
    rotation.y = 0;
    rotation.z = 0;
    return rotation;
}

}  // namespace magicshop
