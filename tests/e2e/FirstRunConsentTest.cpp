// The very first run: the title sequence plays with no dialog over it; then the consent dialog comes up
// over the menu, nothing under it takes a tap until the player answers it, and only then does the
// notification permission dialog open.
#include <gtest/gtest.h>

#include <string>

#include "menus/MarloWindMainMenu.h"
#include "platform/services/OnlineServices.h"
#include "platform/ui/ModalQueue.h"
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
        ServiceSettings::current().notificationPermission = "ask";
        RegisterGameScenes();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        AdServicesFixture::TearDown();
    }

    // The topmost thing a tap at this fraction of the screen lands on belongs to the dialog `root`.
    static bool DialogOnTop(const std::string& root, float fx, float fy) {
        const Vector2 p(fx * Screen::width, fy * Screen::height);
        Graphic* g = UIModule::Get()->Raycast(p);
        for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
            if (t->gameObject()->name == root) return true;
        return false;
    }
    static void ExpectDialogOverEverything(const std::string& root, const std::string& where) {
        for (auto [fx, fy] :
             {std::pair{0.5f, 0.5f}, {0.02f, 0.02f}, {0.98f, 0.98f}, {0.1f, 0.7f}, {0.9f, 0.2f}})
            EXPECT_TRUE(DialogOnTop(root, fx, fy)) << root << " over the " << where << " at " << fx << ", " << fy;
    }
    // A player tapping the menu's buttons through the dialog gets nowhere (these lie clear of the
    // dialogs' own buttons).
    void ExpectMenuUntouchable() {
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
    }
};

TEST_F(FirstRunConsentTest, TitleSequenceIsSeenThenOneDialogAtATimeModalOverTheMenu) {
    SceneManager::LoadScene(0);
    Frames(1);
    net = &AdsModule::Get()->network();
    ASSERT_NE(OnlineServices::Current(), nullptr);
    AndroidDevice& device = OnlineServices::Current()->device();
    device.mode = AndroidDevice::PromptMode::Ask;

    // Both dialogs are asked for while the splash plays; neither covers it.
    ASSERT_GE(RunUntil([&] { return net->IsConsentFormWaiting() && device.dialogWaiting(); }, 60), 0);
    // The permission is asked at start, the form once the consent information is in: that order holds.
    EXPECT_EQ(ModalQueue::Get()->current(), "TitleSequence");
    EXPECT_EQ(ModalQueue::Get()->waiting(), (std::vector<std::string>{"PermissionDialog", "ConsentForm"}));
    int splashFrames = 0;
    while (Active() == "Start" && splashFrames < 1200) {
        ASSERT_FALSE(net->IsConsentFormShown()) << "frame " << splashFrames;
        ASSERT_EQ(device.dialog(), nullptr) << "frame " << splashFrames;
        Frames(1);
        ++splashFrames;
    }
    EXPECT_GE(splashFrames / 60.0f, VideoController::kVideoLength - 0.2f) << "the whole sequence plays";

    // The permission dialog comes first; the consent form waits behind it.
    ASSERT_TRUE(RunUntilScene("Menu", 1200));
    Seconds(2.0f);  // the menu's entrance and its banner
    ASSERT_NE(device.dialog(), nullptr);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_TRUE(net->IsConsentFormWaiting());
    ExpectDialogOverEverything("PermissionDialog", "menu");
    ExpectMenuUntouchable();

    // Answered, it goes and the consent form takes its place, as modal.
    ASSERT_TRUE(input().Tap("PermissionAllow"));
    Frames(2);
    EXPECT_EQ(device.dialog(), nullptr);
    ASSERT_TRUE(net->IsConsentFormShown());
    EXPECT_EQ(ModalQueue::Get()->current(), "ConsentForm");
    ExpectDialogOverEverything("ConsentForm", "menu");
    ExpectMenuUntouchable();

    // Answered too, the menu plays.
    ASSERT_TRUE(input().Tap("ConsentAccept"));
    Frames(2);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 1);
    EXPECT_EQ(ModalQueue::Get()->current(), "");
    ASSERT_TRUE(input().Tap("LoadOnPlay"));
    EXPECT_TRUE(RunUntilScene("LevelSelection", 120));
}

}  // namespace
