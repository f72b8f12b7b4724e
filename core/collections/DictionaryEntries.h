#pragma once
#include <vector>

#include "core/collections/SerializedDictionaryValue.h"

namespace magicshop {

// What the saved dictionaries share: their messages and the conversion between the pairs and
// the key/value entry list that is written and read.
namespace DictionaryEntries {

inline constexpr const char* kDuplicateKey = "An item with the same key has already been added. Key: {0}";
inline constexpr const char* kMissingKey = "The given key '{0}' was not present in the dictionary.";

// The entry list of `pairs`, in iteration order.
template <typename Map, typename TKey, typename TValue>
void Bake(const Map& pairs, std::vector<SerializedDictionaryValue<TKey, TValue>>& entries) {
    entries.clear();
    entries.reserve(pairs.size());
    for (const auto& [key, value] : pairs) entries.emplace_back(key, value);
}

// Adds the entries to the (empty) `pairs`. A key read twice keeps its first value; the second
// value goes under the key type's default key.
template <typename Map, typename TKey, typename TValue>
void Rebuild(const std::vector<SerializedDictionaryValue<TKey, TValue>>& entries, Map& pairs) {
    for (const auto& entry : entries)
        if (!pairs.Add(entry.key, entry.value)) pairs.Add(TKey{}, entry.value);
}

}  // namespace DictionaryEntries
}  // namespace magicshop
