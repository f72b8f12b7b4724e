/*
 * Keeps its items in a private vector and reports each mutation through one event that carries
 * what changed and where. A mutator changes the vector first and raises afterwards, so handlers
 * see the finished state. The public array is only the saved form: it is copied from the items
 * before a write. After a read the items are rebuilt from it through the ordinary Clear and Add,
 * which is why loading raises events too.
 */
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// What changed in an observable collection.
enum class CollectionChangeAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

// The payload handed to handlers. Its defaults describe a Reset, which carries no items and no
// positions.
template <typename T>
struct CollectionChange {
    CollectionChangeAction action = CollectionChangeAction::Reset;
    std::vector<T> newItems;
    std::vector<T> oldItems;
    // Position of the new items (Add, Replace, Move) and of the old ones (Remove, Replace, Move);
    // -1 when it does not apply.
    int newStartingIndex = -1;
    int oldStartingIndex = -1;
};

// An ordered collection that announces every change and is saved as the array "values".
template <typename T>
class SerializedObservableCollection : public engine::SerializationCallbacks {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    engine::Event<const CollectionChange<T>&> CollectionChanged;

    // The saved member.
    std::vector<T> values;

    SerializedObservableCollection() = default;
    template <typename Range>
    explicit SerializedObservableCollection(const Range& elements)
        : items_(std::begin(elements), std::end(elements)) {
        // Makes the saved array match from the start; no event is raised, since nobody can have
        // subscribed yet.
        values = items_;
    }

    size_t Count() const { return items_.size(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const T& operator[](size_t index) const { return items_[index]; }
    const std::vector<T>& Items() const { return items_; }

    void Add(T item) { Insert(items_.size(), std::move(item)); }
    // Out-of-range positions are ignored.
    void Insert(size_t index, T item) {
        // An index equal to the size is valid and appends, which Add relies on.
        if (index > items_.size()) return;
        // Inserts a copy, so that the parameter itself can be moved into the event below.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        Raise({CollectionChangeAction::Add, {std::move(item)}, {}, static_cast<int>(index), -1});
    }
    void SetAt(size_t index, T item) {
        if (index >= items_.size()) return;
        // Puts a copy of the new item in place and takes the old one out for the event. Replace is
        // raised even when the two are equal.
        T old = std::exchange(items_[index], item);
        Raise({CollectionChangeAction::Replace,
               {std::move(item)},
               {std::move(old)},
               static_cast<int>(index),
               static_cast<int>(index)});
    }
    void RemoveAt(size_t index) {
        if (index >= items_.size()) return;
        // Taken out before the erase, because the event still has to deliver it.
        T old = std::move(items_[index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        Raise({CollectionChangeAction::Remove, {}, {std::move(old)}, -1, static_cast<int>(index)});
    }
    // Removes the first equal element.
    bool Remove(const T& item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(static_cast<size_t>(index));
        return true;
    }
    void Move(size_t oldIndex, size_t newIndex) {
        if (oldIndex >= items_.size() || newIndex >= items_.size()) return;
        T item = std::move(items_[oldIndex]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
        // The new index counts positions after the removal, so it is where the item ends up:
        // moving 0 to 2 in [a, b, c, d] leaves [b, c, d], then gives [b, c, a, d]. The last index
        // is still valid here, as it then equals the shortened size.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(newIndex), item);
        Raise({CollectionChangeAction::Move,
               {item},
               {item},
               static_cast<int>(newIndex),
               static_cast<int>(oldIndex)});
    }
    void Clear() {
        // Raises Reset even when the collection was already empty, and does not pass on the
        // removed items.
        items_.clear();
        Raise({CollectionChangeAction::Reset, {}, {}, -1, -1});
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) return static_cast<int>(i);
        return -1;
    }

    bool IsDeserializeNow() const { return isDeserializeNow_; }

    void OnBeforeSerialize() override {
        // A write started by a handler during the rebuild must not replace the array that the
        // rebuild is looping over with a half-filled list.
        if (!isDeserializeNow_) values = items_;
    }
    // The collection is rebuilt from the array, announcing each element; null elements of
    // pointer-like types are skipped.
    void OnAfterDeserialize() override {
        // Set before Clear, since handlers already run from there. A saved [a, null, b] raises
        // Reset, then Add at 0 and Add at 1; the array keeps its null until the next write.
        isDeserializeNow_ = true;
        Clear();
        for (const T& item : values)
            if (!IsNullElement(item)) Add(item);
        isDeserializeNow_ = false;
    }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "values", values); }

private:
    static bool IsNullElement(const T& item) {
        // Decided at compile time: a type that cannot be compared with nullptr, such as int, has
        // no null elements.
        if constexpr (requires { item == nullptr; }) {
            return item == nullptr;
        } else {
            return false;
        }
    }
    void Raise(const CollectionChange<T>& change) { CollectionChanged.Invoke(change); }

    std::vector<T> items_;
    bool isDeserializeNow_ = false;
};

}  // namespace magicshop
