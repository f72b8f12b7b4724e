#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "core/registry/ObjectSlot.h"

namespace magicshop {

// The registry's own list of the objects registered under a collection type U (not a copy): it
// grows as members register and the registry prunes dead members from it at every lookup. Between
// lookups a member can die; reading it then gives null (iterations skip nothing: test each one).
template <typename U>
class RegisteredList {
public:
    RegisteredList() = default;
    explicit RegisteredList(std::shared_ptr<std::vector<ObjectSlot>> members)
        : members_(std::move(members)) {}

    // No list was handed out.
    bool IsNull() const { return members_ == nullptr; }
    size_t size() const { return members_ ? members_->size() : 0; }
    bool empty() const { return size() == 0; }

    // The member at `index`; null when it has died since the last lookup, or when the list no
    // longer reaches that far.
    U* operator[](size_t index) const {
        return members_ && index < members_->size() ? (*members_)[index].template Get<U>() : nullptr;
    }
    std::shared_ptr<U> Share(size_t index) const {
        return members_ && index < members_->size() ? (*members_)[index].template Share<U>() : nullptr;
    }

    // Iterates by position, so that registrations (which append) and lookups (which prune) made
    // while iterating are safe: the iteration covers at most the members present when it began.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = U*;
        using difference_type = std::ptrdiff_t;
        using pointer = U**;
        using reference = U*;
        iterator() = default;
        iterator(const std::vector<ObjectSlot>* members, size_t index) : members_(members), index_(index) {}
        U* operator*() const {
            return index_ < members_->size() ? (*members_)[index_].template Get<U>() : nullptr;
        }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++index_;
            return old;
        }
        bool operator==(const iterator& other) const { return Position() == other.Position(); }

    private:
        size_t Position() const { return members_ ? std::min(index_, members_->size()) : 0; }
        const std::vector<ObjectSlot>* members_ = nullptr;
        size_t index_ = 0;
    };
    iterator begin() const { return iterator(members_.get(), 0); }
    iterator end() const { return iterator(members_.get(), size()); }

    // Same underlying list.
    bool operator==(const RegisteredList& other) const { return members_ == other.members_; }

private:
    std::shared_ptr<std::vector<ObjectSlot>> members_;
};

}  // namespace magicshop
