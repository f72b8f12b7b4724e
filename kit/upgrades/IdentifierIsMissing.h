#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Ref.h"

namespace magicshop {

// Whether an identifier stands for no identifier: a null pointer, an empty handle, shared pointer
// or optional, or an empty text (C++ texts cannot be null, so the empty text takes that role).
// Numbers, enums and other values are always present.
template <typename T>
bool IdentifierIsMissing(const T& identifier) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return identifier == nullptr;
    } else if constexpr (requires { identifier.IsEmpty(); }) {
        return identifier.IsEmpty();
    } else if constexpr (requires { identifier.has_value(); }) {
        return !identifier.has_value();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string_view(identifier).empty();
    } else if constexpr (requires { identifier == nullptr; }) {
        return identifier == nullptr;
    } else {
        return false;
    }
}

}  // namespace magicshop
