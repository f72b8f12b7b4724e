#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// A checked handle to an engine object. It tells three states apart:
//  - empty: it was never set (or was reset);
//  - live: it names an object the engine has not destroyed;
//  - dead: it names an object that has been destroyed while the handle was kept.
// A handle never keeps its object alive.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    void Reset(T* object = nullptr) {
        ptr_ = object;
        life_ = object ? static_cast<const Object*>(object)->weak_from_this() : std::weak_ptr<const Object>();
        if (object && life_.expired()) {
            // Not owned through a shared pointer (should not happen for engine objects): the
            // handle cannot track its life, so it refuses to point at it.
            ptr_ = nullptr;
        }
    }

    bool IsEmpty() const { return ptr_ == nullptr; }
    bool IsAlive() const { return ptr_ != nullptr && !life_.expired() && !ptr_->IsDestroyed(); }
    bool IsDead() const { return ptr_ != nullptr && !IsAlive(); }
    explicit operator bool() const { return IsAlive(); }

    // The object while it is live; nullptr when empty or dead.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    // The object while its memory exists (also between its destruction and the end of the frame).
    T* Peek() const { return ptr_ != nullptr && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return Peek(); }
    T& operator*() const { return *Peek(); }

    // Handles compare by the object they were set to, live or dead.
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(static_cast<const Object*>(ptr_)) ==
               static_cast<const void*>(static_cast<const Object*>(o.ptr_));
    }
    bool operator==(const T* o) const { return ptr_ == o; }
    bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }

private:
    template <typename U>
    friend class Ref;
    std::weak_ptr<const Object> life_;
    T* ptr_ = nullptr;
};

// Engine-object null test: true when empty or dead.
template <typename T>
bool IsMissing(const Ref<T>& ref) {
    return !ref.IsAlive();
}

}  // namespace engine
