#pragma once
#include <string_view>

#include "core/registry/ISingleComponent.h"
#include "engine/camera/Camera.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// Points the player at the current tutorial target with two halves: a marker in the world, put
// once above the target, and a screen indicator shown only while the target is out of the
// camera's view, turned towards the side on which the target lies from the player. Registers
// itself (replacing any earlier arrow) when created.
class NavigateArrow : public engine::Component, public ISingleComponent {
public:
    static constexpr std::string_view kNoMainCamera = "NavigateArrow found no main camera";
    static constexpr std::string_view kNoTarget = "NavigateArrow.StartIndication: the target is missing";

    NavigateArrow() { RequestFrameCalls(kUpdate); }

    // Takes the player's transform and the main camera, and hides the screen indicator.
    void Setup();
    // Shows the world marker at the target's position + (0, yOffset, 0) + offset (placed once: it
    // does not follow a target that moves later) and starts following the target on screen.
    void StartIndication(engine::Transform* target, engine::Vector3 offset);
    // Hides both halves.
    void StopIndication();

    bool IsActive() const { return isActive; }
    // The transform pointed at while active; null otherwise.
    engine::Transform* Target() const { return isActive ? targetTransform.Get() : nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::GameObject> uiIndicator;
    engine::Ref<engine::Transform> arrow;
    float yOffset = 0;
    // Degrees; x and y come from the editor, z is computed every frame the indicator is shown.
    engine::Vector3 indicatorRotation{};

protected:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::Camera> cameraMain;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Transform> targetTransform;
    bool isActive = false;

private:
    void SetIndicatorShown(bool shown);
};

}  // namespace magicshop
