/*
 * Checks that equally seeded generators give the same integers, that integer ranges exclude their
 * maximum, and that random floats and points in the unit sphere stay within their bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 5);
        EXPECT_EQ(x, b.Range(0, 5));
        if (x != c.Range(0, 5)) differs = true;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5) << "the maximum is excluded";
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    // With 1000 draws from three values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 1000; ++i) seen.insert(a.Range(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(a.InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
}
