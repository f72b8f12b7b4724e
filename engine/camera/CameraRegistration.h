#pragma once

namespace engine {

// Registers the camera area's component types ("Camera", "VirtualCamera") under their class
// names. Safe to call more than once.
void RegisterCameraComponents();

}  // namespace engine
