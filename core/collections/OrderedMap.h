#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace magicshop {

// A hash map that iterates in the order keys were first added. Shopping lists, saved entry lists
// and the HUD's counters depend on that order, which std::unordered_map does not keep.
//
// Entries live in a vector (iteration and baking are one linear pass); an index maps each key to
// its position. Lookups are one hash probe; removal shifts the later entries (the game's
// dictionaries hold tens of entries and are removed from rarely).
template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    explicit OrderedMap(size_t capacity, const Hash& hash = Hash(), const KeyEqual& equal = KeyEqual())
        : index_(capacity, hash, equal) {
        entries_.reserve(capacity);
    }
    OrderedMap(const Hash& hash, const KeyEqual& equal) : index_(0, hash, equal) {}

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(size_t capacity) {
        entries_.reserve(capacity);
        index_.reserve(capacity);
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    // The entry at a position of the iteration order.
    const Entry& EntryAt(size_t position) const { return entries_[position]; }

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Adds a new key at the end of the order; false (and nothing changes) when it is present.
    bool Add(const K& key, V value) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (!inserted) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Inserts or overwrites; an overwritten key keeps its place. True when the key was new.
    bool Set(const K& key, V value) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (inserted) {
            entries_.emplace_back(key, std::move(value));
        } else {
            entries_[it->second].second = std::move(value);
        }
        return inserted;
    }
    // The value of `key`, added with a default value when missing.
    V& operator[](const K& key) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (inserted) entries_.emplace_back(key, V{});
        return entries_[it->second].second;
    }

    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t position = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash, KeyEqual> index_;
};

}  // namespace magicshop
