#pragma once

namespace magicshop {

// Marks the player for deferred-collision volumes: a volume stays passable while a body whose
// object carries this marker is inside it, and turns solid once that body has left.
class IDeferredCollisionTarget {
public:
    virtual ~IDeferredCollisionTarget() = default;
};

}  // namespace magicshop
