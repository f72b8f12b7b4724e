/*
 * Copies the main camera's rotation onto its own object. Start finds the canvas and the camera and
 * links them; isStartInit then decides whether Rotate runs once there or on every LateUpdate,
 * never both.
 */
#include "game/ui/LocalWorldCanvasRotator.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void LocalWorldCanvasRotator::Start() {
    canvas.Reset(GetGameObject().GetComponent<engine::Canvas>());
    cameraMain.Reset(engine::Camera::MainOf(GetScene()));
    if (cameraMain.IsEmpty()) {
        engine::Log::Warning(engine::FormatMessage(NoCameraMessage, {GetGameObject().Name()}));
        // Leaves the canvas without a world camera. LateUpdate may still call Rotate, which does
        // nothing while the camera reference is empty.
        return;
    }
    if (engine::Canvas* own = canvas.Get()) {
        own->SetWorldCamera(cameraMain.Get());
    } else {
        engine::Log::Warning(engine::FormatMessage(NoCanvasMessage, {GetGameObject().Name()}));
    }
    if (isStartInit) Rotate();
}

void LocalWorldCanvasRotator::LateUpdate() {
    if (!isStartInit) Rotate();
}

void LocalWorldCanvasRotator::Rotate() {
    if (engine::Camera* camera = cameraMain.Get())
        GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void LocalWorldCanvasRotator::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "isStartInit", isStartInit);
}

}  // namespace magicshop
