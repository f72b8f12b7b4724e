#pragma once

namespace engine {

// Registers Rigidbody, BoxCollider and SphereCollider under their class names for scene and
// template files. More than one call is harmless.
void RegisterPhysicsComponents();

}  // namespace engine
