/*
 * Checks that a resource type is a value identified by its name, so that equality, hash and
 * dictionary lookup agree for objects built separately. No scene or registry is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "core/collections/SerializedDictionary.h"
#include "kit/resources/ResourceType.h"

using namespace magicshop;

TEST(ResourceType, TypesMadeFromTheSameNameAreTheSameKindEverywhere) {
    ResourceType a("Potion");
    // Joined at run time, so the two names come from separate strings and equality has to rest on
    // the text.
    ResourceType b(std::string("Pot") + "ion");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.ToString(), "ResourceType.Potion");
    EXPECT_EQ(b.Value(), "Potion");

    std::unordered_map<ResourceType, int> counts{{a, 3}};
    EXPECT_EQ(counts.at(b), 3);
    SerializedDictionary<ResourceType, int> saved;
    saved.Add(a, 5);
    EXPECT_TRUE(saved.ContainsKey(b));
    EXPECT_FALSE(saved.Add(b, 6)) << "the same key, whichever object names it";

    ResourceType herb("Herb");
    EXPECT_FALSE(a == herb);
    EXPECT_FALSE(a.Equals(herb));
    EXPECT_FALSE(ResourceType("potion") == a) << "names compare ordinally, case included";
}

TEST(ResourceType, AMissingOtherIsNeverEqualAndAMissingValueHashesToZero) {
    ResourceType a("Potion");
    // The cast picks the pointer overload, where null stands for a missing other object.
    EXPECT_FALSE(a.Equals(static_cast<const ResourceType*>(nullptr)));
    EXPECT_TRUE(a.Equals(&a));
    ResourceType none;
    EXPECT_EQ(none.GetHashCode(), 0u);
    EXPECT_EQ(none.ToString(), "ResourceType.");
    EXPECT_NE(a.GetHashCode(), 0u);
}
