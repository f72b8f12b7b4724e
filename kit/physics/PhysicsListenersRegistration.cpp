/*
 * Binds four component classes to the names by which scene and template files refer to them, all
 * in one shared registry. A name must keep matching the text in those files, even if its class is
 * renamed.
 */
#include "kit/physics/PhysicsListenersRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "kit/physics/ApplicationSettings.h"
#include "kit/physics/CollisionListener.h"
#include "kit/physics/CollisionResolver.h"
#include "kit/physics/TriggerListener.h"

namespace magicshop {

void RegisterPhysicsListenerComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<TriggerListener>("TriggerListener");
    registry.Register<CollisionListener>("CollisionListener");
    registry.Register<CollisionResolver>("CollisionResolver");
    registry.Register<ApplicationSettings>("ApplicationSettings");
}

}  // namespace magicshop
