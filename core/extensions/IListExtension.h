#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/base/Log.h"

namespace magicshop {

// Index arithmetic on lists (anything with size(); removal needs pop_back()).
struct IListExtension {
    // Only the upper bound is tested: a negative index counts as contained.
    template <typename L>
    static bool ContainsIndex(const L& list, int index) {
        return static_cast<long long>(index) < static_cast<long long>(list.size());
    }
    // The index of the last element; 0 for an empty list.
    template <typename L>
    static int LastIndex(const L& list) {
        return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
    }
    template <typename L>
    static bool IsLastIndex(const L& list, int index) {
        return ContainsIndex(list, index) && index == LastIndex(list);
    }
    // Removes the element at LastIndex. An empty list has nothing to remove: logged, left as is.
    template <typename L>
    static void RemoveLastItem(L& list) {
        if (list.empty()) {
            engine::Log::Error(kRemoveFromEmpty);
            return;
        }
        list.pop_back();
    }
    template <typename L>
    requires(!std::is_pointer_v<L>) static bool IsNullOrEmpty(const L& list) { return list.size() == 0; }
    template <typename L>
    static bool IsNullOrEmpty(const L* list) {
        return list == nullptr || list->size() == 0;
    }
    template <typename L>
    static bool IsNullOrEmpty(const std::shared_ptr<L>& list) {
        return list == nullptr || list->size() == 0;
    }

    static constexpr const char* kRemoveFromEmpty = "RemoveLastItem: the list is empty.";
};

}  // namespace magicshop
