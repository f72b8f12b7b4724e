#pragma once
#include <memory>
#include <type_traits>

#include "core/registry/ComponentType.h"
#include "engine/scene/Object.h"

namespace magicshop {

// One registered object, whatever its type. The registry keys every object by the exact type it
// was registered under, so the pointer is stored as that type and read back only as that type.
//
// Engine objects are held without ownership (the scene owns them) and tracked through their
// life, so a destroyed object is seen as dead and its freed memory is never touched. Plain objects
// registered as shared pointers are kept alive by the registry, like any other reference to them;
// a plain raw pointer is held as is and stays valid only as long as its owner keeps it.
class ObjectSlot {
public:
    ObjectSlot() = default;

    template <typename T>
    static ObjectSlot From(T* value) {
        ObjectSlot slot;
        if (value == nullptr) return slot;
        slot.pointer_ = const_cast<void*>(static_cast<const void*>(value));
        if (const engine::Object* object = AsEngineObject(value)) {
            slot.engineObject_ = object;
            slot.life_ = object->weak_from_this();
            // An engine object that is not owned through a shared pointer cannot be tracked;
            // like a checked handle, the slot refuses it.
            if (slot.life_.expired()) return ObjectSlot();
        }
        return slot;
    }
    template <typename T>
    static ObjectSlot From(const std::shared_ptr<T>& value) {
        ObjectSlot slot = From(value.get());
        if (!slot.IsNull() && !slot.IsEngineObject()) {
            slot.owner_ = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(value));
        }
        return slot;
    }

    bool IsNull() const { return pointer_ == nullptr; }
    bool IsEngineObject() const { return engineObject_ != nullptr; }
    // The liveness kind this object stands for on its first registration.
    ComponentType Kind() const {
        return IsEngineObject() ? ComponentType::EngineType : ComponentType::ObjectType;
    }

    // The liveness test of an entry of kind `kind`: engine objects must not be destroyed; plain
    // references must be set. (An engine object whose memory is gone counts as unset either way.)
    bool IsLive(ComponentType kind) const {
        if (pointer_ == nullptr) return false;
        if (engineObject_ == nullptr) return true;
        if (life_.expired()) return false;
        return kind == ComponentType::ObjectType || !engineObject_->IsDestroyed();
    }
    // Live by its own nature: engine objects not destroyed, plain objects set.
    bool IsAlive() const { return IsLive(Kind()); }

    // The object as the type it was registered under; null when unset or dead.
    template <typename T>
    T* Get() const {
        return IsAlive() ? static_cast<T*>(pointer_) : nullptr;
    }
    // A shared pointer to the object: it owns plain objects with the registry; for engine objects
    // it keeps the memory (not the life) of the object while it is held. Null when dead.
    template <typename T>
    std::shared_ptr<T> Share() const {
        if (!IsAlive()) return nullptr;
        if (engineObject_ != nullptr) {
            std::shared_ptr<const engine::Object> life = life_.lock();
            if (!life) return nullptr;
            return std::shared_ptr<T>(std::const_pointer_cast<engine::Object>(life),
                                      static_cast<T*>(pointer_));
        }
        return std::shared_ptr<T>(owner_, static_cast<T*>(pointer_));
    }

    void Clear() { *this = ObjectSlot(); }

    // Same object (the identity of the registered pointer).
    bool operator==(const ObjectSlot& other) const { return pointer_ == other.pointer_; }

private:
    template <typename T>
    static const engine::Object* AsEngineObject(const T* value) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return static_cast<const engine::Object*>(value);
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const engine::Object*>(value);
        } else {
            return nullptr;
        }
    }

    void* pointer_ = nullptr;
    std::shared_ptr<void> owner_;
    const engine::Object* engineObject_ = nullptr;
    std::weak_ptr<const engine::Object> life_;
};

}  // namespace magicshop
