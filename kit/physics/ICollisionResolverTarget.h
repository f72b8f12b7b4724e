#pragma once

namespace engine {
class Transform;
}

namespace magicshop {

// Something a CollisionResolver may push: a component on the object of the collider that enters
// the resolver's volume names the transform to move.
class ICollisionResolverTarget {
public:
    virtual ~ICollisionResolverTarget() = default;
    virtual engine::Transform* Transform() = 0;
};

}  // namespace magicshop
