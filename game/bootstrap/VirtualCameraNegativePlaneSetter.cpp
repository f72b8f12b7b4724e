/*
 * Copies one configured number into a camera's lens in Start; a later change of the setting is not
 * passed on from here.
 */
#include "game/bootstrap/VirtualCameraNegativePlaneSetter.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void VirtualCameraNegativePlaneSetter::Start() {
    engine::VirtualCamera* target = camera.Get();
    // Without a camera the component only warns, and no lens is changed.
    if (!target) {
        engine::Log::Warning("VirtualCameraNegativePlaneSetter has no camera");
        return;
    }
    target->Lens().nearClipPlane = value;
}

void VirtualCameraNegativePlaneSetter::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "camera", camera);
    engine::Visit(visitor, "value", value);
}

}  // namespace magicshop
