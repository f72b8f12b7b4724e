#pragma once
#include "core/registry/BaseComponentList.h"
#include "core/registry/ObjectSlot.h"
#include "core/registry/SetMode.h"

namespace magicshop {

// One object per registered single-instance type.
class SingleComponentList : public BaseComponentList<ObjectSlot> {
public:
    explicit SingleComponentList(size_t capacity) : BaseComponentList(capacity) {}

    // Registers `value` under `type`; returns the slot index, or -1 when a live object is already
    // registered and `setMode` is None (with the warning "The object is already registered! {0}").
    int Add(const TypeId& type, const ObjectSlot& value, ComponentType kind, SetMode setMode);

    // The live object of `type`; a dead one is pruned (its entry cleared) and nothing is found.
    bool TryGet(const TypeId& type, const ObjectSlot*& value);
    // True when `type` has no live object; prunes a dead one. Otherwise `value` is the object.
    bool IsNull(const TypeId& type, const ObjectSlot*& value);
};

}  // namespace magicshop
