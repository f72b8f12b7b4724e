#pragma once

namespace magicshop {

// How the registry tells whether a registered object is still there: an engine object is live
// while the engine has not destroyed it, a plain object while the reference is set.
enum class ComponentType { EngineType = 0, ObjectType = 1 };

}  // namespace magicshop
