/*
 * Each record names its saved members in Fields, and the same list serves writing and reading, so
 * a member not visited there is not saved. The dictionary-like records keep their working data in
 * pairs and rely on the serialization callbacks: values is filled before writing and pairs is
 * rebuilt after reading. FullShop supplies a filled record, and ExpectSameSavedContent compares it
 * with one that was read back, looking at pairs rather than values, so skipped callbacks show up
 * as differences.
 */
#pragma once
// Records shaped like the game's saved data, shared by the JSON and XML tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine::testing_records {

// The numbers have gaps, so storing an enumerator's position instead of its value would show:
// Potion is third in the list but has value 7.
enum class Kind { Wood = 0, Crystal = 3, Potion = 7 };

struct Shelf {
    int capacity = 0;
    std::string label;
    float price = 0;
    Kind kind = Kind::Wood;

    void Fields(FieldVisitor& v) {
        Visit(v, "capacity", capacity);
        Visit(v, "label", label);
        Visit(v, "price", price);
        Visit(v, "kind", kind);
    }
    // Compares price with the float ==, under which -0.0 equals 0.0. ExpectSameSavedContent
    // therefore goes member by member instead of using this.
    bool operator==(const Shelf&) const = default;
};

// A dictionary stored as an entry list: the pairs live in `pairs` (insertion order) and are only
// copied into `values` around writing and reading, like the game's saved dictionaries.
struct Counts : SerializationCallbacks {
    struct Entry {
        std::string key;
        int value = 0;
        void Fields(FieldVisitor& v) {
            Visit(v, "key", key);
            Visit(v, "value", value);
        }
    };

    std::vector<std::pair<std::string, int>> pairs;  // not saved
    std::vector<Entry> values;                       // saved
    int beforeCalls = 0;
    int afterCalls = 0;

    void Fields(FieldVisitor& v) { Visit(v, "values", values); }
    void OnBeforeSerialize() override {
        ++beforeCalls;
        // Without the clear, a second write of the same object would store each entry twice.
        values.clear();
        for (auto& [key, value] : pairs) values.push_back({key, value});
    }
    void OnAfterDeserialize() override {
        ++afterCalls;
        pairs.clear();
        // Entries are appended as read, so order and repeated keys survive; nothing is merged.
        for (Entry& e : values) pairs.emplace_back(e.key, e.value);
    }
};

// A dictionary whose values are dictionaries themselves (building id to counts per kind).
struct ZoneTable : SerializationCallbacks {
    struct Entry {
        int key = 0;
        Counts value;
        void Fields(FieldVisitor& v) {
            Visit(v, "key", key);
            Visit(v, "value", value);
        }
    };
    std::vector<std::pair<int, std::vector<std::pair<std::string, int>>>> pairs;
    std::vector<Entry> values;

    void Fields(FieldVisitor& v) { Visit(v, "values", values); }
    void OnBeforeSerialize() override {
        values.clear();
        for (auto& [key, counts] : pairs) {
            Entry e;
            e.key = key;
            // Only the inner pairs are filled here. The inner values stay empty until the nested
            // Counts gets its own OnBeforeSerialize, so that call has to come after this one and
            // before its fields are written.
            e.value.pairs = counts;
            values.push_back(std::move(e));
        }
    }
    void OnAfterDeserialize() override {
        pairs.clear();
        // Takes the inner pairs, which the nested Counts rebuilds in its own OnAfterDeserialize.
        // The inner callback must run before this one, or key 17 would come back with no counts
        // instead of wood 4.
        for (Entry& e : values) pairs.emplace_back(e.key, e.value.pairs);
    }
};

struct Wallet {
    int value = 0;
    void Fields(FieldVisitor& v) { Visit(v, "value", value); }
};

struct Shop : Serializable, SerializationCallbacks {
    int currentIndex = 0;
    std::vector<Shelf> shelves;
    std::vector<int> empty;
    std::vector<std::vector<int>> grid;
    Counts stored;
    ZoneTable zones;
    // Copying a Shop copies the pointer, so both copies share one Wallet and a change to the coins
    // through either is seen in both.
    std::shared_ptr<Wallet> coins = std::make_shared<Wallet>();
    Vector3 position;
    Quaternion rotation;
    Color tint;
    double ratio = 0;
    std::int64_t big = 0;
    bool open = false;
    std::string owner;

    // Counted per object and not visited in Fields, so the counts are neither saved nor compared.
    int beforeCalls = 0;
    int afterCalls = 0;

    void Fields(FieldVisitor& v) override {
        Visit(v, "currentIndex", currentIndex);
        Visit(v, "shelves", shelves);
        Visit(v, "empty", empty);
        Visit(v, "grid", grid);
        Visit(v, "stored", stored);
        Visit(v, "zones", zones);
        Visit(v, "coins", coins);
        Visit(v, "position", position);
        Visit(v, "rotation", rotation);
        Visit(v, "tint", tint);
        Visit(v, "ratio", ratio);
        Visit(v, "big", big);
        Visit(v, "open", open);
        Visit(v, "owner", owner);
    }
    void OnBeforeSerialize() override { ++beforeCalls; }
    void OnAfterDeserialize() override { ++afterCalls; }
};

// A shop with a value in every member, including the awkward ones.
inline Shop FullShop() {
    Shop shop;
    shop.currentIndex = -42;
    shop.shelves = {{3, "Tränke \"fein\"", 0.1f, Kind::Potion},
                    {0, "", -0.0f, Kind::Wood},
                    {2147483647, "tab\tline\nend\\", 3.4028235e38f, Kind::Crystal}};
    shop.grid = {{1, 2}, {}, {3}};
    shop.stored.pairs = {{"wood", 2}, {"crystal", 0}, {"potion", 11}};
    // The keys 17, 5, 9 are out of order on purpose of the comparison: a reader that sorted them
    // would fail it. Key 5 has an empty inner list, which must survive as an entry.
    shop.zones.pairs = {{17, {{"wood", 4}}}, {5, {}}, {9, {{"potion", 1}, {"wood", 3}}}};
    shop.coins->value = 25;
    shop.position = {1.5f, -2.25f, 1e-45f};
    shop.rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    shop.tint = {1.0f, 0.5f, 0.25f, 0.333333343f};
    // The sum is not the double nearest to 0.3, so writing too few digits changes it.
    shop.ratio = 0.1 + 0.2;
    // The lowest 64-bit value is built by subtraction because its magnitude does not fit in a long
    // long literal.
    shop.big = -9223372036854775807LL - 1;
    shop.open = true;
    shop.owner = "Zauberin ✨ \xF0\x9F\xA7\x99";
    return shop;
}

// Unlike ==, this tells -0.0 from 0.0, and it accepts a NaN with identical bits.
inline bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every saved member equal, floats bit for bit (so -0.0 and the smallest denormal count).
inline void ExpectSameSavedContent(const Shop& expected, const Shop& actual) {
    EXPECT_EQ(actual.currentIndex, expected.currentIndex);
    // A size mismatch returns from this helper before the loop can index past the end of actual;
    // the calling test itself carries on.
    ASSERT_EQ(actual.shelves.size(), expected.shelves.size());
    for (size_t i = 0; i < expected.shelves.size(); ++i) {
        EXPECT_EQ(actual.shelves[i].capacity, expected.shelves[i].capacity) << i;
        EXPECT_EQ(actual.shelves[i].label, expected.shelves[i].label) << i;
        EXPECT_TRUE(SameBits(actual.shelves[i].price, expected.shelves[i].price)) << i;
        EXPECT_EQ(actual.shelves[i].kind, expected.shelves[i].kind) << i;
    }
    EXPECT_EQ(actual.empty, expected.empty);
    EXPECT_EQ(actual.grid, expected.grid);
    EXPECT_EQ(actual.stored.pairs, expected.stored.pairs);
    EXPECT_EQ(actual.zones.pairs, expected.zones.pairs);
    ASSERT_NE(actual.coins, nullptr);
    EXPECT_EQ(actual.coins->value, expected.coins->value);
    EXPECT_TRUE(SameBits(actual.position.z, expected.position.z));
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_EQ(actual.tint, expected.tint);
    EXPECT_EQ(actual.ratio, expected.ratio);
    EXPECT_EQ(actual.big, expected.big);
    EXPECT_EQ(actual.open, expected.open);
    EXPECT_EQ(actual.owner, expected.owner);
}

}  // namespace engine::testing_records
