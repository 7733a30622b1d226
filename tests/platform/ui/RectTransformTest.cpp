#include <gtest/gtest.h>

#include "UITestSupport.h"

using RectLayout = UIFixture;

struct ScaleCase {
    int w, h;
    float match;
    float expected;
};

class CanvasScale : public UIFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FollowsWidthAndHeightInLogSpace) {
    const ScaleCase& c = GetParam();
    SetScreen(c.w, c.h);
    Canvas* canvas = UIFactory::CreateCanvas();
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->GetScaleFactor(), c.expected, 1e-4f);
}

// The game's canvases keep the whole 1920 x 1080 design in every window: the canvas grows along the
// window's longer side instead of cutting the design off.
class CanvasExpand : public UIFixture {};

TEST_F(CanvasExpand, KeepsTheReferenceRectInsideEveryWindowShape) {
    Canvas* canvas = UIFactory::CreateCanvas();
    ASSERT_EQ(canvas->uiScaleMode, Canvas::ScaleMode::Expand);
    struct Shape {
        int w, h;
        float scale;  // pixels per unit: the tighter of the two sides
    };
    for (const Shape& s : {Shape{1280, 720, 2.0f / 3.0f}, Shape{2400, 1080, 1.0f}, Shape{720, 1280, 0.375f},
                           Shape{1080, 2400, 0.5625f}}) {
        SetScreen(s.w, s.h);
        EXPECT_NEAR(canvas->GetScaleFactor(), s.scale, 1e-4f) << s.w << "x" << s.h;
        const Rect units = canvas->RootLayout().localRect;
        EXPECT_GE(units.width, 1920.0f - 1e-2f) << s.w << "x" << s.h;
        EXPECT_GE(units.height, 1080.0f - 1e-2f) << s.w << "x" << s.h;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(
                             //        w     h     match  scale
                             ScaleCase{1920, 1080, 0.5f, 1.0f}, ScaleCase{960, 540, 0.5f, 0.5f},
                             ScaleCase{3840, 1080, 0.5f, 1.41421356f},  // twice as wide: sqrt 2
                             ScaleCase{3840, 1080, 0.0f, 2.0f}, ScaleCase{3840, 1080, 1.0f, 1.0f},
                             ScaleCase{1280, 720, 0.5f, 2.0f / 3.0f},
                             ScaleCase{1080, 1920, 0.5f, 1.0f}));  // portrait: 0.5625 and 1.777 cancel

struct PlacementCase {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect at1080p;  // screen pixels on 1920x1080
    Rect at540p;   // and on 960x540 (canvas scale 0.5)
};

class RectPlacement : public UIFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, MatchesAnchorsAndPivotAtTwoScreenSizes) {
    const PlacementCase& c = GetParam();
    Canvas* canvas = UIFactory::CreateCanvas();
    RectTransform* r = UIFactory::CreateRect("E", canvas->transform());
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.position;
    r->sizeDelta = c.size;
    for (auto [w, h, expected] : {std::tuple{1920, 1080, c.at1080p}, std::tuple{960, 540, c.at540p}}) {
        SetScreen(w, h);
        Rect got = r->GetWorldRect();
        EXPECT_NEAR(got.x, expected.x, 1e-3f) << w << "x" << h;
        EXPECT_NEAR(got.y, expected.y, 1e-3f) << w << "x" << h;
        EXPECT_NEAR(got.width, expected.width, 1e-3f) << w << "x" << h;
        EXPECT_NEAR(got.height, expected.height, 1e-3f) << w << "x" << h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectPlacement,
    ::testing::Values(
        // anchorMin   anchorMax    pivot        position      size         1080p rect                540p
        // rect centred box
        PlacementCase{{.5f, .5f},
                      {.5f, .5f},
                      {.5f, .5f},
                      {0, 0},
                      {200, 100},
                      {860, 490, 200, 100},
                      {430, 245, 100, 50}},
        // hung from the top-right corner by its own top-right corner, 10 units in
        PlacementCase{
            {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1710, 970, 200, 100}, {855, 485, 100, 50}},
        // bottom-left corner, pivot at the bottom-left
        PlacementCase{{0, 0}, {0, 0}, {0, 0}, {20, 30}, {50, 60}, {20, 30, 50, 60}, {10, 15, 25, 30}},
        // stretched across the width, 100 tall at the bottom, 40 in from each side
        PlacementCase{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {-80, 100}, {40, 0, 1840, 100}, {20, 0, 920, 50}},
        // full stretch with a 10 unit margin all round
        PlacementCase{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}, {5, 5, 950, 530}},
        // pivot off-centre: the position moves the pivot, the rect hangs from it
        PlacementCase{{.5f, .5f},
                      {.5f, .5f},
                      {.25f, .75f},
                      {100, 0},
                      {400, 200},
                      {960, 390, 400, 200},
                      {480, 195, 200, 100}}));

TEST_F(RectLayout, ChildrenPlaceInsideTheirParentsRect) {
    Canvas* canvas = UIFactory::CreateCanvas();
    RectTransform* panel = UIFactory::CreateRect("Panel", canvas->transform(), {0, 0}, {0, 0}, {400, 300});
    panel->pivot = Vector2(0, 0);
    panel->anchoredPosition = Vector2(100, 50);
    RectTransform* child = UIFactory::CreateRect("Child", panel->transform(), {1, 1}, {0, 0}, {40, 20});
    child->pivot = Vector2(1, 1);
    Rect r = child->GetWorldRect();
    EXPECT_NEAR(r.x, 460, 1e-3f);  // panel spans x 100..500, y 50..350
    EXPECT_NEAR(r.y, 330, 1e-3f);
    EXPECT_NEAR(r.width, 40, 1e-3f);
}

TEST_F(RectLayout, TransformScaleAndPositionMoveTheElementAndItsChildren) {
    Canvas* canvas = UIFactory::CreateCanvas();
    RectTransform* panel =
        UIFactory::CreateRect("Panel", canvas->transform(), {.5f, .5f}, {0, 0}, {200, 200});
    RectTransform* child = UIFactory::CreateRect("Child", panel->transform(), {1, 1}, {0, 0}, {20, 20});
    panel->transform()->localScale = Vector3(2, 2, 1);
    // Scaled about the pivot (the screen centre): 400x400 and the child's centre moves out twice as far.
    EXPECT_EQ(panel->GetWorldRect(), Rect(760, 340, 400, 400));
    EXPECT_VEC2_NEAR(child->GetWorldRect().center(), Vector2(1160, 740), 1e-3f);
    EXPECT_NEAR(child->GetWorldRect().width, 40, 1e-3f);
    // A zero scale hides the element in a point (a page shown and hidden by its scale).
    panel->transform()->localScale = Vector3(0, 0, 1);
    EXPECT_EQ(panel->GetWorldRect().width, 0.0f);
    panel->transform()->localScale = Vector3::one;
    panel->transform()->localPosition = Vector3(0, -152, 0);
    EXPECT_NEAR(panel->GetWorldRect().y, 440 - 152, 1e-3f);
}

TEST_F(RectLayout, DrawnRectMatchesGetWorldRect) {
    SetScreen(1280, 720);
    Canvas* canvas = UIFactory::CreateCanvas();
    Image* img = UIFactory::CreateImage("I", canvas->transform(), {1, 0}, {-100, 100}, {100, 50});
    DrawList2D list = DrawOnce();
    ASSERT_EQ(list.vertices().size(), 6u);
    Rect r = img->rectTransform()->GetWorldRect();
    Vector2 mn = list.vertices()[0].pos, mx = list.vertices()[0].pos;
    for (auto& v : list.vertices()) {
        mn = Vector2::Min(mn, v.pos);
        mx = Vector2::Max(mx, v.pos);
    }
    EXPECT_VEC2_NEAR(mn, r.min(), 1e-3f);
    EXPECT_VEC2_NEAR(mx, r.max(), 1e-3f);
    EXPECT_NEAR(r.width, 100 * 2.0f / 3.0f, 1e-3f);
}
