#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/pool/IdleIdSet.h"

using namespace magicshop;

namespace {

// `count` run-time ids (negative) whose probe runs start at `home` in a table of 16 slots.
std::vector<int> IdsAt(size_t home, int count, int& searchFrom) {
    std::vector<int> ids;
    for (; static_cast<int>(ids.size()) < count; --searchFrom)
        if (IdleIdSet::HomeSlot(searchFrom, 16) == home) ids.push_back(searchFrom);
    return ids;
}

}  // namespace

// Removal shifts later entries of a probe run back into the hole; the runs here cross the end of
// the table, where a wrong shift loses an entry or moves one before its own home.
TEST(IdleIdSet, RemovalKeepsEveryEntryOfARunThatWrapsRoundTheTable) {
    int search = -1;
    std::vector<int> at15 = IdsAt(15, 3, search);
    std::vector<int> at14 = IdsAt(14, 3, search);
    std::vector<int> at0 = IdsAt(0, 1, search);
    struct Case {
        const char* name;
        std::vector<int> inserted;  // in this order, so that each takes the slot the name says
        int removed;
    } cases[] = {
        {"hole at the start of the table", {at15[0], at15[1], at15[2]}, at15[1]},
        {"hole before the end", {at14[0], at14[1], at14[2]}, at14[0]},
        {"entry at its home after the hole", {at15[0], at0[0]}, at15[0]},
        {"mixed run", {at14[0], at15[0], at14[1], at0[0], at15[1]}, at14[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdleIdSet set;
        for (int id : c.inserted) set.Insert(id);
        ASSERT_EQ(set.Capacity(), 16u);
        set.Erase(c.removed);
        EXPECT_FALSE(set.Contains(c.removed));
        for (int id : c.inserted) {
            if (id != c.removed) {
                EXPECT_TRUE(set.Contains(id)) << id;
            }
        }
        EXPECT_EQ(set.Size(), c.inserted.size() - 1);
    }
}

// The table against the standard set through growth and many insertions and removals.
TEST(IdleIdSet, AgreesWithAStandardSet) {
    IdleIdSet set;
    std::unordered_set<int> reference;
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    };
    for (int step = 0; step < 20000; ++step) {
        int id = -1 - static_cast<int>(next() % 3000);
        if (next() % 3 == 0) {
            set.Erase(id);
            reference.erase(id);
        } else {
            set.Insert(id);
            reference.insert(id);
        }
    }
    EXPECT_EQ(set.Size(), reference.size());
    for (int id = -1; id >= -3000; --id) ASSERT_EQ(set.Contains(id), reference.count(id) != 0) << id;
    EXPECT_FALSE(set.Contains(0));
}
