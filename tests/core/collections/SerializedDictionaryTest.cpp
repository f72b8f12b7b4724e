/*
 * Checks a dictionary that keeps its pairs in insertion order and saves them as a list of key and
 * value entries. Writing bakes the pairs into values, and reading rebuilds the pairs from that
 * list. The remaining tests cover repeated keys, nesting, construction from a map, and misuse that
 * is logged as an error while the call still returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CollectionFixtures.h"
#include "core/collections/SerializedDictionary.h"
#include "engine/base/LogCapture.h"
#include "kit/resources/ResourceType.h"

using namespace magicshop;
using collections_test::Holder;
using engine::LogLevel;

namespace {

// Copies the pairs in iteration order, so comparing two results compares their order as well as
// their contents.
template <typename D>
std::vector<std::pair<typename D::Map::Entry::first_type, typename D::Map::Entry::second_type>> Pairs(
    const D& d) {
    return {d.begin(), d.end()};
}

TEST(SerializedDictionary, WritesItsPairsAsAnEntryListInOrder) {
    Holder<SerializedDictionary<int, int>> holder;
    holder.c.Add(7, 70);
    holder.c.Add(3, 30);
    // Overwriting 7 changes its value but not its place, so it is still written ahead of 3.
    holder.c.Set(7, 71);
    EXPECT_EQ(engine::JsonText::Write(holder),
              R"({"c":{"values":[{"key":7,"value":71},{"key":3,"value":30}]}})");
    ASSERT_EQ(holder.c.values.size(), 2u) << "the entry list was baked for the write";
    EXPECT_EQ(holder.c.values[1].key, 3);
}

TEST(SerializedDictionary, ReadsBackTheSamePairsWhateverTheEntryOrder) {
    Holder<SerializedDictionary<ResourceType, int>> read;
    // A ResourceType is saved as an object with its own "value", which is why each key is nested
    // here while the int keys above are bare numbers.
    ASSERT_TRUE(engine::JsonText::Read(
        R"({"c":{"values":[{"key":{"value":"Wood"},"value":2},{"key":{"value":"Iron"},"value":5}]}})", read));
    ASSERT_EQ(read.c.Count(), 2u);
    EXPECT_EQ(read.c.Get(ResourceType("Iron")), 5);
    EXPECT_EQ(read.c.Get(ResourceType("Wood")), 2);

    Holder<SerializedDictionary<ResourceType, int>> again;
    ASSERT_TRUE(engine::JsonText::Read(engine::JsonText::Write(read), again));
    // Get would not notice a changed order; comparing the pairs shows that Wood still comes before
    // Iron after the second trip.
    EXPECT_EQ(Pairs(again.c), Pairs(read.c));
}

TEST(SerializedDictionary, AKeyReadTwiceKeepsItsFirstValueAndMovesTheSecondToTheDefaultKey) {
    Holder<SerializedDictionary<int, int>> read;
    ASSERT_TRUE(
        engine::JsonText::Read(R"({"c":{"values":[{"key":5,"value":1},{"key":5,"value":2}]}})", read));
    // The second 5 finds its key taken, so its value 2 goes under int's default key, 0. The pairs
    // become 5:1 and 0:2, while values still holds both entries that were read.
    EXPECT_EQ(Pairs(read.c), (std::vector<std::pair<int, int>>{{5, 1}, {0, 2}}));
    EXPECT_EQ(read.c.values.size(), 2u) << "the entry list is left as read";

    Holder<SerializedDictionary<ResourceType, int>> types;
    ASSERT_TRUE(engine::JsonText::Read(
        R"({"c":{"values":[{"key":{"value":"A"},"value":1},{"key":{"value":"A"},"value":2}]}})", types));
    EXPECT_EQ(types.c.Get(ResourceType("A")), 1);
    EXPECT_EQ(types.c.Get(ResourceType()), 2) << "the empty resource type is the default key";
}

TEST(SerializedDictionary, NestedDictionariesRoundTrip) {
    using Inner = SerializedDictionary<ResourceType, int>;
    Holder<SerializedDictionary<int, Inner>> holder;
    Inner shelf;
    shelf.Add(ResourceType("Potion"), 3);
    shelf.Add(ResourceType("Herb"), 1);
    holder.c.Add(-12, shelf);
    holder.c.Add(40, Inner());

    Holder<SerializedDictionary<int, Inner>> read;
    ASSERT_TRUE(engine::JsonText::Read(engine::JsonText::Write(holder), read));
    // The count comes before the look-ups because Get on a missing key gives a default value, so a
    // lost key 40 could pass for the empty inner dictionary.
    ASSERT_EQ(read.c.Count(), 2u);
    const Inner& readShelf = read.c.Get(-12);
    EXPECT_EQ(Pairs(readShelf), Pairs(shelf));
    EXPECT_EQ(read.c.Get(40).Count(), 0u);
}

TEST(SerializedDictionary, ConstructorsOtherThanTheEmptyOneBakeTheEntryList) {
    SerializedDictionary<int, int>::Map source;
    source.Add(1, 10);
    source.Add(2, 20);
    // No write takes place in this test, so the two entries in values can only come from the
    // constructor.
    SerializedDictionary<int, int> copy(source);
    ASSERT_EQ(copy.values.size(), 2u);
    EXPECT_EQ(copy.values[0].value, 10);
    SerializedDictionary<int, int> empty;
    EXPECT_TRUE(empty.values.empty());
}

TEST(SerializedDictionary, AddingAPresentKeyAndReadingAMissingOneAreErrors) {
    // The capture has to exist before the calls below, since the refused Add and the failed Get
    // report through the log.
    engine::LogCapture log;
    SerializedDictionary<int, int> d;
    d.Add(1, 1);
    EXPECT_FALSE(d.Add(1, 2));
    EXPECT_EQ(d.Get(1), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "An item with the same key has already been added. Key: 1"), 1);
    // A missing key yields the value type's default, 0, along with the error. TryGetValue instead
    // returns false and leaves its output argument as it was.
    EXPECT_EQ(d.Get(9), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "The given key '9' was not present in the dictionary."), 1);
    int value = -1;
    EXPECT_FALSE(d.TryGetValue(9, value));
    EXPECT_EQ(value, -1);
}

}  // namespace
