/*
 * Holds one key with its value and visits both under fixed names, key first, so that a vector of
 * these can be saved.
 */
#pragma once
#include <string_view>
#include <utility>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One saved entry of a dictionary: {"key": ..., "value": ...}.
template <typename TKey, typename TValue>
struct SerializedDictionaryValue {
    TKey key{};
    TValue value{};

    // Declaring the constructor below suppresses the implicit default one, which resizing a vector
    // of entries needs.
    SerializedDictionaryValue() = default;
    SerializedDictionaryValue(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}

    void Fields(engine::FieldVisitor& visitor) {
        Visit(visitor, "key", key);
        Visit(visitor, "value", value);
    }
};

}  // namespace magicshop
