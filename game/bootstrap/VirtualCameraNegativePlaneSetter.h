#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// Gives a virtual camera's lens its near clipping distance when the scene starts (a negative
// one keeps what lies just behind an orthographic camera in view).
class VirtualCameraNegativePlaneSetter : public engine::Component {
public:
    VirtualCameraNegativePlaneSetter() { RequestFrameCalls(0); }

    // Editor settings.
    engine::Ref<engine::VirtualCamera> camera;
    float value = 0;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};

}  // namespace magicshop
