#pragma once
#include <memory>

#include "engine/scene/Object.h"

namespace magicshop {

// A handle to an object known only by one of its interfaces (a sender, a receiver, a zone). When
// the object is an engine object the handle follows its life like engine::Ref, so a destroyed zone
// reads as missing instead of dangling; a plain object is taken as it is (its owner keeps it alive
// while it is referenced).
template <typename T>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        engineObject_ = object ? dynamic_cast<const engine::Object*>(object) : nullptr;
        life_ = engineObject_ ? engineObject_->weak_from_this() : std::weak_ptr<const engine::Object>();
    }

    bool IsEmpty() const { return ptr_ == nullptr; }
    bool IsAlive() const {
        if (ptr_ == nullptr) return false;
        if (engineObject_ == nullptr) return true;
        return !life_.expired() && !engineObject_->IsDestroyed();
    }
    // The object while it lives; nullptr when empty or destroyed.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    // The pointer it was set to, live or dead (for comparisons and for naming it to its owner).
    T* Raw() const { return ptr_; }
    // Compares by the object it was set to, live or dead.
    bool Is(const T* object) const { return ptr_ != nullptr && ptr_ == object; }

private:
    T* ptr_ = nullptr;
    const engine::Object* engineObject_ = nullptr;
    std::weak_ptr<const engine::Object> life_;
};

}  // namespace magicshop
