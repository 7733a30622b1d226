#include <gtest/gtest.h>

#include "platform/math/Rect.h"

namespace {

struct ContainsCase {
    Vector2 p;
    bool inside;
};

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r(10, 20, 100, 50);
    const ContainsCase cases[] = {
        {{10, 20}, true},  {{109.99f, 69.99f}, true}, {{110, 30}, false},
        {{50, 70}, false}, {{9.99f, 30}, false},      {{60, 45}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
}

TEST(Rect, EdgesAndCentre) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(Rect, NegativeSizeStillCoversItsArea) {
    const Rect r(10, 10, -4, -4);
    EXPECT_TRUE(r.Contains({8, 8}));
    EXPECT_FALSE(r.Contains({11, 8}));
    EXPECT_TRUE(r.Overlaps(Rect(7, 7, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 10, 2, 2)));
}

}  // namespace
