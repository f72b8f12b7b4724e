/*
 * Enters the camera components in the shared registry. The names are literals of their own, so
 * renaming a class does not change its registered name.
 */
#include "engine/camera/CameraRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraConfiner.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void RegisterCameraComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraConfiner>("CameraConfiner");
}

}  // namespace engine
