/*
 * Checks that a map iterates in first-insertion order while look-ups by key stay right after
 * overwrites, removals and a clear. The first test compares the whole order through Keys, and the
 * second checks value and position of the surviving keys after many removals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/collections/OrderedMap.h"

using magicshop::OrderedMap;

namespace {

std::vector<std::string> Keys(const OrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMap, IteratesInFirstInsertionOrderThroughOverwritesAndRemovals) {
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.Add("c", 1));
    EXPECT_TRUE(map.Add("a", 2));
    EXPECT_TRUE(map.Set("b", 3));
    EXPECT_FALSE(map.Add("a", 9)) << "Add refuses a present key";
    EXPECT_EQ(*map.Find("a"), 2);
    EXPECT_FALSE(map.Set("c", 10)) << "an overwritten key keeps its place";
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b"}));

    EXPECT_TRUE(map.Remove("c"));
    EXPECT_FALSE(map.Remove("c"));
    // Every key after the removed one is still found at its new position.
    EXPECT_EQ(*map.Find("a"), 2);
    EXPECT_EQ(*map.Find("b"), 3);
    // The subscript creates "d" with a zero value and appends it, so the addition leaves 4 at
    // position 2.
    map["d"] += 4;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(map.EntryAt(2).second, 4);

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.Find("a"), nullptr);
    EXPECT_TRUE(map.Add("a", 1));
}

TEST(OrderedMap, ManyRemovalsKeepTheIndexConsistent) {
    OrderedMap<int, int> map;
    for (int i = 0; i < 200; ++i) map.Add(i, i * 10);
    for (int i = 0; i < 200; i += 3) map.Remove(i);
    // Counts the survivors passed so far: key 1 sits at position 0, key 2 at 1, key 4 at 2.
    // Removal therefore has to close each gap without reordering.
    int expectedPosition = 0;
    for (int i = 0; i < 200; ++i) {
        if (i % 3 == 0) {
            EXPECT_FALSE(map.Contains(i));
            continue;
        }
        ASSERT_NE(map.Find(i), nullptr) << i;
        EXPECT_EQ(*map.Find(i), i * 10);
        EXPECT_EQ(map.EntryAt(static_cast<size_t>(expectedPosition++)).first, i);
    }
}

}  // namespace
