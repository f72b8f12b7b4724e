#pragma once

namespace engine {

// Registers the engine foundation's component types under their class names, so that scene and
// template files can name them. The app and tests call it (more than once is harmless) before
// loading files; each engine area with components of its own has a function like it.
void RegisterEngineComponents();

}  // namespace engine
