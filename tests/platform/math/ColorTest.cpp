/*
 * Checks how Color unpacks hex values, fills in a default alpha, and blends and combines its
 * channels.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

namespace {

TEST(Color, FromHexSplitsChannels) {
    // The bytes run red, green, blue from the top: FF is 255, 80 is 128, 00 is 0. Alpha comes from
    // the second argument.
    Color c = Color::FromHex(0xFF8000, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_EQ(Color::FromHex(0xFFFFFF), Color::white);
}

TEST(Color, DefaultsAndConstants) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
}

TEST(Color, LerpClampsAndOperatorsAreComponentWise) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    Color mid = Color::Lerp(Color::clear, Color::white, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(Color(0.5f, 1, 0, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(Color(0.25f, 0.5f, 0, 1) * 2.0f, Color(0.5f, 1, 0, 2));
    // Sums are not clamped: two opaque colours add up to alpha 2.
    EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
}

}  // namespace
