/*
 * Keeps unique elements in a hash set and mirrors them in a plain array only around serialization:
 * the array is filled before a write and replaces the set after a read. Between those hooks the
 * two can differ, so a change made to the array alone is overwritten by the next write. The
 * operations that combine or compare take a range of elements, and several copy it into a
 * temporary set first so that duplicates count once. Iteration follows the hash set, so its order
 * is unspecified.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A hash set saved as the array "items".
template <typename T, typename Hash = std::hash<T>, typename KeyEqual = std::equal_to<T>>
class SerializedHashSet : public engine::SerializationCallbacks {
public:
    using Set = std::unordered_set<T, Hash, KeyEqual>;
    using const_iterator = typename Set::const_iterator;

    // The saved member.
    std::vector<T> items;

    SerializedHashSet() = default;
    template <typename Range>
    explicit SerializedHashSet(const Range& elements) : set_(std::begin(elements), std::end(elements)) {}

    size_t Count() const { return set_.size(); }
    const_iterator begin() const { return set_.begin(); }
    const_iterator end() const { return set_.end(); }
    const Set& Elements() const { return set_; }

    bool Add(const T& item) { return set_.insert(item).second; }
    bool Remove(const T& item) { return set_.erase(item) > 0; }
    bool Contains(const T& item) const { return set_.find(item) != set_.end(); }
    void Clear() { set_.clear(); }
    // Copies the elements into `array` from `index` on; the array grows when it is too short.
    void CopyTo(std::vector<T>& array, size_t index = 0) const {
        // Only ever grows the array: with 3 elements and index 2, an array of 4 becomes 5, while
        // one of 10 keeps its size and its other elements.
        if (array.size() < index + set_.size()) array.resize(index + set_.size());
        std::copy(set_.begin(), set_.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
    }
    template <typename Predicate>
    size_t RemoveWhere(Predicate match) {
        return std::erase_if(set_, match);
    }
    // Asks for the smallest bucket count that still fits the present elements.
    void TrimExcess() { set_.rehash(0); }

    template <typename Range>
    void UnionWith(const Range& other) {
        for (const T& item : other) set_.insert(item);
    }
    template <typename Range>
    void IntersectWith(const Range& other) {
        // Collected in a second set because `other` need not offer a lookup; elements repeated in
        // `other` are kept once.
        Set kept;
        for (const T& item : other)
            if (Contains(item)) kept.insert(item);
        set_.swap(kept);
    }
    template <typename Range>
    void ExceptWith(const Range& other) {
        for (const T& item : other) set_.erase(item);
    }
    template <typename Range>
    void SymmetricExceptWith(const Range& other) {
        // Each distinct element must be toggled exactly once. With {1, 2} and {2, 3, 3}, 2 is
        // erased and 3 inserted, giving {1, 3}; without this set the second 3 would be erased
        // again.
        Set seen(std::begin(other), std::end(other));
        for (const T& item : seen)
            if (!set_.erase(item)) set_.insert(item);
    }
    template <typename Range>
    bool IsSubsetOf(const Range& other) const {
        // An empty set passes, as there is no element to fail the test.
        Set o(std::begin(other), std::end(other));
        return std::all_of(set_.begin(), set_.end(), [&](const T& item) { return o.count(item) > 0; });
    }
    template <typename Range>
    bool IsProperSubsetOf(const Range& other) const {
        Set o(std::begin(other), std::end(other));
        // Compares distinct counts: {1, 2} is not a proper subset of {1, 2, 2}.
        return o.size() > set_.size() && IsSubsetOf(o);
    }
    template <typename Range>
    bool IsSupersetOf(const Range& other) const {
        for (const T& item : other)
            if (!Contains(item)) return false;
        return true;
    }
    template <typename Range>
    bool IsProperSupersetOf(const Range& other) const {
        Set o(std::begin(other), std::end(other));
        return set_.size() > o.size() && IsSupersetOf(o);
    }
    template <typename Range>
    bool Overlaps(const Range& other) const {
        for (const T& item : other)
            if (Contains(item)) return true;
        return false;
    }
    template <typename Range>
    bool SetEquals(const Range& other) const {
        Set o(std::begin(other), std::end(other));
        // With equal distinct counts, containment in one direction is enough to prove equality.
        return o.size() == set_.size() && IsSupersetOf(o);
    }

    // The saved array becomes the set's elements (all of them, whatever the array held before).
    void OnBeforeSerialize() override { items.assign(set_.begin(), set_.end()); }
    // Builds a new set, so earlier elements are dropped and duplicates in the array collapse.
    void OnAfterDeserialize() override { set_ = Set(items.begin(), items.end()); }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "items", items); }

private:
    Set set_;
};

}  // namespace magicshop
