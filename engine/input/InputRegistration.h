#pragma once

namespace engine {

// Registers the input area's component types ("Joystick") under their class names. Safe to call
// more than once.
void RegisterInputComponents();

}  // namespace engine
