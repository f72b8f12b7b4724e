#pragma once
#include "core/registry/ComponentType.h"

namespace magicshop {

// Where a registered type lives in its list, and how its objects are tested for liveness.
struct ComponentData {
    int Index = -1;        // the type's slot; fixed once made
    bool IsExist = false;  // the slot holds a registration (cleared when a dead object is pruned)
    ComponentType componentType = ComponentType::ObjectType;  // decided by the first registration
};

}  // namespace magicshop
