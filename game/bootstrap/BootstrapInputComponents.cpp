/*
 * Fills the shared component registry with the types that relay the stick and steer the cameras.
 * The hub that the relay calls is registered separately, by RegisterBootstrapComponents.
 */
#include "game/bootstrap/BootstrapInputComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/bootstrap/CameraController.h"
#include "game/bootstrap/JoystickListener.h"
#include "game/bootstrap/VirtualCameraNegativePlaneSetter.h"

namespace magicshop {

void RegisterBootstrapInputComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<JoystickListener>("JoystickListener");
    registry.Register<CameraController>("CameraController");
    registry.Register<VirtualCameraNegativePlaneSetter>("VirtualCameraNegativePlaneSetter");
}

}  // namespace magicshop
