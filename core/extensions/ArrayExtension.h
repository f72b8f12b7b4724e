#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/scene/Ref.h"

namespace magicshop {

// Helpers on arrays (std::vector, std::array or anything with size() and iteration).
struct ArrayExtension {
    template <typename A>
    requires(!std::is_pointer_v<A>) static bool IsNullOrEmpty(const A& array) { return array.size() == 0; }
    template <typename A>
    static bool IsNullOrEmpty(const A* array) {
        return array == nullptr || array->size() == 0;
    }
    template <typename A>
    static bool IsNullOrEmpty(const std::shared_ptr<A>& array) {
        return array == nullptr || array->size() == 0;
    }

    // Calls `action` with every element that is not null, in index order. Pointer elements are
    // null when they are null; handles to engine objects also when their object is dead.
    template <typename A>
    static void DoWithEveryone(A& array, const std::function<void(typename A::value_type&)>& action) {
        if (!action) return;
        for (auto& element : array)
            if (IsPresent(element)) action(element);
    }

private:
    template <typename E>
    static bool IsPresent(const E& element) {
        if constexpr (std::is_pointer_v<E> || std::is_null_pointer_v<E>) {
            return element != nullptr;
        } else if constexpr (requires { element.IsAlive(); }) {
            return element.IsAlive();
        } else if constexpr (requires { element == nullptr; }) {
            return !(element == nullptr);
        } else {
            return true;
        }
    }
};

}  // namespace magicshop
