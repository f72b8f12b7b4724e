#pragma once

namespace magicshop {

// Registers the kit's physics listeners and app settings (TriggerListener, CollisionListener,
// CollisionResolver, ApplicationSettings) under their class names for scene and template files.
// More than one call is harmless.
void RegisterPhysicsListenerComponents();

}  // namespace magicshop
