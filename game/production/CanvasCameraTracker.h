#pragma once
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// A world-space label that tilts toward the main camera about its own local x axis only, after
// every frame's updates, so that it stays readable without turning sideways.
class CanvasCameraTracker : public engine::Component {
public:
    static constexpr std::string_view NoMainCameraMessage =
        "{0}: there is no main camera to face; the label keeps its rotation.";

    CanvasCameraTracker() { RequestFrameCalls(kLateUpdate); }

    const engine::Ref<engine::Transform>& CameraTransform() const { return cameraTransform; }

protected:
    // Takes the main camera's transform as the one to face.
    void Start() override;
    // Looks at the camera, then keeps only the x and w parts of the local rotation.
    void LateUpdate() override;
    // The quaternion with its y and z components set to 0 (not normalised; the transform does).
    static engine::Quaternion GetXAxisOnlyRotation(engine::Quaternion rotation);

    engine::Ref<engine::Transform> cameraTransform;
};

}  // namespace magicshop
