/*
 * Checks that a tap on the screen reaches OnMouseDown on the 3D object under it, and when it must
 * not. The fixture puts a camera at z = -10 and a tappable box at the origin, so the box sits at
 * the screen centre. Tests tap by object name or by screen point, run a frame to deliver the tap,
 * then compare tap counters. The counters are never reset, so later expectations include earlier
 * taps.
 */
#include <gtest/gtest.h>

#include "../ui/UITestSupport.h"
#include "platform/input/Picking.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFactory.h"

// A tappable 3D object: the level's in-world buttons (sound toggle, pause page buttons) work this way.
struct Tappable : Behaviour {
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};

class Picking3D : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->localPosition = Vector3(0, 0, -10);  // looking down +Z at the origin
        cam->AddComponent<Camera>();
        box = MakeBox("SOUNDON", Vector3(0, 0, 0));
    }
    GameObject* MakeBox(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->localPosition = at;
        go->AddComponent<BoxCollider>();
        go->AddComponent<Tappable>();
        return go;
    }
    int Taps(GameObject* go) { return go->GetComponent<Tappable>()->taps; }
    GameObject* box = nullptr;
};

TEST_F(Picking3D, TapOnAColliderCallsOnMouseDownOfItsBehaviours) {
    // Taps(box) keeps reading the first Tappable, so the added one is followed through its own
    // pointer.
    auto* second = box->AddComponent<Tappable>();
    ASSERT_TRUE(script->Tap("SOUNDON"));
    Frames(1);
    EXPECT_EQ(Taps(box), 1);
    EXPECT_EQ(second->taps, 1);
    second->SetEnabled(false);
    script->Tap("SOUNDON");
    Frames(1);
    EXPECT_EQ(Taps(box), 2);
    EXPECT_EQ(second->taps, 1);  // disabled behaviours are left out
}

TEST_F(Picking3D, ScreenPointOfAColliderIsItsCentreThroughTheCamera) {
    auto p = ScriptedInputBackend::ScreenPointOf("SOUNDON");
    ASSERT_TRUE(p.has_value());
    EXPECT_VEC2_NEAR(*p, Vector2(960, 540), 0.5f);
    // The camera is at z = -10 looking along +Z, so z = -20 is 10 units behind it. With no screen
    // point to aim at, Tap reports failure.
    box->transform()->localPosition = Vector3(0, 0, -20);  // behind the camera
    EXPECT_FALSE(ScriptedInputBackend::ScreenPointOf("SOUNDON").has_value());
    EXPECT_FALSE(script->Tap("SOUNDON"));
}

TEST_F(Picking3D, NearestColliderWinsAndMissesCallNothing) {
    // This box is 7 units from the camera and the first one is 10, both on the same line of sight.
    GameObject* near = MakeBox("homeBtn", Vector3(0, 0, -3));  // in front of the first box
    script->TapAt(Vector2(960, 540));
    Frames(1);
    EXPECT_EQ(Taps(near), 1);
    EXPECT_EQ(Taps(box), 0);
    script->TapAt(Vector2(20, 20));
    Frames(1);
    // The sum is still 1 from the first tap, so the tap near the corner added nothing.
    EXPECT_EQ(Taps(near) + Taps(box), 1);
}

TEST_F(Picking3D, TriggersAreNotTappable) {
    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    script->TapAt(Vector2(960, 540));
    Frames(1);
    EXPECT_EQ(Taps(box), 0);
}

TEST_F(Picking3D, UiAboveAColliderTakesTheTap) {
    Canvas* canvas = UIFactory::CreateCanvas();
    // The panel is centred on the screen and so covers the box's screen point.
    Image* panel = UIFactory::CreateImage("aiHelpPopUp", canvas->transform(), {.5f, .5f}, {}, {400, 400});
    script->Tap("SOUNDON");
    Frames(1);
    EXPECT_EQ(Taps(box), 0);
    // A panel that lets taps through, or a hidden one, leaves the collider tappable.
    panel->raycastTarget = false;
    script->Tap("SOUNDON");
    Frames(1);
    EXPECT_EQ(Taps(box), 1);
    panel->raycastTarget = true;
    panel->gameObject()->SetActive(false);
    script->Tap("SOUNDON");
    Frames(1);
    EXPECT_EQ(Taps(box), 2);
}

TEST_F(Picking3D, HeldButtonsDoNotLeakDownsToTheScene) {
    Canvas* canvas = UIFactory::CreateCanvas();
    UIFactory::CreateButton("Accelerator", canvas->transform(), {.5f, .5f}, {}, {300, 300});
    script->Press("Accelerator");
    Frames(10);
    script->Release("Accelerator");
    Frames(1);
    EXPECT_EQ(Taps(box), 0);
    // Counts downs over the whole hold, so a repeat sent in any of the held frames would show here
    // as well.
    EXPECT_EQ(input->mouseDownsSent(), 0);
}
