#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A saved list of components ("items") that are expected to implement TInterface. Files can
// only name components; the interface is checked when an element is read or written.
template <typename TInterface>
class SerializedInterfacesList : public engine::SerializationCallbacks {
public:
    // The saved member.
    std::vector<engine::Ref<engine::Component>> items;

    size_t Count() const { return items.size(); }

    // The element as TInterface; null when it is empty, dead or does not implement it.
    TInterface* GetAt(size_t index) const {
        if (index >= items.size()) return nullptr;
        return As(items[index]);
    }
    void SetAt(size_t index, engine::Component* component) {
        if (index < items.size()) items[index].Reset(component);
    }
    void Add(engine::Component* component) { items.emplace_back(component); }

    int IndexOf(const TInterface* item) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (As(items[i]) == item) return static_cast<int>(i);
        return -1;
    }
    bool Contains(const TInterface* item) const { return IndexOf(item) >= 0; }
    // Removes the first element equal to `item`.
    bool Remove(const TInterface* item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        items.erase(items.begin() + index);
        return true;
    }

    // A live component that does not implement TInterface is not written: it becomes null.
    void OnBeforeSerialize() override {
        for (auto& item : items)
            if (item.IsAlive() && As(item) == nullptr) item.Reset();
    }
    void OnAfterDeserialize() override {}

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "items", items); }

private:
    static TInterface* As(const engine::Ref<engine::Component>& item) {
        return dynamic_cast<TInterface*>(item.Get());
    }
};

}  // namespace magicshop
