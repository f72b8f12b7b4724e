#pragma once
#include <type_traits>
#include <typeinfo>

#include "engine/scene/GameObject.h"

namespace engine {

// The component of type T on an object, found by exact type when T is final (a type-id compare
// is several times cheaper than a dynamic cast, and the interface walk looks up a handful of
// parts on every element every frame). Null when there is none or it was destroyed.
template <typename T>
T* FindUiPart(const GameObject& object) {
    if constexpr (std::is_final_v<T>) {
        for (const auto& c : object.Components())
            if (typeid(*c) == typeid(T) && !c->IsDestroyed()) return static_cast<T*>(c.get());
        return nullptr;
    } else {
        return object.GetComponent<T>();
    }
}

}  // namespace engine
