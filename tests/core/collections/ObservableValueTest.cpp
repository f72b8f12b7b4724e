/*
 * Checks two value wrappers that tell subscribers about writes: SetValue announces even when the
 * value stays the same, while construction does not. The JSON test goes through a Holder, whose
 * member c accounts for the outer "c" object in the text, and shows that a read stores the value
 * without an announcement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CollectionFixtures.h"
#include "core/collections/ObservableObject.h"
#include "core/collections/SerializedObservableData.h"

using namespace magicshop;
using collections_test::Holder;

namespace {

TEST(ObservableValues, EveryWriteIsAnnouncedEvenWithoutChange) {
    SerializedObservableData<int> coins(5);
    ObservableObject<int> object(5);
    std::vector<int> seen;
    coins.DataChanged.Subscribe([&](int v) { seen.push_back(v); });
    // Writes to the object are recorded negated, so one vector shows both source and order.
    object.ChangedCallback.Subscribe([&](int v) { seen.push_back(-v); });
    EXPECT_TRUE(seen.empty()) << "the constructors store without announcing";
    coins.SetValue(5);
    coins.SetValue(6);
    object.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 6, -5}));
    EXPECT_EQ(coins.Value(), 6);
}

TEST(ObservableValues, OnlyTheValueIsSaved) {
    Holder<SerializedObservableData<int>> holder;
    holder.c.SetValue(25);
    EXPECT_EQ(engine::JsonText::Write(holder), R"({"c":{"value":25}})");

    Holder<ObservableObject<float>> read;
    bool announced = false;
    read.c.ChangedCallback.Subscribe([&](float) { announced = true; });
    ASSERT_TRUE(engine::JsonText::Read(R"({"c":{"value":1.5}})", read));
    EXPECT_EQ(read.c.Value(), 1.5f);
    EXPECT_FALSE(announced) << "reading is not a write through Value";
}

}  // namespace
