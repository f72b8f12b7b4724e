#pragma once

namespace engine {

// Registers the render area's components ("PrimitiveRenderer", "ProceduralWalk") for scene and
// template files. More than one call is harmless.
void RegisterRenderComponents();

}  // namespace engine
