// The very first run: the consent dialog comes up over the splash, stays over the menu, and nothing under
// it takes a tap until the player answers it.
#include <gtest/gtest.h>

#include <string>

#include "menus/MarloWindMainMenu.h"
#include "menus/VideoController.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "services/AdServicesFixture.h"

namespace {

class FirstRunConsentTest : public AdServicesFixture {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        VideoController::skipSplash = false;
        RegisterGameScenes();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        AdServicesFixture::TearDown();
    }

    // The topmost thing a tap at this fraction of the screen lands on belongs to the consent dialog.
    static bool DialogOnTop(float fx, float fy) {
        const Vector2 p(fx * Screen::width, fy * Screen::height);
        Graphic* g = UIModule::Get()->Raycast(p);
        for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
            if (t->gameObject()->name == "ConsentForm") return true;
        return false;
    }
    static void ExpectDialogOverEverything(const std::string& where) {
        for (auto [fx, fy] :
             {std::pair{0.5f, 0.5f}, {0.02f, 0.02f}, {0.98f, 0.98f}, {0.1f, 0.7f}, {0.9f, 0.2f}})
            EXPECT_TRUE(DialogOnTop(fx, fy)) << where << " at " << fx << ", " << fy;
    }
};

TEST_F(FirstRunConsentTest, DialogIsModalOverTheSplashAndTheMenuUntilAnswered) {
    SceneManager::LoadScene(0);
    Frames(1);
    net = &AdsModule::Get()->network();
    ASSERT_GE(RunUntil([&] { return net->IsConsentFormShown(); }, 60), 0);
    ASSERT_EQ(Active(), "Start");
    Frames(2);
    ExpectDialogOverEverything("splash");

    // The splash plays out under it and the loading screen opens the menu.
    ASSERT_TRUE(RunUntilScene("Menu", 1200));
    Seconds(2.0f);  // the menu's entrance and its banner
    ASSERT_TRUE(net->IsConsentFormShown());
    ExpectDialogOverEverything("menu");

    // A player tapping the menu's buttons through the dialog gets nowhere (these lie clear of the
    // dialog's own two buttons).
    for (const char* name :
         {"LoadOnPlay", "LoadOnSettings", "BuildEnvironment", "AboutUs", "OnExitButtonClicked"}) {
        ASSERT_TRUE(input().Tap(name)) << name;
        Frames(3);
    }
    Seconds(1.0f);
    EXPECT_EQ(Active(), "Menu");
    ASSERT_NE(MarloWindMainMenu::instance, nullptr);
    EXPECT_FALSE(MarloWindMainMenu::instance->quitPage->gameObject()->activeSelf());
    EXPECT_FALSE(MarloWindMainMenu::instance->aboutuspage->activeSelf());

    // Answered, the dialog goes and the menu plays.
    ASSERT_TRUE(net->IsConsentFormShown());
    ASSERT_TRUE(input().Tap("ConsentAccept"));
    Frames(2);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 1);
    ASSERT_TRUE(input().Tap("LoadOnPlay"));
    EXPECT_TRUE(RunUntilScene("LevelSelection", 120));
}

}  // namespace
