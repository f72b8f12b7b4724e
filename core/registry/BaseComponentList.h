#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/registry/ComponentData.h"
#include "core/registry/TypeId.h"

namespace magicshop {

// Slots of registered types plus, per type, where its slot is. Slots are only ever appended:
// nothing removes or moves one, so an index once handed out stays valid for the registry's life.
template <typename Slot>
class BaseComponentList {
public:
    explicit BaseComponentList(size_t capacity) {
        slots_.reserve(capacity);
        componentsList_.reserve(capacity);
    }

    // The slot of a type; null when the type has no entry.
    const Slot* Get(const TypeId& type) const {
        auto it = componentsList_.find(type);
        return it == componentsList_.end() ? nullptr : &slots_[static_cast<size_t>(it->second.Index)];
    }
    const ComponentData* Data(const TypeId& type) const {
        auto it = componentsList_.find(type);
        return it == componentsList_.end() ? nullptr : &it->second;
    }
    size_t SlotCount() const { return slots_.size(); }

    static constexpr const char* kValueIsNull = "Value is null.";

protected:
    // Appends a slot for a type seen for the first time; returns its index.
    int AddNew(const TypeId& type, Slot slot, ComponentType kind) {
        int index = static_cast<int>(slots_.size());
        slots_.push_back(std::move(slot));
        componentsList_.emplace(type, ComponentData{index, true, kind});
        return index;
    }

    std::vector<Slot> slots_;
    std::unordered_map<TypeId, ComponentData, TypeIdHash> componentsList_;
};

}  // namespace magicshop
