/*
 * Turns a key into text through one branch chosen at compile time from the key's type, so a type
 * needs only the operations of the branch it lands in.
 */
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Object.h"

namespace magicshop {

// A dictionary key as text, for the dictionaries' error messages.
template <typename K>
std::string KeyText(const K& key) {
    // Tested before the arithmetic branch because bool is arithmetic too, and std::to_string(true)
    // would give "1".
    if constexpr (std::is_same_v<K, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        // Gives the number, not the enumerator's name: a value of 3 reads "3".
        return std::to_string(static_cast<long long>(key));
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (requires {
                             { key.ToString() } -> std::convertible_to<std::string_view>;
                         }) {
        return std::string(std::string_view(key.ToString()));
    } else {
        return engine::TypeNameOf<K>();
    }
}

}  // namespace magicshop
