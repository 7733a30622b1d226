#pragma once
// A headless platform with the scenes between levels registered and a fresh in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/GameManager.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceSettings.h"
#include "scenes/FlowScenes.h"
#include "services/RateScript.h"

class FlowSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        GameManager::levelScore = 0;
        MarlowindLevelSelection::selectedLevel = 0;
        LevelThemeMountain::selectedLevel = 0;
        LevelthemPark::selectedLevel = 0;
        RateScript::rateCount = 0;
        // Nobody answers the notification permission dialog in scene tests.
        ServiceSettings::current().notificationPermission = "granted";
        Time::timeScale = 1.0f;
        platform = std::make_unique<Platform>(PlatformOptions{true, screenWidth, screenHeight});
        RegisterFlowScenes();
        // Stand-ins for the level scenes, so the flow can be followed into them.
        for (const char* name : {"InGame1", "InGame2", "InGame"})
            SceneManager::RegisterScene(name, -1, [](Scene&) { GameObject::Create("LevelRoot"); });
    }
    void TearDown() override {
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
    }

    Engine& engine() { return platform->engine(); }
    ScriptedInputBackend& input() { return *platform->scripted(); }
    void Frames(int n) { engine().RunFrames(n); }
    void Seconds(float s) { engine().RunSeconds(s); }
    std::string Active() const { return SceneManager::GetActiveScene().name; }
    // Loads a scene and runs the frame that builds it plus one for Start.
    void Open(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    // Runs frames until the active scene is `scene` or the budget runs out.
    bool RunUntilScene(const std::string& scene, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && Active() != scene; ++i) Frames(1);
        return Active() == scene;
    }

    int screenWidth = 1280, screenHeight = 720;  // pixels; set before SetUp for another window shape
    std::unique_ptr<Platform> platform;
};
