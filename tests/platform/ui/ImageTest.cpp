/*
 * Checks how an Image turns its fill amount, sprite and colours into vertices. The amount is first
 * tested by itself for clamping. The ImageDraw tests then place a 200 by 200 image at a known
 * spot, set its fields, call DrawOnce and compare the returned list with areas or corners worked
 * out by hand. RadialFill runs one such check over a table of sweeps.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

class FillAmountClamp : public UIFixture, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(FillAmountClamp, StaysWithinZeroAndOne) {
    auto [set, expected] = GetParam();
    Image* img =
        UIFactory::CreateImage("Fill", UIFactory::CreateCanvas()->transform(), {.5f, .5f}, {}, {100, 100});
    img->SetFillAmount(set);
    EXPECT_FLOAT_EQ(img->fillAmount(), expected);
}

INSTANTIATE_TEST_SUITE_P(Values, FillAmountClamp,
                         ::testing::Values(std::pair{-0.5f, 0.0f}, std::pair{0.0f, 0.0f},
                                           std::pair{0.3f, 0.3f}, std::pair{1.0f, 1.0f},
                                           std::pair{1.7f, 1.0f}));

TEST(FillAmount, RepeatedIncrementsStopAtOne) {
    // The throttle's fill bar adds a little every frame for as long as the accelerator is held.
    Image img;
    img.SetFillAmount(0);
    // 0.09/60 is 0.0015 a step, so 1 is reached after about 667 steps and the rest push against
    // the limit. On the way down, 0.35/60 a step reaches 0 after about 172.
    for (int i = 0; i < 2000; ++i) img.SetFillAmount(img.fillAmount() + 0.09f / 60.0f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
    for (int i = 0; i < 2000; ++i) img.SetFillAmount(img.fillAmount() - 0.35f / 60.0f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);
}

class ImageDraw : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        img = UIFactory::CreateImage("Pie", UIFactory::CreateCanvas()->transform(), {0, 0}, {}, {200, 200});
        img->rectTransform()->pivot = Vector2(0, 0);
        img->rectTransform()->anchoredPosition = Vector2(100, 100);  // covers 100..300 both ways
        img->type = Image::Type::Filled;
    }
    Image* img = nullptr;
    // Must match the rect that SetUp builds, since the expected areas are computed from it.
    const Rect box{100, 100, 200, 200};
};

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    Rect quadrantFull;   // a quadrant that must be fully covered (width 0: none)
    Rect quadrantEmpty;  // a quadrant that must be empty (width 0: none)
};

class RadialFill : public ImageDraw, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFill, CoversTheFillAmountOfTheRectFromItsOrigin) {
    const RadialCase& c = GetParam();
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    DrawList2D list = DrawOnce();
    // At 0.75 both areas should be 30000 of the box's 40000. The triangle area may be off by 1,
    // the covered area by 1% of the box, which is 400.
    EXPECT_NEAR(TriangleArea(list), c.amount * box.width * box.height, 1.0);
    EXPECT_NEAR(CoveredArea(list, box), c.amount * box.width * box.height, box.width * box.height * 0.01);
    if (c.quadrantFull.width > 0) {
        EXPECT_NEAR(CoveredArea(list, c.quadrantFull, 50), c.quadrantFull.width * c.quadrantFull.height, 1.0);
    }
    if (c.quadrantEmpty.width > 0) {
        EXPECT_EQ(CoveredArea(list, c.quadrantEmpty, 50), 0.0);
    }
}

// Quadrants of the 100..300 box.
constexpr Rect kBL{100, 100, 100, 100}, kBR{200, 100, 100, 100}, kTL{100, 200, 100, 100},
    kTR{200, 200, 100, 100};
constexpr Rect kNone{};

// For example, 0.75 clockwise from the bottom fills bottom-left, top-left and top-right and leaves
// bottom-right empty. 0.125 covers just half of bottom-left, so it has no full quadrant to name.
INSTANTIATE_TEST_SUITE_P(
    Pies, RadialFill,
    ::testing::Values(
        //         amount  origin                  clockwise  full   empty
        RadialCase{0.25f, Image::Origin360Bottom, true, kBL, kTR},   // bottom, clockwise: sweeps to the left
        RadialCase{0.25f, Image::Origin360Bottom, false, kBR, kTL},  // anticlockwise: to the right
        RadialCase{0.25f, Image::Origin360Top, true, kTR, kBL},
        RadialCase{0.25f, Image::Origin360Right, true, kBR, kTL},
        RadialCase{0.5f, Image::Origin360Left, true, kTL, kBR},  // left then over the top
        RadialCase{0.125f, Image::Origin360Bottom, true, kNone, kTL},
        RadialCase{0.75f, Image::Origin360Bottom, true, kTR, kBR},
        RadialCase{0.625f, Image::Origin360Bottom, true, kNone, kBR},  // ends at the top-right corner
        RadialCase{1.0f, Image::Origin360Bottom, true, kBR, kNone}));

// The area check of RadialFill would fail for this amount: the left half gives 20000 and the
// triangle past the top about 3633, so 23633 rather than 0.6 x 40000 = 24000.
TEST_F(ImageDraw, RadialEdgeFollowsTheAngleLikeAClockHand) {
    // Areas match the amount at multiples of 1/8; in between, the edge sits at amount x 360 degrees.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin360Bottom;
    img->SetFillAmount(0.6f);  // 216 degrees clockwise from the bottom: 36 degrees past the top
    DrawList2D list = DrawOnce();
    ASSERT_FALSE(list.vertices().empty());
    // Relies on the end of the sweep being the last vertex emitted. The centre is (200, 200) and
    // the top edge 100 above it, so x should be 200 + 100 x tan 36, about 272.65.
    Vector2 last = list.vertices().back().pos;
    EXPECT_VEC2_NEAR(last, Vector2(200 + 100 * std::tan(36 * Mathf::Deg2Rad), 300), 1e-2f);
}

TEST_F(ImageDraw, EmptyFillDrawsNothing) {
    img->fillMethod = Image::FillMethod::Radial360;
    img->SetFillAmount(0);
    EXPECT_TRUE(DrawOnce().vertices().empty());
}

TEST_F(ImageDraw, HorizontalAndVerticalFillsCropRectAndTextureTogether) {
    // Cropping the rect alone would squeeze the whole sprite into the strip. At 0.25 a fill from
    // the right covers x 250 to 300 and takes u from 0.75 to 1, so the visible part keeps its
    // scale.
    img->sprite = std::make_shared<Texture>(4, 4);
    img->SetFillAmount(0.25f);
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect rect, uv;
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, {100, 100, 50, 200}, {0, 0, 0.25f, 1}},
        {Image::FillMethod::Horizontal, Image::Right, {250, 100, 50, 200}, {0.75f, 0, 0.25f, 1}},
        {Image::FillMethod::Vertical, Image::Bottom, {100, 100, 200, 50}, {0, 0, 1, 0.25f}},
        {Image::FillMethod::Vertical, Image::Top, {100, 250, 200, 50}, {0, 0.75f, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        DrawList2D list = DrawOnce();
        ASSERT_EQ(list.vertices().size(), 6u);
        const auto& v = list.vertices();
        // AddQuad order: bottom-left first, top-right third.
        EXPECT_VEC2_NEAR(v[0].pos, c.rect.min(), 1e-3f);
        EXPECT_VEC2_NEAR(v[2].pos, c.rect.max(), 1e-3f);
        EXPECT_VEC2_NEAR(v[0].uv, c.uv.min(), 1e-5f);
        EXPECT_VEC2_NEAR(v[2].uv, c.uv.max(), 1e-5f);
        EXPECT_EQ(list.batches()[0].texture, img->sprite);
    }
}

TEST_F(ImageDraw, PreserveAspectFitsTheSpriteInsideTheRect) {
    img->type = Image::Type::Simple;
    img->sprite = std::make_shared<Texture>(40, 20);  // 2:1 in a square rect
    img->preserveAspect = true;
    // The centred pivot and the position of 200 keep the rect at 100..300. The 2:1 sprite then
    // gets the full width of 200 and a height of 100, centred between y 150 and 250.
    img->rectTransform()->pivot = Vector2(0.5f, 0.5f);
    img->rectTransform()->anchoredPosition = Vector2(200, 200);
    DrawList2D list = DrawOnce();
    ASSERT_EQ(list.vertices().size(), 6u);
    EXPECT_VEC2_NEAR(list.vertices()[0].pos, Vector2(100, 150), 1e-3f);
    EXPECT_VEC2_NEAR(list.vertices()[2].pos, Vector2(300, 250), 1e-3f);
}

TEST_F(ImageDraw, ColourAndCanvasGroupAlphaReachTheVertices) {
    img->type = Image::Type::Simple;
    img->color = Color(1, 0.5f, 0.25f, 0.8f);
    // The group sits on the canvas, the image's parent, so its alpha has to be inherited: 0.8 x
    // 0.5 = 0.4, with green left at 0.5.
    auto* group = img->transform()->parent()->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    DrawList2D list = DrawOnce();
    ASSERT_FALSE(list.vertices().empty());
    Color c = list.vertices()[0].color;
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    // At zero alpha the image is left out of the list rather than drawn transparent.
    group->alpha = 0;
    EXPECT_TRUE(DrawOnce().vertices().empty());
}
