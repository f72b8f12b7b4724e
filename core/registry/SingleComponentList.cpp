/*
 * Keeps one slot per type: the map entry holds the slot's index and a flag telling whether it is
 * filled. Registration and lookup both go through IsNull, which clears a dead object when it meets
 * one, so the next registration refills the same slot under the same index.
 */
#include "core/registry/SingleComponentList.h"

#include "engine/base/Log.h"

namespace magicshop {

int SingleComponentList::Add(const TypeId& type, const ObjectSlot& value, ComponentType kind,
                             SetMode setMode) {
    auto it = componentsList_.find(type);
    if (it == componentsList_.end()) return AddNew(type, value, kind);

    ComponentData& data = it->second;
    ObjectSlot& slot = slots_[static_cast<size_t>(data.Index)];
    const ObjectSlot* current = nullptr;
    if (IsNull(type, current)) {
        // An empty or pruned slot is reused whatever the mode; the entry keeps its kind.
        slot = value;
        data.IsExist = true;
        return data.Index;
    }
    if (setMode == SetMode::Force) {
        slot = value;
        return data.Index;
    }
    engine::Log::Warning(engine::FormatMessage("The object is already registered! {0}", {type.FullName()}));
    return -1;
}

bool SingleComponentList::TryGet(const TypeId& type, const ObjectSlot*& value) {
    return !IsNull(type, value);
}

bool SingleComponentList::IsNull(const TypeId& type, const ObjectSlot*& value) {
    value = nullptr;
    auto it = componentsList_.find(type);
    if (it == componentsList_.end() || !it->second.IsExist) return true;
    ComponentData& data = it->second;
    ObjectSlot& slot = slots_[static_cast<size_t>(data.Index)];
    // Judged by the kind stored in the entry, not the object's own: under ObjectType, a destroyed
    // engine object counts as live until its memory is gone.
    if (!slot.IsLive(data.componentType)) {
        slot.Clear();
        data.IsExist = false;
        return true;
    }
    value = &slot;
    return false;
}

}  // namespace magicshop
