/*
 * Pins down when an ObservableDictionary announces changes and how it is stored as JSON. Recorder
 * turns the callbacks into one ordered list of texts, which tests compare as a whole. Changes made
 * through the dictionary's methods are announced, while writing and reading through Holder must
 * stay silent and leave announcing switched on afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionFixtures.h"
#include "core/collections/ObservableDictionary.h"
#include "engine/base/LogCapture.h"
#include "kit/resources/ResourceType.h"

using namespace magicshop;
using collections_test::Holder;
using engine::LogLevel;

namespace {

// Records every callback of a dictionary as "added:<key>", "deleted:<key>", "changed:<key>".
template <typename D>
struct Recorder {
    std::vector<std::string> events;
    explicit Recorder(D& d) {
        // The lambdas hold this, so a Recorder must not be copied or moved, and the dictionary
        // must not announce anything after the Recorder is gone.
        d.ItemAddedCallback.Subscribe([this](typename D::Map::Entry::first_type k) { Note("added", k); });
        d.ItemDeletedCallback.Subscribe([this](typename D::Map::Entry::first_type k) { Note("deleted", k); });
        d.ItemChangedCallback.Subscribe([this](typename D::Map::Entry::first_type k) { Note("changed", k); });
    }
    template <typename K>
    void Note(const char* what, const K& key) {
        // KeyText gives 1 for an int key but ResourceType.New for a resource key, unlike Value(),
        // which gives the bare name.
        events.push_back(std::string(what) + ":" + KeyText(key));
    }
};

TEST(ObservableDictionary, AnnouncesEveryChange) {
    ObservableDictionary<int, int> d;
    Recorder recorder(d);
    engine::LogCapture log;

    EXPECT_TRUE(d.Add(1, 10));
    EXPECT_FALSE(d.Add(1, 11)) << "a present key is an error";
    EXPECT_EQ(log.Count(LogLevel::Error, "An item with the same key has already been added. Key: 1"), 1);
    d.Set(1, 10);  // the same value
    d.Set(2, 20);  // a new key through the indexer
    EXPECT_TRUE(d.Remove(1));
    EXPECT_FALSE(d.Remove(5)) << "an absent key";

    // The refused Add leaves no event. Set reports a change both for an equal value and for a new
    // key, and Remove(5) reports a deletion although it returns false, so a subscriber cannot take
    // an event as proof that the contents changed.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"added:1", "changed:1", "changed:2", "deleted:1", "deleted:5"}));
    EXPECT_EQ(d.Get(2), 20);
}

TEST(ObservableDictionary, ClearAnnouncesEachKeyWhileThePairsArePresent) {
    ObservableDictionary<ResourceType, int> d;
    d.Add(ResourceType("A"), 1);
    d.Add(ResourceType("B"), 2);
    d.Add(ResourceType("C"), 3);
    std::vector<std::string> deleted;
    std::vector<size_t> countsSeen;
    d.ItemDeletedCallback.Subscribe([&](ResourceType key) {
        deleted.push_back(key.Value());
        // The count stays 3 in all three calls: the pairs go only after the last key is announced,
        // so a subscriber can still look up any of them.
        countsSeen.push_back(d.Count());
        EXPECT_TRUE(d.ContainsKey(key));
    });
    d.Clear();
    EXPECT_EQ(deleted, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(countsSeen, (std::vector<size_t>{3, 3, 3}));
    EXPECT_EQ(d.Count(), 0u);
}

TEST(ObservableDictionary, ReadingBackAnnouncesNothingAndKeepsThePairs) {
    Holder<ObservableDictionary<ResourceType, int>> holder;
    holder.c.Add(ResourceType("Gem"), 2);
    holder.c.Add(ResourceType("Ore"), 7);
    std::string json = engine::JsonText::Write(holder);
    EXPECT_EQ(json,
              R"({"c":{"values":[{"key":{"value":"Gem"},"value":2},{"key":{"value":"Ore"},"value":7}]}})");

    Holder<ObservableDictionary<ResourceType, int>> read;
    read.c.Add(ResourceType("Old"), 1);  // replaced by what is read
    // Subscribed after Old was added, so the list starts empty and any event in it would come from
    // the reading.
    Recorder recorder(read.c);
    ASSERT_TRUE(engine::JsonText::Read(json, read));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(read.c.Count(), 2u);
    EXPECT_FALSE(read.c.ContainsKey(ResourceType("Old")));
    EXPECT_EQ(read.c.Get(ResourceType("Ore")), 7);
    EXPECT_TRUE(read.c.CanSendEvents()) << "the gate opens again after reading";

    // The subscription made before the reading still works, so the callbacks outlive the replaced
    // contents.
    read.c.Add(ResourceType("New"), 1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"added:ResourceType.New"}));
}

TEST(ObservableDictionary, WritingAnnouncesNothing) {
    Holder<ObservableDictionary<int, int>> holder;
    holder.c.Add(4, 40);
    Recorder recorder(holder.c);
    engine::JsonText::Write(holder);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(holder.c.CanSendEvents());
}

TEST(ObservableDictionary, DuplicateKeysReadAsForSerializedDictionary) {
    Holder<ObservableDictionary<int, int>> read;
    ASSERT_TRUE(
        engine::JsonText::Read(R"({"c":{"values":[{"key":5,"value":1},{"key":5,"value":2}]}})", read));
    // The first pair keeps key 5. The second is not dropped but turns up under 0, the default int
    // key, with its value 2.
    EXPECT_EQ(read.c.Get(5), 1);
    EXPECT_EQ(read.c.Get(0), 2);
}

TEST(ObservableDictionary, ReadingAMissingKeyIsAnErrorWithTheDefaultValue) {
    engine::LogCapture log;
    ObservableDictionary<ResourceType, int> d;
    // The indexer returns int's default 0 and logs an error rather than throwing.
    EXPECT_EQ(d[ResourceType("Nope")], 0);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "The given key 'ResourceType.Nope' was not present in the dictionary."),
        1);
}

}  // namespace
