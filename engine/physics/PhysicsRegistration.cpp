/*
 * Enters the concrete physics components in the component registry; Collider is abstract and gets
 * no entry.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Files name components by these strings, so keep them when renaming a class.
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
}

}  // namespace engine
