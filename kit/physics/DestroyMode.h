#pragma once

namespace magicshop {

// What a CollisionResolver removes when its life time is over.
enum class DestroyMode {
    Component = 0,    // only the resolver component
    SceneObject = 1,  // the whole scene object carrying it
};

}  // namespace magicshop
