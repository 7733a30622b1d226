// The menu panels' entrance animations, driven frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "menus/ButtonItween.h"
#include "menus/Itweeenlevel.h"
#include "menus/Itween1.h"
#include "menus/Itween2.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"

namespace {

// Plays the menu panels' opening animations in frames of 0.01 s and checks where the animated
// objects are at chosen moments. MakePanel builds the panel inactive, so a test can add its
// animation component and fill in the fields before anything plays. Show then activates the panel
// and notes the game time, and RunTo counts its seconds from that note, so Show has to come before
// RunTo. The children stay in items in creation order, and the tests read active flags, positions
// and scales back through it.
class MenuAnimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::timeScale = 1.0f;
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
    }
    void TearDown() override { platform.reset(); }

    // Runs frames of 1/100 s until `seconds` of game time have passed since the panel was shown.
    void RunTo(float seconds) {
        while (Time::time - shownAt < seconds - 1e-4f) platform->engine().Frame(0.01f);
    }
    // An inactive panel with `n` children placed at y = 100 * i.
    GameObject* MakePanel(int n) {
        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("Item" + std::to_string(i), panel->transform());
            c->transform()->localPosition = Vector3(0, 100.0f * i, 0);
            items.push_back(c);
        }
        return panel;
    }
    void Show(GameObject* panel) {
        // This frame passes while the panel is still hidden, so it does not count towards the
        // times given to RunTo.
        platform->engine().Frame(0.01f);
        panel->SetActive(true);
        shownAt = Time::time;
    }

    std::unique_ptr<Platform> platform;
    std::vector<GameObject*> items;
    // Game time of the latest Show. Opening a panel again replaces it, so RunTo then counts from
    // the reopening.
    float shownAt = 0.0f;
};

// With a delay of 0.2 s and a wait of 0.1 s the drops start at 0.2, 0.3 and 0.4 s. At 0.5 s each
// they land at 0.7, 0.8 and 0.9 s, and the sample times below sit just before or after those
// moments.
TEST_F(MenuAnimationsTest, ButtonItweenDropsThreeButtonsInTurn) {
    GameObject* panel = MakePanel(3);
    auto* drop = panel->AddComponent<ButtonItween>();
    drop->delaytimeonstart = 0.2f;
    drop->waittime = 0.1f;
    for (GameObject* g : items) drop->TotalTweenObjects.emplace_back(g);
    Show(panel);
    RunTo(0.19f);
    for (GameObject* g : items) EXPECT_FALSE(g->activeSelf()) << "none shows during the start delay";
    // Each one appears 0.1 s after the one before, starting high above its place.
    const float appears[] = {0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        // The extra 0.015 s gets past the frame that shows object i but stays well short of the
        // next start 0.1 s later, so object i + 1 can still be checked as hidden.
        RunTo(appears[i] + 0.015f);
        EXPECT_TRUE(items[i]->activeSelf()) << i;
        if (i < 2) {
            EXPECT_FALSE(items[i + 1]->activeSelf()) << i + 1;
        }
        EXPECT_GT(items[i]->transform()->localPosition.y, 1000.0f) << i;
    }
    // Each takes 0.5 s to land: the first is still on its way when the last starts, and lands first.
    RunTo(0.65f);
    EXPECT_GT(items[0]->transform()->localPosition.y, 1.0f);
    EXPECT_LT(items[0]->transform()->localPosition.y, 4000.0f);
    RunTo(0.71f);
    EXPECT_NEAR(items[0]->transform()->localPosition.y, 0.0f, 1e-2f);
    // The last object rests at y = 200, so a height above 300 means it still has over 100 units to
    // fall, 0.31 s into its drop.
    EXPECT_GT(items[2]->transform()->localPosition.y, 300.0f) << "the last is still dropping";
    RunTo(0.95f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(items[i]->transform()->localPosition.y, 100.0f * i, 1e-2f) << i;
    EXPECT_FALSE(drop->IsRunning());
}

// One frame is far less than the 5 s delay, so the sequence can only have ended here by not
// waiting out the delay for an empty list.
TEST_F(MenuAnimationsTest, ButtonItweenWithNoObjectsFinishesAtOnce) {
    GameObject* panel = MakePanel(0);
    auto* drop = panel->AddComponent<ButtonItween>();
    drop->delaytimeonstart = 5.0f;
    Show(panel);
    platform->engine().Frame(0.01f);
    EXPECT_FALSE(drop->IsRunning());
}

TEST_F(MenuAnimationsTest, HidingThePanelStopsTheSequenceAndReopeningRestartsIt) {
    GameObject* panel = MakePanel(3);
    auto* drop = panel->AddComponent<ButtonItween>();
    drop->delaytimeonstart = 0.1f;
    drop->waittime = 0.3f;
    for (GameObject* g : items) drop->TotalTweenObjects.emplace_back(g);
    Show(panel);
    // The first object starts at 0.1 s and the second is due at 0.4 s, so hiding the panel at 0.2
    // s catches the first in mid-drop and the others not yet shown.
    RunTo(0.2f);
    ASSERT_TRUE(items[0]->activeSelf());
    panel->SetActive(false);
    RunTo(1.5f);
    EXPECT_FALSE(items[1]->activeSelf()) << "objects not reached stay hidden";
    EXPECT_FALSE(items[2]->activeSelf());
    Show(panel);
    // Still inside the 0.1 s delay of the second opening. The first object was left active by the
    // first run, so the restart itself must have hidden it.
    RunTo(0.05f);
    EXPECT_FALSE(items[0]->activeSelf()) << "the sequence starts over";
    RunTo(1.4f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(items[i]->activeSelf());
        // The first object was stopped in mid-air, so this also checks that the restart aims at
        // its original place and not at the height where it was interrupted.
        EXPECT_NEAR(items[i]->transform()->localPosition.y, 100.0f * i, 1e-2f)
            << "every object ends at its place";
    }
}

TEST_F(MenuAnimationsTest, ItweeenlevelRisesFromBelow) {
    GameObject* panel = MakePanel(1);
    auto* rise = panel->AddComponent<Itweeenlevel>();
    rise->TotalTweenObjects.emplace_back(items[0]);
    Show(panel);
    RunTo(0.02f);
    EXPECT_LT(items[0]->transform()->localPosition.y, -1000.0f);
    RunTo(0.6f);
    EXPECT_NEAR(items[0]->transform()->localPosition.y, 0.0f, 1e-2f);
}

TEST_F(MenuAnimationsTest, Itween1SlidesFiveObjectsInThreeTenthsApart) {
    GameObject* panel = MakePanel(5);
    auto* slide = panel->AddComponent<Itween1>();
    // The component has five separate fields in place of a list; pointers to them let one loop
    // fill them in order.
    Ref<GameObject>* slots[] = {&slide->o1, &slide->o2, &slide->o3, &slide->o4, &slide->o5};
    for (int i = 0; i < 5; ++i) *slots[i] = items[i];
    Show(panel);
    for (int i = 0; i < 5; ++i) {
        // The slides start at 0.5, 0.8, 1.1, 1.4 and 1.7 s. RunTo can only move forward, which
        // holds here: object 0 is last sampled at 0.75 s and object 1 first at 0.78 s.
        const float start = 0.5f + 0.3f * i;
        RunTo(start - 0.02f);
        EXPECT_NEAR(items[i]->transform()->localPosition.x, 4000.0f, 1e-2f) << i << " waits off to the side";
        RunTo(start + 0.25f);  // linear: half way
        // Covering 4000 units in 0.5 s moves an object 80 units a frame, so a tolerance of 100
        // allows for being one frame off.
        EXPECT_NEAR(items[i]->transform()->localPosition.x, 2000.0f, 100.0f) << i;
    }
    RunTo(2.25f);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(items[i]->transform()->localPosition.x, 0.0f, 1e-2f) << i;
}

TEST_F(MenuAnimationsTest, Itween2PopsInAgainOnEveryOpening) {
    GameObject* panel = MakePanel(2);
    auto* pop = panel->AddComponent<Itween2>();
    for (GameObject* g : items) pop->o1.emplace_back(g);
    for (int round = 0; round < 2; ++round) {
        Show(panel);
        RunTo(0.01f);
        for (GameObject* g : items) EXPECT_LT(g->transform()->localScale.x, 0.5f) << "round " << round;
        RunTo(0.55f);
        for (GameObject* g : items) EXPECT_EQ(g->transform()->localScale, Vector3::one) << "round " << round;
        // Hiding the panel makes the next Show a real activation. The second round then begins
        // from full scale, so the small scale it expects must come from the animation resetting
        // the objects.
        panel->SetActive(false);
    }
}

}  // namespace
