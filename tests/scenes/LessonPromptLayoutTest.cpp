// The level's lesson and tilt prompts, on the real level scene under its banner, keep inside the window
// and clear of the timer, the speed panel and each other, at every window shape.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/KeepClear.h"
#include "scenes/LevelScene.h"
#include "services/AdServicesFixture.h"
#include "services/RateScript.h"
#include "scenes/WindowShapeFixture.h"

namespace {

using Shape = WindowShape;

// Runs the one layout test once per window shape; the shape goes to the fixture's constructor, so
// it is fixed before the fixture's own set-up runs.
class LessonPromptLayoutTest : public WindowShapeFixture, public ::testing::WithParamInterface<Shape> {
public:
    // GetParam is static, which is why it can be called here before the WithParamInterface base,
    // second in the list, has been constructed.
    LessonPromptLayoutTest() : WindowShapeFixture(GetParam()) {}
};

TEST_P(LessonPromptLayoutTest, PromptsKeepInsideAndClearOfTheTimerTheSpeedPanelAndEachOther) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 2);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    MarlowindLevelSelection::selectedLevel = 2;
    Open("InGame1");
    // Waits up to 900 frames for the level to hand over control and stops at the first active
    // frame; the assertion after it tells a slow opening from a layout fault.
    for (int i = 0; i < 900 && !GameManager::gameIsActive; ++i) Frames(1);
    ASSERT_TRUE(GameManager::gameIsActive);
    GameManager* gm = GameManager::_instance;
    ASSERT_NE(gm, nullptr);
    Frames(kLatency + 3);  // the level's banner is up
    // Every prompt at once, the worst a level could do.
    const std::vector<std::pair<std::string, GameObject*>> prompts = {
        {"handStopAnimation", gm->handStopAnimation.get()},
        {"trackSwitchHandAnim", gm->trackSwitchHandAnim.get()},
        {"ShowTiltpop", gm->ShowTiltpop.get()},
        {"RightTilt_Help", gm->RightTilt_Help.get()},
        {"LeftTilt_Help", gm->LeftTilt_Help.get()}};
    for (auto& [name, p] : prompts) {
        ASSERT_NE(p, nullptr) << name;
        p->SetActive(true);
    }
    // Lets the newly activated prompts run through the frame loop before their rectangles are
    // measured.
    Frames(2);

    std::vector<std::pair<std::string, Rect>> pieces;
    // An ASSERT inside a lambda returns from the lambda only, so the test body has to check
    // HasFatalFailure after the calls before it trusts the list.
    auto add = [&pieces](const std::string& name, GameObject* g) {
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->activeInHierarchy()) << name;
        pieces.emplace_back(name, g->GetComponent<RectTransform>()->GetWorldRect());
    };
    add("timer", gm->timer.get());
    add("Speedometer", gm->HUD->transform()->Find("Speedometer")->gameObject());
    for (auto& [name, p] : prompts) add(name, p);
    if (HasFatalFailure()) return;

    const Rect screen(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // Starts at 2 because the first two entries are the timer and the speed panel; only the
    // prompts are held to the window here. Touching an edge still counts as inside.
    for (size_t i = 2; i < pieces.size(); ++i) {
        const Rect& r = pieces[i].second;
        EXPECT_TRUE(r.xMin() >= screen.xMin() && r.xMax() <= screen.xMax() && r.yMin() >= screen.yMin() &&
                    r.yMax() <= screen.yMax())
            << pieces[i].first << " leaves the window";
    }
    // Takes each pair once, with j starting after i: seven pieces give 21 pairs, the timer against
    // the speed panel among them.
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(pieces[i].second.Overlaps(pieces[j].second))
                << pieces[i].first << " overlaps " << pieces[j].first;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonPromptLayoutTest,
                         ::testing::Values(Shape{1280, 720}, Shape{2400, 1080}, Shape{720, 1280},
                                           Shape{1080, 2400}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             // Names each run after its shape, for example 1280x720, so a failure
                             // shows which window broke.
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// The shift search on its own: nearest clear place, downwards first, inside the screen.
TEST(KeepClearShift, FindsTheNearestClearPlace) {
    // Heights grow upwards, so a negative shift moves the prompt down. In the last case going up
    // would need a foot at 560 and a top at 660, past the screen's 600, and the panel fills
    // everything below, so the shift stays 0.
    const Rect screen(0, 0, 1000, 600);
    const Rect prompt(400, 400, 200, 100);  // 400..500 high
    struct Case {
        const char* name;
        std::vector<Rect> blocked;
        float shift;
    } cases[] = {
        {"nothing in the way", {}, 0.0f},
        {"a timer over its top half steps down below it",
         {Rect(450, 450, 100, 100)},
         -60.0f},                                                             // 340..440 < 450-10
        {"a panel below its foot steps up", {Rect(0, 0, 1000, 470)}, 80.0f},  // 480..580
        {"no clear place leaves it where it was", {Rect(450, 450, 100, 100), Rect(0, 0, 1000, 440)}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(KeepClear::ClearShift(prompt, screen, c.blocked, 10.0f, 10.0f), c.shift) << c.name;
}

}  // namespace
