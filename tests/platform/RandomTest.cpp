/*
 * Draws many numbers from seeded generators and judges them by the set of values reached, the
 * extremes and the repeatability. Each test builds its own generators from fixed seeds and shares
 * none with the others.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.hpp"

using engine::Random;

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndReachEveryValue) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(r.Range(3, 3), 3);   // an empty range gives its lower bound
    EXPECT_EQ(r.Range(-4, -3), -4);
}

TEST(RandomTest, RealDrawsStayWithinBothBounds) {
    Random r(7);
    // Both start on the wrong side of the range, so the first draw replaces them: 10 is above 4
    // and 0 is below 2.5.
    float lo = 10, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(2.5f, 4.f);
        ASSERT_GE(v, 2.5f);
        ASSERT_LE(v, 4.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 2.51f);
    EXPECT_GT(hi, 3.99f);
}

TEST(RandomTest, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, ColourRangePickAndRandomColour) {
    Random r(3);
    engine::ColorRange range{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}};
    std::set<int> picked;
    for (int i = 0; i < 300; ++i) {
        auto c = r.Pick(range);
        // Sorts a pick by its first non-zero channel: red gives 0, green gives 1, and the third
        // colour, with r and g both 0, gives 2.
        picked.insert(c.r ? 0 : c.g ? 1 : 2);
    }
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(r.Pick({}), engine::Color32{});
    for (int i = 0; i < 100; ++i) {
        auto c = r.ColorHSV();
        EXPECT_EQ(c.a, 1.f);
        for (float ch : {c.r, c.g, c.b}) {
            EXPECT_GE(ch, 0.f);
            EXPECT_LE(ch, 1.f);
        }
    }
}
