#pragma once
#include <memory>
#include <vector>

#include "core/registry/BaseComponentList.h"
#include "core/registry/ObjectSlot.h"

namespace magicshop {

// A list of objects per registered collection type, in registration order.
class ComponentList : public BaseComponentList<std::shared_ptr<std::vector<ObjectSlot>>> {
public:
    using Members = std::vector<ObjectSlot>;

    explicit ComponentList(size_t capacity) : BaseComponentList(capacity) {}

    // Appends `value` to the type's list (making the list on first use); returns the slot index.
    // The same object registered twice is listed twice.
    int Add(const TypeId& type, const ObjectSlot& value, ComponentType kind);

    // The type's list after removing the members that fail the liveness test of its kind; found
    // also when it is now empty.
    bool TryGet(const TypeId& type, std::shared_ptr<Members>& value);
};

}  // namespace magicshop
