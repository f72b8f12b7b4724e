#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/tutorials/TutorialBase.h"

namespace magicshop {

// A tutorial step that points at its targets: the navigation arrow marks the target and the
// camera dwells on it for focusDuration seconds.
class HintableTutorialBase : public TutorialBase {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    HintableTutorialBase() = default;

    // Points the arrow at `target` (marker raised by `offset`) and focuses the camera on it,
    // forced, so that it replaces any focus in progress.
    void SetTarget(engine::Transform* target, engine::Vector3 offset);
    // Stops the arrow.
    void HideHint();

    // Editor setting: how long the camera dwells on a hint target, in seconds.
    float focusDuration = 0;
};

}  // namespace magicshop
