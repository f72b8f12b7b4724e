/*
 * Keeps one shared member list per collection type. Both adding and looking up drop dead members
 * first, so no separate cleanup pass is needed.
 */
#include "core/registry/ComponentList.h"

#include <algorithm>

namespace magicshop {

int ComponentList::Add(const TypeId& type, const ObjectSlot& value, ComponentType kind) {
    auto it = componentsList_.find(type);
    // Only this first call's kind is kept; later calls for the type are tested by it, whatever
    // kind they pass.
    if (it == componentsList_.end()) return AddNew(type, std::make_shared<Members>(1, value), kind);
    std::shared_ptr<Members> members;
    if (TryGet(type, members)) {
        members->push_back(value);
    } else {
        // The entry lost its list: give it a new one in the same slot.
        ComponentData& data = it->second;
        slots_[static_cast<size_t>(data.Index)] = std::make_shared<Members>(1, value);
        data.IsExist = true;
    }
    return it->second.Index;
}

bool ComponentList::TryGet(const TypeId& type, std::shared_ptr<Members>& value) {
    value = nullptr;
    auto it = componentsList_.find(type);
    if (it == componentsList_.end() || !it->second.IsExist) return false;
    const std::shared_ptr<Members>& members = slots_[static_cast<size_t>(it->second.Index)];
    if (!members) return false;
    ComponentType kind = it->second.componentType;
    // Erases in place, so holders of the same list see members vanish, and iterators into it
    // become invalid.
    std::erase_if(*members, [kind](const ObjectSlot& member) { return !member.IsLive(kind); });
    value = members;
    return true;
}

}  // namespace magicshop
