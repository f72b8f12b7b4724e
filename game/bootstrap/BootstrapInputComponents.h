#pragma once

namespace magicshop {

// Registers the joystick relay and the camera components of the bootstrap ("JoystickListener",
// "CameraController", "VirtualCameraNegativePlaneSetter") under the names scene files use.
// Safe to call more than once.
void RegisterBootstrapInputComponents();

}  // namespace magicshop
