/*
 * Exercises three containers: a hash set, a collection that announces its changes, and a list that
 * shows components through an interface. The set and the collection are passed through JSON inside
 * a Holder, while the list has its pre-write hook called directly. The list test needs a scene
 * harness because its elements are live components.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CollectionFixtures.h"
#include "core/collections/SerializedHashSet.h"
#include "core/collections/SerializedInterfacesList.h"
#include "core/collections/SerializedObservableCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace magicshop;
using collections_test::Holder;

namespace {

// Hash order is not something to compare against, so the elements go into an ordered std::set
// first.
std::set<int> Sorted(const SerializedHashSet<int>& s) {
    return {s.begin(), s.end()};
}

TEST(SerializedHashSet, SetOperations) {
    const std::vector<int> other = {3, 4, 5};
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the operand
        // arrives as an argument, which the "remove where" case ignores.
        void (*apply)(SerializedHashSet<int>&, const std::vector<int>&);
        std::set<int> expected;
    };
    const std::vector<Case> cases = {
        {"union",
         [](SerializedHashSet<int>& s, const std::vector<int>& o) { s.UnionWith(o); },
         {1, 2, 3, 4, 5}},
        {"intersection",
         [](SerializedHashSet<int>& s, const std::vector<int>& o) { s.IntersectWith(o); },
         {3}},
        {"difference", [](SerializedHashSet<int>& s, const std::vector<int>& o) { s.ExceptWith(o); }, {1, 2}},
        {"symmetric difference",
         [](SerializedHashSet<int>& s, const std::vector<int>& o) { s.SymmetricExceptWith(o); },
         {1, 2, 4, 5}},
        {"remove where",
         [](SerializedHashSet<int>& s, const std::vector<int>&) {
             s.RemoveWhere([](int x) { return x % 2 == 1; });
         },
         {2}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh set because the operations change it in place. Only 3 is shared
        // with the operand {3, 4, 5}, so the symmetric difference drops 3 and leaves 1, 2, 4 and
        // 5.
        SerializedHashSet<int> s(std::vector<int>{1, 2, 3});
        c.apply(s, other);
        EXPECT_EQ(Sorted(s), c.expected) << c.name;
    }

    SerializedHashSet<int> s(std::vector<int>{1, 2});
    EXPECT_TRUE(s.IsSubsetOf(std::vector<int>{1, 2}));
    EXPECT_FALSE(s.IsProperSubsetOf(std::vector<int>{1, 2}));
    EXPECT_TRUE(s.IsProperSubsetOf(std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s.IsSupersetOf(std::vector<int>{2}));
    EXPECT_TRUE(s.IsProperSupersetOf(std::vector<int>{2}));
    // Equal contents in another order are still equal, so neither side is a proper superset.
    EXPECT_FALSE(s.IsProperSupersetOf(std::vector<int>{2, 1}));
    EXPECT_TRUE(s.Overlaps(std::vector<int>{9, 2}));
    EXPECT_FALSE(s.Overlaps(std::vector<int>{9}));
    // The repeated 1 must not count as a third element: the comparison is on distinct values.
    EXPECT_TRUE(s.SetEquals(std::vector<int>{2, 1, 1}));
    // The target has one element and the copy starts at index 1, so CopyTo has to grow it to 3 to
    // fit both values and must leave the -1 in front alone.
    std::vector<int> array(1, -1);
    s.CopyTo(array, 1);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0], -1);
}

TEST(SerializedHashSet, WritesAllItsElementsAndReadsThemBack) {
    Holder<SerializedHashSet<std::string>> holder;
    holder.c.Add("b");
    holder.c.Add("a");
    Holder<SerializedHashSet<std::string>> read;
    // Reading has to replace the contents; if it merged, "stale" would show up in the comparison.
    read.c.Add("stale");
    ASSERT_TRUE(engine::JsonText::Read(engine::JsonText::Write(holder), read));
    EXPECT_EQ(std::set<std::string>(read.c.begin(), read.c.end()), (std::set<std::string>{"a", "b"}));
}

TEST(SerializedObservableCollection, AnnouncesChangesAndRebuildsFromTheSavedArray) {
    Holder<SerializedObservableCollection<std::string>> holder;
    std::vector<CollectionChangeAction> actions;
    holder.c.CollectionChanged.Subscribe(
        [&](const CollectionChange<std::string>& change) { actions.push_back(change.action); });
    holder.c.Add("x");
    holder.c.Add("z");
    holder.c.Insert(1, "y");
    holder.c.SetAt(0, "w");
    // Move takes the element out and puts it back at the final index: the insert gave x, y, z,
    // SetAt made it w, y, z, and this gives y, z, w. Removing "y" then leaves z, w.
    holder.c.Move(0, 2);
    EXPECT_TRUE(holder.c.Remove("y"));
    EXPECT_EQ(holder.c.Items(), (std::vector<std::string>{"z", "w"}));
    EXPECT_EQ(actions, (std::vector<CollectionChangeAction>{
                           CollectionChangeAction::Add, CollectionChangeAction::Add,
                           CollectionChangeAction::Add, CollectionChangeAction::Replace,
                           CollectionChangeAction::Move, CollectionChangeAction::Remove}));

    EXPECT_EQ(engine::JsonText::Write(holder), R"({"c":{"values":["z","w"]}})");
    Holder<SerializedObservableCollection<std::string>> read;
    ASSERT_TRUE(engine::JsonText::Read(R"({"c":{"values":["a","b"]}})", read));
    EXPECT_EQ(read.c.Items(), (std::vector<std::string>{"a", "b"}));
}

TEST(SerializedObservableCollection, ConstructionFromASequenceFillsTheSavedArray) {
    // Nothing is written here, so the constructor itself must fill values, the array that gets
    // saved.
    SerializedObservableCollection<int> c(std::vector<int>{3, 1});
    EXPECT_EQ(c.values, (std::vector<int>{3, 1}));
    EXPECT_EQ(c.IndexOf(1), 1);
    EXPECT_EQ(c.IndexOf(7), -1);
}

struct IShelf {
    virtual ~IShelf() = default;
};
struct Shelf : engine::Component, IShelf {};
struct Plain : engine::Component {};

TEST(SerializedInterfacesList, SeesElementsThroughTheInterface) {
    engine::SceneHarness harness;
    auto* object = harness.GetScene().CreateGameObject("o");
    auto* shelf = object->AddComponent<Shelf>();
    auto* plain = object->AddComponent<Plain>();

    SerializedInterfacesList<IShelf> list;
    list.Add(plain);
    list.Add(shelf);
    EXPECT_EQ(list.GetAt(0), nullptr) << "does not implement the interface";
    // Component and IShelf are separate bases of Shelf and may lie at different addresses, so the
    // expected pointer is converted rather than compared raw.
    EXPECT_EQ(list.GetAt(1), static_cast<IShelf*>(shelf));
    // An index past the end gives null, the same answer as an element without the interface.
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list.IndexOf(shelf), 1);
    EXPECT_TRUE(list.Contains(shelf));

    // Before writing, a live element that does not implement the interface becomes null.
    list.OnBeforeSerialize();
    // The slot is emptied, not erased, so the shelf keeps index 1 and the count falls to 1 only
    // after Remove.
    EXPECT_TRUE(list.items[0].IsEmpty());
    EXPECT_TRUE(list.items[1].IsAlive());
    EXPECT_TRUE(list.Remove(shelf));
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.IndexOf(shelf), -1);
}

}  // namespace
