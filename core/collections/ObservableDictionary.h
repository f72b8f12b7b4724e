#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "core/collections/DictionaryEntries.h"
#include "core/collections/KeyText.h"
#include "core/collections/OrderedMap.h"
#include "core/collections/SerializedDictionaryValue.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A dictionary that announces its changes, and is saved like SerializedDictionary (as the entry
// list "values"). Iterates in the order keys were added. Every change must go through Add,
// Remove, Set and Clear. Additions and deletions are announced unless the dictionary's own
// serialization hooks are running; Set is always announced.
template <typename TKey, typename TValue, typename Hash = std::hash<TKey>,
          typename KeyEqual = std::equal_to<TKey>>
class ObservableDictionary : public engine::SerializationCallbacks {
public:
    using Map = OrderedMap<TKey, TValue, Hash, KeyEqual>;
    using Entry = SerializedDictionaryValue<TKey, TValue>;
    using const_iterator = typename Map::const_iterator;

    engine::Event<TKey> ItemAddedCallback;
    engine::Event<TKey> ItemDeletedCallback;
    engine::Event<TKey> ItemChangedCallback;

    // The saved member: the entries, as last baked or read.
    std::vector<Entry> values;

    ObservableDictionary() = default;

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
    const TValue* Find(const TKey& key) const { return dictionary_.Find(key); }

    // A key that is already present is an error: nothing changes and nothing is raised.
    bool Add(const TKey& key, TValue value) {
        if (!dictionary_.Add(key, std::move(value))) {
            engine::Log::Error(engine::FormatMessage(kDuplicateKey, {KeyText(key)}));
            return false;
        }
        if (canSendEvents_) ItemAddedCallback.Invoke(key);
        return true;
    }
    // The deletion is announced also when the key was absent.
    bool Remove(const TKey& key) {
        bool removed = dictionary_.Remove(key);
        if (canSendEvents_) ItemDeletedCallback.Invoke(key);
        return removed;
    }
    // The indexer's write: inserts or overwrites, then announces the change, every time.
    void Set(const TKey& key, TValue value) {
        dictionary_.Set(key, std::move(value));
        ItemChangedCallback.Invoke(key);
    }
    // The indexer's read: an absent key is an error and reads as the default value.
    const TValue& Get(const TKey& key) const {
        if (const TValue* found = dictionary_.Find(key)) return *found;
        engine::Log::Error(engine::FormatMessage(kMissingKey, {KeyText(key)}));
        static const TValue none{};
        return none;
    }
    const TValue& operator[](const TKey& key) const { return Get(key); }

    // Announces the deletion of every key while the pairs are still present, then empties.
    void Clear() {
        if (canSendEvents_) {
            // Handlers may read the dictionary; they must not change it while it is being cleared.
            for (size_t i = 0; i < dictionary_.size(); ++i)
                ItemDeletedCallback.Invoke(dictionary_.EntryAt(i).first);
        }
        dictionary_.clear();
    }

    bool CanSendEvents() const { return canSendEvents_; }
    bool IsDeserializeNow() const { return isDeserializeNow_; }

    void OnBeforeSerialize() override {
        if (isDeserializeNow_) return;
        canSendEvents_ = false;
        DictionaryEntries::Bake(dictionary_, values);
        canSendEvents_ = true;
    }
    // Rebuilds the pairs from the entry list without announcing anything; subscribers read the
    // dictionary when they subscribe. A key read twice keeps its first value; the second value
    // goes under the key type's default key.
    void OnAfterDeserialize() override {
        canSendEvents_ = false;
        isDeserializeNow_ = true;
        Clear();
        DictionaryEntries::Rebuild(values, dictionary_);
        canSendEvents_ = true;
        isDeserializeNow_ = false;
    }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "values", values); }

    static constexpr const char* kDuplicateKey = DictionaryEntries::kDuplicateKey;
    static constexpr const char* kMissingKey = DictionaryEntries::kMissingKey;

private:
    Map dictionary_;
    bool canSendEvents_ = true;
    bool isDeserializeNow_ = false;
};

}  // namespace magicshop
