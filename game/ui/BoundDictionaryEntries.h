#pragma once
#include "core/collections/SerializedDictionary.h"

namespace magicshop {

// A dictionary read from a scene or template file is rebuilt from its entry list as soon as the
// list is read, but the object references inside the entries are bound only once the whole file
// is read: the pairs then hold empty references while the entry list holds the bound ones.
// Components with such dictionaries call this when created (after binding) to take the bound
// entries. A dictionary filled in code has no entry list (or one baked from its pairs) and is
// left as it is.
template <typename TKey, typename TValue, typename Hash, typename KeyEqual>
void TakeBoundEntries(SerializedDictionary<TKey, TValue, Hash, KeyEqual>& dictionary) {
    if (dictionary.values.empty() || dictionary.values.size() != dictionary.Count()) return;
    dictionary.OnAfterDeserialize();
}

}  // namespace magicshop
