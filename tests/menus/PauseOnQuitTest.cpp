// The back key in a level toggles the pause page through the level controller.
#include <gtest/gtest.h>

#include <memory>

#include "level/GameManager.h"
#include "menus/PauseOnQuit.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"

namespace {

// Sends Escape through scripted input and checks the pause page, the pause flag and the time
// scale. SetUp puts PauseOnQuit on the same object as a disabled GameManager, whose pause toggle
// still answers. The flags and the time scale are static, so they are reset both before and after
// each test.
class PauseOnQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::timeScale = 1.0f;
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        BuildScope scope;
        GameObject* go = GameObject::Create("GameManager");
        gm = go->AddComponent<GameManager>();
        gm->SetEnabled(false);  // only its pause toggle is under test, not the level start
        pausePage = GameObject::Create("PausePage");
        pausePage->SetActive(false);
        gm->pausePage = pausePage;
        go->AddComponent<PauseOnQuit>();
    }
    void TearDown() override {
        platform.reset();
        Time::timeScale = 1.0f;
        GameManager::gameIsActive = GameManager::gameIsPause = false;
    }
    void Back() {
        // The tap is only queued here; the frame that follows is what lets the components see it.
        platform->scripted()->TapKey(KeyCode::Escape);
        platform->engine().Frame(1.0f / 60.0f);
    }

    std::unique_ptr<Platform> platform;
    GameManager* gm = nullptr;
    GameObject* pausePage = nullptr;
};

TEST_F(PauseOnQuitTest, BackKeyPausesWhileDrivingAndResumes) {
    platform->engine().Frame(1.0f / 60.0f);
    ASSERT_EQ(GameManager::_instance, gm);
    GameManager::gameIsActive = true;
    Back();
    EXPECT_TRUE(pausePage->activeSelf());
    EXPECT_TRUE(GameManager::gameIsPause);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    Back();
    EXPECT_FALSE(pausePage->activeSelf());
    EXPECT_FALSE(GameManager::gameIsPause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseOnQuitTest, BackKeyDuringTheOpeningKeepsTimeRunning) {
    platform->engine().Frame(1.0f / 60.0f);
    // gameIsActive is still false from SetUp, so the press arrives before driving has begun and
    // must not open the page.
    Back();
    EXPECT_FALSE(pausePage->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseOnQuitTest, NoControllerNoEffect) {
    Object::Destroy(gm);
    // The frame lets the destruction go through before the instance pointer is checked.
    platform->engine().Frame(1.0f / 60.0f);
    ASSERT_EQ(GameManager::_instance, nullptr);
    // With the level marked active, the absent controller is the only thing left that can keep the
    // press from pausing.
    GameManager::gameIsActive = true;
    Back();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
