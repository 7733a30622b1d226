/*
 * Checks text from bytes to drawn quads: UTF-8 decoding, then font measuring and glyph baking,
 * then the layout and drawing of a Text element. The later stages lean on the earlier ones, since
 * wrapping and best fit are judged by MeasureText and drawn batches are compared with the font's
 * atlas textures. Sizes matter throughout, because each atlas belongs to a size bucket and the
 * canvas scale decides which bucket a label uses. Tests that need the default font are skipped
 * where it is missing.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/Utf8.h"

struct Utf8Case {
    std::string bytes;
    std::u32string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesOrReplaces) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected);
}

// For the two-byte case, C3 gives the bits 3 and A9 gives 0x29, so 3 * 64 + 0x29 = 0xE9. A
// malformed sequence yields one U+FFFD as a whole, not one per byte. Some literals are split
// because a \x escape swallows every hex digit after it: "\x80b" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Decoding,
                         ::testing::Values(Utf8Case{"2:09", U"2:09"}, Utf8Case{"caf\xC3\xA9", U"caf\u00E9"},
                                           Utf8Case{"\xE2\x82\xAC"
                                                    "5",
                                                    U"\u20AC"
                                                    "5"},                                // euro sign
                                           Utf8Case{"\xF0\x9F\x8E\xA2", U"\U0001F3A2"},  // four bytes
                                           Utf8Case{"a\x80"
                                                    "b",
                                                    U"a\uFFFD"
                                                    "b"},  // stray continuation
                                           Utf8Case{"\xC3"
                                                    "A",
                                                    U"\uFFFD"
                                                    "A"},  // cut short: the next byte survives
                                           Utf8Case{"\xC0\xAF", U"\uFFFD"},      // overlong slash
                                           Utf8Case{"\xED\xA0\x80", U"\uFFFD"},  // surrogate
                                           Utf8Case{"\xE2\x82", U"\uFFFD"}));    // truncated at the end

class FontMetrics : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A skip in SetUp keeps the test body from running, which is why the tests use font
        // without checking it.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontMetrics, MeasureAddsAdvancesAndScalesWithSize) {
    float one = font->MeasureText("0", 20).x;
    EXPECT_GT(one, 5.0f);
    EXPECT_NEAR(font->MeasureText("0000", 20).x, 4 * one, 1e-3f);  // digits have no kerning pairs
    // Twice the size and four digits make eight single advances, so widths must scale linearly and
    // not be rounded to whole pixels.
    EXPECT_NEAR(font->MeasureText("0000", 40).x, 8 * one, 1e-3f);
    EXPECT_NEAR(font->MeasureText("", 20).x, 0.0f, 1e-6f);
}

TEST_F(FontMetrics, LinesStackByLineHeightAndTheWidestWins) {
    Vector2 two = font->MeasureText("00\n0000", 30);
    EXPECT_NEAR(two.y, 2 * font->LineHeight(30), 1e-3f);
    EXPECT_NEAR(two.x, font->MeasureText("0000", 30).x, 1e-3f);
    // Descent is negative below the baseline, so subtracting it gives the full height of a line's
    // glyphs. Stacked lines must be at least that far apart.
    EXPECT_GT(font->LineHeight(30), font->Ascent(30) - font->Descent(30) - 1e-3f);
}

TEST_F(FontMetrics, KerningTightensPairsThatNeedIt) {
    float pair = font->MeasureText("AV", 100).x;
    float apart = font->Advance(U'A', 100) + font->Advance(U'V', 100);
    EXPECT_LT(font->Kerning(U'A', U'V', 100), 0.0f);
    EXPECT_NEAR(pair, apart + font->Kerning(U'A', U'V', 100), 1e-3f);
}

TEST_F(FontMetrics, MultiByteCharactersMeasureAsOneGlyph) {
    // Two bytes, one character: measuring byte by byte would add up two advances.
    EXPECT_NEAR(font->MeasureText("\xC3\xA9", 24).x, font->Advance(U'\u00E9', 24), 1e-4f);
    EXPECT_TRUE(font->HasGlyph(U'\u00E9'));
}

TEST_F(FontMetrics, BoldIsWider) {
    auto bold = Font::Default(true);
    // A missing bold font fails the test here, whereas a missing regular one skips it.
    ASSERT_TRUE(bold);
    EXPECT_GT(bold->MeasureText("Level Complete", 32).x, font->MeasureText("Level Complete", 32).x);
}

TEST_F(FontMetrics, GlyphsAreBakedIntoTheBucketAtlas) {
    // Sizes round up to a bucket, 37 to 40, a size that is itself a bucket stays, and anything too
    // large is held at 256.
    EXPECT_EQ(Font::BucketFor(37.0f), 40);
    EXPECT_EQ(Font::BucketFor(8.0f), 8);
    EXPECT_EQ(Font::BucketFor(1000.0f), 256);
    const Font::Glyph& g = font->GetGlyph(U'W', 40);
    ASSERT_FALSE(g.empty);
    const auto& tex = font->AtlasTexture(40);
    int covered = 0;
    for (int y = static_cast<int>(g.atlas.y); y < static_cast<int>(g.atlas.yMax()); ++y)
        for (int x = static_cast<int>(g.atlas.x); x < static_cast<int>(g.atlas.xMax()); ++x)
            covered += tex->GetPixel(x, y).a > 0.5f;
    // Over a fifth of the glyph's rectangle must be more than half opaque, which a blank atlas or
    // a rectangle pointing at an unused area would not reach.
    EXPECT_GT(covered, g.atlas.width * g.atlas.height / 5);
    EXPECT_TRUE(font->GetGlyph(U' ', 40).empty);
}

TEST_F(FontMetrics, AtlasGrowsWithoutLosingGlyphs) {
    // The glyph is copied, so its atlas rectangle is the one from before the growth. Reading the
    // same pixel afterwards shows that growing leaves baked glyphs where they were.
    const Font::Glyph first = font->GetGlyph(U'A', 256);
    // This handle is taken once and read again after the growth, so the atlas must grow within the
    // same texture object.
    auto tex = font->AtlasTexture(256);
    Color before =
        tex->GetPixel(static_cast<int>(first.atlas.center().x), static_cast<int>(first.atlas.center().y));
    int startHeight = tex->height();
    // 58 characters at the largest bucket, enough to overflow the starting height.
    for (char32_t c = U'A'; c <= U'z'; ++c) font->GetGlyph(c, 256);
    EXPECT_GT(tex->height(), startHeight);
    Color after =
        tex->GetPixel(static_cast<int>(first.atlas.center().x), static_cast<int>(first.atlas.center().y));
    EXPECT_EQ(before.a, after.a);
}

class TextLayout : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        text = UIFactory::CreateText("Label", UIFactory::CreateCanvas()->transform(), "", 40, {.5f, .5f}, {},
                                     {400, 200});
    }
    // Bounds of the drawn glyph quads.
    Rect InkBounds() {
        DrawList2D list = DrawOnce();
        if (list.vertices().empty()) return Rect();
        // The bounds start from a real vertex. Starting from zero would stretch them to the
        // screen's origin.
        Vector2 mn = list.vertices()[0].pos, mx = mn;
        for (auto& v : list.vertices()) {
            mn = Vector2::Min(mn, v.pos);
            mx = Vector2::Max(mx, v.pos);
        }
        return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
    }
    Text* text = nullptr;
};

TEST_F(TextLayout, WrapsAtWordsAndBreaksWordsTooLongForALine) {
    text->text = "tap to start the ride";
    // The extra unit keeps rounding from pushing an exact fit onto the next line, yet is too
    // little to let "the" in. The space at the break belongs to neither line.
    float w = text->GetFont()->MeasureText("tap to start", 40).x + 1;
    auto lines = text->WrapLines(w, 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"tap to start");
    EXPECT_EQ(lines[1], U"the ride");
    text->text = "rollercoaster";
    lines = text->WrapLines(text->GetFont()->MeasureText("roller", 40).x + 1, 40);
    // Only a minimum, since the rest of the word, "coaster", may itself need another break.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"roller");
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text->WrapLines(10, 40).size(), 1u);
}

TEST_F(TextLayout, AlignmentPlacesTheInkInTheRect) {
    text->text = "240";
    Rect rect = text->rectTransform()->GetWorldRect();  // 760..1160 x 440..640
    text->alignment = TextAnchor::MiddleCenter;
    Rect ink = InkBounds();
    EXPECT_NEAR(ink.center().x, rect.center().x, 4.0f);
    EXPECT_NEAR(ink.center().y, rect.center().y, 12.0f);  // digits sit above the baseline
    text->alignment = TextAnchor::UpperLeft;
    ink = InkBounds();
    EXPECT_NEAR(ink.xMin(), rect.xMin(), 6.0f);
    EXPECT_LT(ink.yMax(), rect.yMax() + 0.01f);
    // Y grows upwards, so the top edge is yMax. The 20 pixels allow for the gap between the top of
    // the line and the top of the digits.
    EXPECT_GT(ink.yMax(), rect.yMax() - 20.0f);
    text->alignment = TextAnchor::LowerRight;
    ink = InkBounds();
    EXPECT_NEAR(ink.xMax(), rect.xMax(), 6.0f);
    EXPECT_GT(ink.yMin(), rect.yMin() - 0.01f);
    EXPECT_LT(ink.yMin(), rect.yMin() + 20.0f);
}

TEST_F(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    text->text = "Level Failed";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 300;
    auto f = text->GetFont();
    // Works out the fit separately from ResolvedFontSize. Only the gaps between lines count as
    // full line heights, so two lines take one LineHeight plus Ascent minus Descent.
    auto fits = [&](float size) {
        auto lines = text->WrapLines(400, size);
        float h = (lines.size() - 1) * f->LineHeight(size) + f->Ascent(size) - f->Descent(size);
        bool narrow = true;
        for (auto& l : lines) {
            std::string utf8(l.begin(), l.end());  // ASCII here
            narrow = narrow && f->MeasureText(utf8, size).x <= 400;
        }
        return narrow && h <= 200;
    };
    float wrapped = text->ResolvedFontSize({400, 200});
    EXPECT_TRUE(fits(wrapped));
    // One unit more must fail, otherwise any size that is merely small enough would pass.
    EXPECT_FALSE(fits(wrapped + 1));
    // On one line it has to be smaller.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    float single = text->ResolvedFontSize({400, 200});
    EXPECT_LE(f->MeasureText("Level Failed", single).x, 400.0f);
    EXPECT_GT(f->MeasureText("Level Failed", single + 1).x, 400.0f);
    EXPECT_LT(single, wrapped);
    text->resizeTextMaxSize = 20;
    // Both layouts had room for more than 20, so here the maximum decides and not the rectangle.
    EXPECT_EQ(text->ResolvedFontSize({400, 200}), 20.0f);
}

TEST_F(TextLayout, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
    text->text = "2:09 \xC3\xA9";
    DrawList2D list = DrawOnce();
    // Five visible glyphs at six vertices each make 30. The accented letter is two bytes but one
    // quad.
    EXPECT_EQ(list.vertices().size(), 6u * 5);  // the space has no ink
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, text->GetFont()->AtlasTexture(40));
    text->color = Color(1, 0, 0, 0.5f);
    EXPECT_EQ(DrawOnce().vertices()[0].color, Color(1, 0, 0, 0.5f));
}

TEST_F(TextLayout, SmallerScreensUseASmallerAtlasBucket) {
    text->text = "Go";
    DrawOnce();
    // Kept from the full-size draw, to show that the half-scale label has moved to another texture
    // and is not the 40 bucket shrunk.
    auto big = text->GetFont()->AtlasTexture(40);
    SetScreen(960, 540);  // canvas scale 0.5: 40 units are 20 pixels
    DrawList2D list = DrawOnce();
    ASSERT_FALSE(list.batches().empty());
    EXPECT_EQ(list.batches()[0].texture, text->GetFont()->AtlasTexture(20));
    EXPECT_NE(list.batches()[0].texture, big);
}
