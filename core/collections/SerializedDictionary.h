#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/collections/DictionaryEntries.h"
#include "core/collections/KeyText.h"
#include "core/collections/OrderedMap.h"
#include "core/collections/SerializedDictionaryValue.h"
#include "engine/base/Log.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A dictionary that is written and read as a list of key/value entries ("values"). Iterates in
// the order keys were added. The entry list is rebuilt from the pairs before every write and
// turned back into pairs after every read; in between it is not kept up to date.
template <typename TKey, typename TValue, typename Hash = std::hash<TKey>,
          typename KeyEqual = std::equal_to<TKey>>
class SerializedDictionary : public engine::SerializationCallbacks {
public:
    using Map = OrderedMap<TKey, TValue, Hash, KeyEqual>;
    using Entry = SerializedDictionaryValue<TKey, TValue>;
    using const_iterator = typename Map::const_iterator;

    // The saved member: the entries, as last baked or read.
    std::vector<Entry> values;

    SerializedDictionary() = default;
    explicit SerializedDictionary(const Map& dictionary) : dictionary_(dictionary) { BakeValues(); }
    SerializedDictionary(const Map& dictionary, const Hash& hash, const KeyEqual& equal)
        : dictionary_(hash, equal) {
        for (const auto& [key, value] : dictionary) dictionary_.Add(key, value);
        BakeValues();
    }
    explicit SerializedDictionary(size_t capacity) : dictionary_(capacity) { BakeValues(); }
    SerializedDictionary(size_t capacity, const Hash& hash, const KeyEqual& equal)
        : dictionary_(capacity, hash, equal) {
        BakeValues();
    }
    SerializedDictionary(const Hash& hash, const KeyEqual& equal) : dictionary_(hash, equal) { BakeValues(); }

    // ---- Dictionary operations ----
    size_t Count() const { return dictionary_.size(); }
    const_iterator begin() const { return dictionary_.begin(); }
    const_iterator end() const { return dictionary_.end(); }
    const Map& Dictionary() const { return dictionary_; }

    bool ContainsKey(const TKey& key) const { return dictionary_.Contains(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = dictionary_.Find(key);
        if (found == nullptr) return false;
        value = *found;
        return true;
    }
    TValue* Find(const TKey& key) { return dictionary_.Find(key); }
    const TValue* Find(const TKey& key) const { return dictionary_.Find(key); }

    // Adding a key that is already present is refused with an error.
    bool Add(const TKey& key, TValue value) {
        if (dictionary_.Add(key, std::move(value))) return true;
        engine::Log::Error(engine::FormatMessage(kDuplicateKey, {KeyText(key)}));
        return false;
    }
    // The indexer's read: the value of a present key; an absent key is an error and reads as the
    // default value.
    const TValue& Get(const TKey& key) const {
        if (const TValue* found = dictionary_.Find(key)) return *found;
        engine::Log::Error(engine::FormatMessage(kMissingKey, {KeyText(key)}));
        static const TValue none{};
        return none;
    }
    // The indexer's write: inserts or overwrites.
    void Set(const TKey& key, TValue value) { dictionary_.Set(key, std::move(value)); }
    // The value of `key`, inserted with its default when missing (for in-place changes).
    TValue& operator[](const TKey& key) { return dictionary_[key]; }
    bool Remove(const TKey& key) { return dictionary_.Remove(key); }
    void Clear() { dictionary_.clear(); }

    // ---- The entry list ----
    bool IsDeserializeNow() const { return isDeserializeNow_; }

    // Rebuilds the entry list from the pairs, in iteration order.
    void BakeValues() {
        DictionaryEntries::Bake(dictionary_, values);
    }

    void OnBeforeSerialize() override {
        if (!isDeserializeNow_) BakeValues();
    }
    // A key read twice keeps its first value; the second value goes under the key type's default
    // key. The entry list is left as read.
    void OnAfterDeserialize() override {
        isDeserializeNow_ = true;
        dictionary_.clear();
        DictionaryEntries::Rebuild(values, dictionary_);
        isDeserializeNow_ = false;
    }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "values", values); }

    static constexpr const char* kDuplicateKey = DictionaryEntries::kDuplicateKey;
    static constexpr const char* kMissingKey = DictionaryEntries::kMissingKey;

private:
    Map dictionary_;
    bool isDeserializeNow_ = false;
};

}  // namespace magicshop
