#include "game/tutorials/NavigateArrow.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/MathFields.h"
#include "game/player/Player.h"

namespace magicshop {
namespace {

// Strictly inside the view and in front of the camera: the edge of the view counts as outside.
bool InView(engine::Vector3 viewport) {
    return viewport.z > 0 && viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}

// The angle on the floor plane from the camera's heading to the direction of the target, signed
// so that a target to the camera's right gives a negative angle (the indicator turns clockwise).
float IndicatorAngle(engine::Vector3 toTarget, engine::Vector3 cameraForward) {
    engine::Vector3 d = engine::Vector3{toTarget.x, 0, toTarget.z}.Normalized();
    engine::Vector3 f{cameraForward.x, 0, cameraForward.z};
    float angle = engine::Vector3::Angle(d, f);
    float up = d.z * f.x - d.x * f.z;
    return up < 0 ? -angle : angle;
}

}  // namespace

void NavigateArrow::Awake() {
    MC::Instance()->Add<NavigateArrow>(this, SetMode::Force);
}

void NavigateArrow::Setup() {
    Player* player = nullptr;
    if (MC::Instance()->GetSingleComponent(this, player)) playerTransform.Reset(player->transform());
    engine::Camera* camera = engine::Camera::Main();
    cameraMain.Reset(camera);
    if (camera)
        cameraTransform.Reset(camera->transform());
    else
        engine::Log::Warning(std::string(kNoMainCamera));
    SetIndicatorShown(false);
}

void NavigateArrow::StartIndication(engine::Transform* target, engine::Vector3 offset) {
    if (!target || target->IsDestroyed()) {
        engine::Log::Warning(std::string(kNoTarget));
        return;
    }
    if (engine::Transform* marker = arrow.Get()) {
        marker->GetGameObject().SetActive(true);
        marker->SetPosition(target->Position() + engine::Vector3{0, yOffset, 0} + offset);
    }
    targetTransform.Reset(target);
    isActive = true;
}

void NavigateArrow::StopIndication() {
    isActive = false;
    SetIndicatorShown(false);
    if (engine::Transform* marker = arrow.Get()) marker->GetGameObject().SetActive(false);
}

void NavigateArrow::Update() {
    if (!isActive) return;
    engine::Transform* target = targetTransform.Get();
    engine::Camera* camera = cameraMain.Get();
    engine::Transform* player = playerTransform.Get();
    engine::Transform* view = cameraTransform.Get();
    // Without a target, a camera or a player there is no direction to show.
    if (!target || !camera || !player || !view) return;

    engine::Vector3 targetPosition = target->Position();
    if (InView(camera->WorldToViewportPoint(targetPosition))) {
        SetIndicatorShown(false);
        return;
    }
    indicatorRotation.z = IndicatorAngle(targetPosition - player->Position(), view->Forward());
    SetIndicatorShown(true);
    if (engine::GameObject* indicator = uiIndicator.Get())
        indicator->GetTransform().SetEulerAngles(indicatorRotation);
}

void NavigateArrow::SetIndicatorShown(bool shown) {
    engine::GameObject* indicator = uiIndicator.Get();
    if (indicator && indicator->ActiveSelf() != shown) indicator->SetActive(shown);
}

void NavigateArrow::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "uiIndicator", uiIndicator);
    engine::Visit(visitor, "arrow", arrow);
    engine::Visit(visitor, "yOffset", yOffset);
    engine::Visit(visitor, "indicatorRotation", indicatorRotation);
}

}  // namespace magicshop
