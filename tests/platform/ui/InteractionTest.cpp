/*
 * Sends scripted taps, holds and mouse moves to a small HUD and checks which controls react and
 * how they are tinted. The HUD buttons' listeners change counters or a flag on Control, so a test
 * queues input through script, runs a frame to have it delivered, and then reads Control.
 * GroupedButtons reuses that HUD with a CanvasGroup laid over the brake. The DrawOrder tests stand
 * apart: they send no input and look at the vertices that the canvases produce.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

// The HUD of a level: pause button, held accelerator, brake, a pause page over everything.
class HudInteraction : public UIFixture {
protected:
    struct Control : Behaviour {
        int pauses = 0, brakes = 0;
        bool walking = false;
        void Pause() { ++pauses; }
        void Break() { ++brakes; }
        Control() {
            // Registering makes the methods bindable by name, which is how SetUp attaches them.
            // The string passed there has to match the method, so the brake button uses "Break".
            REGISTER_METHOD(Control, Pause);
            REGISTER_METHOD(Control, Break);
        }
    };

    void SetUp() override {
        UIFixture::SetUp();
        canvas = UIFactory::CreateCanvas("HUD");
        control = GameObject::Create("Control")->AddComponent<Control>();
        pause = UIFactory::CreateButton("pauseBtn", canvas->transform(), {1, 1}, {-80, -80}, {120, 120});
        pause->onClick.AddPersistentListener(control, "Pause");
        accel = UIFactory::CreateButton("Accelerator", canvas->transform(), {1, 0}, {-150, 150}, {200, 200});
        // A hold is the time between two events, so the accelerator listens for down and up, where
        // the other two buttons act on a completed click.
        accel->onPointerDown.AddPersistentListener([this] { control->walking = true; });
        accel->onPointerUp.AddPersistentListener([this] { control->walking = false; });
        brake = UIFactory::CreateButton("Brake", canvas->transform(), {0, 0}, {150, 150}, {200, 200});
        brake->onClick.AddPersistentListener(control, "Break");
    }
    Canvas* canvas = nullptr;
    Control* control = nullptr;
    Button *pause = nullptr, *accel = nullptr, *brake = nullptr;
};

TEST_F(HudInteraction, TapOnAButtonCallsItsBoundOperationOnce) {
    ASSERT_TRUE(script->Tap("pauseBtn"));
    EXPECT_EQ(control->pauses, 0);  // queued for the next frame's input
    Frames(1);
    EXPECT_EQ(control->pauses, 1);
    Frames(3);
    EXPECT_EQ(control->pauses, 1);
    EXPECT_FALSE(script->Tap("noSuchButton"));
}

TEST_F(HudInteraction, HeldAcceleratorStaysDownWhileOtherFingersTap) {
    ASSERT_TRUE(script->Press("Accelerator"));
    Frames(1);
    EXPECT_TRUE(control->walking);
    EXPECT_TRUE(accel->isPressed());
    Frames(30);
    EXPECT_TRUE(control->walking);
    script->Tap("Brake");  // a second finger
    Frames(1);
    EXPECT_EQ(control->brakes, 1);
    EXPECT_TRUE(control->walking);
    ASSERT_TRUE(script->Release("Accelerator"));
    Frames(1);
    EXPECT_FALSE(control->walking);
    EXPECT_FALSE(accel->isPressed());
}

TEST_F(HudInteraction, ClickNeedsTheUpOverTheSameButton) {
    int finger = script->FingerDown(pause->rectTransform()->GetWorldRect().center());
    Frames(1);
    script->FingerMove(finger, Vector2(960, 540));  // slides off onto nothing
    script->FingerUp(finger, Vector2(960, 540));
    Frames(1);
    EXPECT_EQ(control->pauses, 0);
    // Down on the brake, up on the pause button: neither clicks.
    finger = script->FingerDown(brake->rectTransform()->GetWorldRect().center());
    // Down and up are both queued before a single frame here, yet each must still be matched to
    // the button it landed on.
    script->FingerUp(finger, pause->rectTransform()->GetWorldRect().center());
    Frames(1);
    EXPECT_EQ(control->pauses, 0);
    EXPECT_EQ(control->brakes, 0);
}

TEST_F(HudInteraction, HidingAHeldButtonEndsTheHold) {
    script->Press("Accelerator");
    Frames(1);
    ASSERT_TRUE(control->walking);
    canvas->gameObject()->SetActive(false);  // a page replaces the HUD while the finger is still down
    // No frame runs before this check, so deactivating the canvas must itself fire onPointerUp,
    // which clears walking. Otherwise walking would stay true after the HUD has gone.
    EXPECT_FALSE(control->walking);
    canvas->gameObject()->SetActive(true);
    script->Release("Accelerator");
    Frames(1);
    EXPECT_FALSE(control->walking);
    EXPECT_FALSE(accel->isPressed());
}

TEST_F(HudInteraction, NonInteractableButtonSwallowsTheTapWithoutActing) {
    pause->interactable = false;
    script->Tap("pauseBtn");
    Frames(1);
    EXPECT_EQ(control->pauses, 0);
    // The raycast still finds something at the button's centre, so a disabled button takes the tap
    // instead of letting it fall through.
    EXPECT_NE(ui->Raycast(pause->rectTransform()->GetWorldRect().center()), nullptr);
    pause->interactable = true;
    script->Tap("pauseBtn");
    Frames(1);
    EXPECT_EQ(control->pauses, 1);
}

TEST_F(HudInteraction, TopmostElementTakesTheTap) {
    // A page drawn after the HUD covers the brake.
    Image* page = UIFactory::CreateImage("pausePage", canvas->transform(), {.5f, .5f}, {}, {1920, 1080},
                                         Color(0, 0, 0, 0.5f));
    // The name only sets where the tap lands, not who receives it: the page was added last and
    // covers the brake.
    script->Tap("Brake");
    Frames(1);
    EXPECT_EQ(control->brakes, 0);
    page->raycastTarget = false;
    script->Tap("Brake");
    Frames(1);
    EXPECT_EQ(control->brakes, 1);
    // A higher sorting order wins over hierarchy order.
    page->raycastTarget = true;
    Canvas* top = UIFactory::CreateCanvas("Top", 5);
    // Over has the brake's exact rect, and Top's order of 5 puts it above the page too, which
    // takes taps again. brakes therefore stays at the 1 from the tap before.
    Button* over = UIFactory::CreateButton("Over", top->transform(), {0, 0}, {150, 150}, {200, 200});
    int overClicks = 0;
    over->onClick.AddPersistentListener([&] { ++overClicks; });
    script->Tap("Brake");
    Frames(1);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(control->brakes, 1);
}

struct GroupCase {
    float alpha;
    bool interactable, blocksRaycasts;
    bool buttonClicks;     // the grouped button reacts
    bool tapReachesBelow;  // the button underneath the group gets it
};

class GroupedButtons : public HudInteraction, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupedButtons, CanvasGroupGatesTapsLikeAStandardEngine) {
    const GroupCase& c = GetParam();
    // A popup group over the brake with its own button on the same spot.
    RectTransform* popup =
        UIFactory::CreateRect("Popup", canvas->transform(), {0, 0}, {150, 150}, {200, 200});
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = c.alpha;
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocksRaycasts;
    // Has to be a child of popup for the group to apply. It fills the popup, so the tap at (150,
    // 150) lies over both this button and the brake.
    Button* ok = UIFactory::CreateButton("closeAiHelp", popup->transform(), {.5f, .5f}, {}, {200, 200});
    int oks = 0;
    ok->onClick.AddPersistentListener([&] { ++oks; });
    script->TapAt(Vector2(150, 150));
    Frames(1);
    EXPECT_EQ(oks, c.buttonClicks ? 1 : 0);
    EXPECT_EQ(control->brakes, c.tapReachesBelow ? 1 : 0);
}

// Alpha changes neither result. The brake gets the tap exactly when blocksRaycasts is false, and
// the grouped button clicks when both flags are true; with alpha 0 and both flags set it still
// clicks.
INSTANTIATE_TEST_SUITE_P(Groups, GroupedButtons,
                         ::testing::Values(
                             //        alpha  interactable blocks  clicks  below
                             GroupCase{1.0f, true, true, true, false},
                             GroupCase{1.0f, false, true, false, false},  // visible but dead: still a wall
                             GroupCase{0.0f, true, true, true, false},    // invisible yet still catching taps
                             GroupCase{0.0f, false, true, false, false},
                             GroupCase{0.0f, false, false, false,
                                       true},  // hidden the right way: taps pass through
                             GroupCase{1.0f, true, false, false, true}));

TEST_F(HudInteraction, PressTintsTheButtonAndDisabledGreysIt) {
    Image* img = static_cast<Image*>(accel->targetGraphic.get());
    script->Press("Accelerator");
    Frames(1);
    // The tint is read after a draw each time. The last step changes interactable and draws with
    // no frame between, so drawing alone has to bring the tint up to date.
    DrawOnce();
    EXPECT_EQ(img->stateTint, accel->colors.pressedColor);
    script->Release("Accelerator");
    Frames(1);
    DrawOnce();
    EXPECT_EQ(img->stateTint, accel->colors.normalColor);
    accel->interactable = false;
    DrawOnce();
    EXPECT_EQ(img->stateTint, accel->colors.disabledColor);
}

TEST_F(HudInteraction, MouseHoverHighlights) {
    Image* img = static_cast<Image*>(pause->targetGraphic.get());
    script->MouseMove(pause->rectTransform()->GetWorldRect().center());
    Frames(1);
    EXPECT_TRUE(pause->isPointerInside());
    DrawOnce();
    EXPECT_EQ(img->stateTint, pause->colors.highlightedColor);
    script->MouseMove(Vector2(5, 1000));
    Frames(1);
    EXPECT_FALSE(pause->isPointerInside());
    // The pointer was last moved away from the button, so the click has to use the position given
    // with the down and the up.
    script->MouseDown(0, pause->rectTransform()->GetWorldRect().center());
    script->MouseUp(0, pause->rectTransform()->GetWorldRect().center());
    Frames(1);
    EXPECT_EQ(control->pauses, 1);
}

class DrawOrder : public UIFixture {};

TEST_F(DrawOrder, ParentsBeforeChildrenSiblingsInOrderAndHiddenOnesSkipped) {
    Canvas* back = UIFactory::CreateCanvas("Back", 0);
    Canvas* front = UIFactory::CreateCanvas("Front", 1);
    // Created front first: sorting order still puts Back's content underneath.
    Image* f = UIFactory::CreateImage("F", front->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.6f));
    Image* a = UIFactory::CreateImage("A", back->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.1f));
    Image* a1 = UIFactory::CreateImage("A1", a->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.2f));
    Image* b = UIFactory::CreateImage("B", back->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.3f));
    Image* hidden = UIFactory::CreateImage("H", back->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.4f));
    Image* off = UIFactory::CreateImage("O", back->transform(), {0, 0}, {}, {10, 10}, Color(0, 0, 0.5f));
    hidden->gameObject()->SetActive(false);
    off->SetEnabled(false);
    (void)f, (void)a1, (void)b;
    // Each image carries its own blue value as a tag and draws one quad of six vertices, so
    // reading every sixth vertex lists the images in draw order. 0.4 and 0.5 must be missing: one
    // belongs to an inactive object, the other to a disabled component.
    auto order = [&] {
        std::vector<float> tags;
        DrawList2D list = DrawOnce();
        for (size_t i = 0; i < list.vertices().size(); i += 6) tags.push_back(list.vertices()[i].color.b);
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.6f}));
    // A1 moves along with its parent A, so the tag 0.3 goes ahead of both 0.1 and 0.2.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(order(), (std::vector<float>{0.3f, 0.1f, 0.2f, 0.6f}));
    front->sortingOrder = -1;
    EXPECT_EQ(order(), (std::vector<float>{0.6f, 0.3f, 0.1f, 0.2f}));
}

TEST_F(DrawOrder, LateFrameFillsTheMainListEveryFrame) {
    UIFactory::CreateImage("A", UIFactory::CreateCanvas()->transform(), {0, 0}, {}, {10, 10});
    // Starts the list empty, so the six vertices of the one quad must come from the next frame.
    DrawList2D::Main().Clear();
    Frames(1);
    EXPECT_EQ(DrawList2D::Main().vertices().size(), 6u);
    EXPECT_EQ(ui->drawnGraphics(), 1);
}
