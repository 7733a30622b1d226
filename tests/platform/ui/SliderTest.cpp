#include <gtest/gtest.h>

#include "UITestSupport.h"

class SliderFixture : public UIFixture {
protected:
    Slider* Make(Slider::Direction d, float lo, float hi) {
        bool horizontal = d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
        // The throttle: a tall thin slider at the left edge, 100..700 units high.
        Vector2 size = horizontal ? Vector2(600, 60) : Vector2(60, 600);
        Slider* s = UIFactory::CreateSlider("Verticle Slider", UIFactory::CreateCanvas()->transform(), {0, 0},
                                            {400, 400}, size, d, lo, hi);
        s->onValueChanged.AddPersistentListener([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};

TEST_F(SliderFixture, ValueClampsToTheRangeAndNotifiesOnlyOnChange) {
    Slider* s = Make(Slider::Direction::BottomToTop, 0, 200);
    s->SetValue(150);
    s->SetValue(150);
    s->SetValue(500);
    s->SetValue(-30000);  // the throttle drops in one step on release
    s->SetValue(-5);
    EXPECT_EQ(changes, (std::vector<float>{150, 200, 0}));
    EXPECT_EQ(s->value(), 0);
    s->SetValue(120);
    s->maxValue = 100;  // a narrower range reads clamped at once
    EXPECT_EQ(s->value(), 100);
}

TEST_F(SliderFixture, WholeNumbersRound) {
    Slider* s = Make(Slider::Direction::LeftToRight, 0, 10);
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_EQ(s->value(), 4);
    EXPECT_NEAR(s->normalizedValue(), 0.4f, 1e-6f);
}

TEST_F(SliderFixture, SmallStepsAccumulateUpToTheTop) {
    // 25 per second at 60 frames a second for 10 s, as the held accelerator does.
    Slider* s = Make(Slider::Direction::BottomToTop, 0, 200);
    for (int i = 0; i < 600; ++i) s->SetValue(s->value() + 25.0f / 60.0f);
    EXPECT_EQ(s->value(), 200);
    EXPECT_GT(changes.size(), 470u);
}

struct DirectionCase {
    Slider::Direction direction;
    Vector2 lowEnd, highEnd;  // screen points of the ends of the slide area (slider at 400..)
};

class SliderDirections : public SliderFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirections, FillGrowsFromTheStartAndDragFollowsTheAxis) {
    const DirectionCase& c = GetParam();
    Slider* s = Make(c.direction, 0, 200);
    s->SetValue(50);
    // The fill covers the first quarter of the axis, starting at the low end.
    Rect fill = s->fillRect->GetWorldRect();
    Rect area =
        s->fillRect->transform()->parent()->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    bool vertical =
        c.direction == Slider::Direction::BottomToTop || c.direction == Slider::Direction::TopToBottom;
    float along = vertical ? fill.height / area.height : fill.width / area.width;
    EXPECT_NEAR(along, 0.25f, 1e-4f);
    EXPECT_TRUE(fill.Contains(Vector2::Lerp(c.lowEnd, c.highEnd, 0.01f)));
    EXPECT_FALSE(fill.Contains(Vector2::Lerp(c.lowEnd, c.highEnd, 0.5f)));
    // The handle sits at the end of the fill.
    EXPECT_VEC2_NEAR(s->handleRect->GetWorldRect().center(), Vector2::Lerp(c.lowEnd, c.highEnd, 0.25f),
                     1e-2f);

    // Press three quarters along: the value jumps there. Drag past either end: it stops at the range.
    int f = script->FingerDown(Vector2::Lerp(c.lowEnd, c.highEnd, 0.75f));
    Frames(1);
    EXPECT_NEAR(s->value(), 150, 0.5f);
    script->FingerMove(f, Vector2::Lerp(c.lowEnd, c.highEnd, 1.8f));
    Frames(1);
    EXPECT_EQ(s->value(), 200);
    script->FingerMove(f, Vector2::Lerp(c.lowEnd, c.highEnd, -0.7f));
    Frames(1);
    EXPECT_EQ(s->value(), 0);
    script->FingerUp(f, Vector2::Lerp(c.lowEnd, c.highEnd, -0.7f));
    Frames(1);
    // After the finger lifts, moves no longer drag.
    script->MouseMove(Vector2::Lerp(c.lowEnd, c.highEnd, 0.5f));
    Frames(1);
    EXPECT_EQ(s->value(), 0);
}

// The slider's rect: x 100..700, y 370..430 horizontal; x 370..430, y 100..700 vertical.
INSTANTIATE_TEST_SUITE_P(
    Axes, SliderDirections,
    ::testing::Values(DirectionCase{Slider::Direction::LeftToRight, {100, 400}, {700, 400}},
                      DirectionCase{Slider::Direction::RightToLeft, {700, 400}, {100, 400}},
                      DirectionCase{Slider::Direction::BottomToTop, {400, 100}, {400, 700}},
                      DirectionCase{Slider::Direction::TopToBottom, {400, 700}, {400, 100}}));

TEST_F(SliderFixture, GrabbingTheHandleDoesNotJumpIt) {
    Slider* s = Make(Slider::Direction::BottomToTop, 0, 200);
    s->SetValue(100);
    Vector2 handle = s->handleRect->GetWorldRect().center();
    int f = script->FingerDown(handle + Vector2(0, 20));  // on the knob, a little above its centre
    Frames(1);
    EXPECT_EQ(s->value(), 100);
    script->FingerMove(f, handle + Vector2(0, 20 + 60));  // a tenth of the 600 px track
    Frames(1);
    EXPECT_NEAR(s->value(), 120, 0.01f);
    script->FingerUp(f, handle);
    Frames(1);
}

TEST_F(SliderFixture, NotInteractableIgnoresDrags) {
    Slider* s = Make(Slider::Direction::BottomToTop, 0, 200);
    s->interactable = false;
    int f = script->FingerDown(Vector2(400, 650));
    script->FingerMove(f, Vector2(400, 690));
    script->FingerUp(f, Vector2(400, 690));
    Frames(1);
    EXPECT_EQ(s->value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderFixture, ToggleFlipsAndShowsItsCheckmark) {
    Canvas* canvas = UIFactory::CreateCanvas();
    Image* box = UIFactory::CreateImage("Sound", canvas->transform(), {.5f, .5f}, {}, {80, 80});
    Image* check = UIFactory::CreateImage("Check", box->transform(), {.5f, .5f}, {}, {60, 60});
    auto* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddPersistentListener([&](bool on) { seen.push_back(on); });
    script->Tap("Sound");
    Frames(1);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    script->Tap("Sound");
    Frames(1);
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
