#pragma once
// A headless platform for the level controller: a fresh in-memory store, level content files written to
// a scratch resources folder, stand-in result scenes that record their loads, and a controller built
// with the scene objects it drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameStatics.h"
#include "content/LevelContentBuilder.h"
#include "level/GameManager.h"
#include "level/MarlowindTimer.h"
#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

class LevelFlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        ResetGameStatics();
        savedRoot_ = Resources::Root();
        root_ = std::filesystem::temp_directory_path() /
                ("coaster-flow-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "levels");
        Resources::SetRoot(root_);
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        for (const char* name : {"LevelComplete", "LevelFailed", "Loading", "Menu", "Stage"})
            SceneManager::RegisterScene(name, -1,
                                        [this, n = std::string(name)](Scene&) { loads.push_back(n); });
    }
    void TearDown() override {
        platform.reset();
        Resources::SetRoot(savedRoot_);
        std::filesystem::remove_all(root_);
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
    }

    // A short straight level under this resource name.
    void WriteLevel(const std::string& name, const std::string& extra = "") {
        std::ofstream(root_ / "levels" / (name + ".json"))
            << R"({"pieces": [{"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 20]}}])" << extra
            << "}";
        LevelContentBuilder::RegisterLevelPrefabs();
    }

    // Theme, level key and the theme screen's static, as the level selection leaves them.
    static void Choose(int theme, int level) {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        ThemeLevel::Set(theme, level);
    }

    // The controller with a HUD, a pause page, a timer with its text and the two cameras. Runs the
    // frame that starts it.
    GameManager* Build() {
        {
            BuildScope scope;
            hud = GameObject::Create("HUD");
            pausePage = GameObject::Create("PausePage");
            timerObj = GameObject::Create("Timer");
            timer = timerObj->AddComponent<MarlowindTimer>();
            timerText = GameObject::Create("TimerText", timerObj->transform())->AddComponent<Text>();
            timer->timerTxt = timerText;
            timerObj->SetActive(false);
            mainCam = GameObject::Create("Main Camera");
            mainCam->tag = "MainCamera";
            mainCam->AddComponent<Camera>();
            cartCam = GameObject::Create("CartCamera");
            cartCam->SetActive(false);
            auto* go = GameObject::Create("GameManager");
            gm = go->AddComponent<GameManager>();
            gm->HUD = hud;
            gm->pausePage = pausePage;
            gm->timer = timerObj;
            gm->maincamera = mainCam;
            gm->cartcamera = cartCam;
        }
        Frames(1);
        return gm;
    }

    Engine& engine() { return platform->engine(); }
    void Frames(int n) { engine().RunFrames(n); }
    void Seconds(float s) { engine().RunSeconds(s); }
    bool Loaded(const std::string& scene) const {
        return std::find(loads.begin(), loads.end(), scene) != loads.end();
    }

    std::unique_ptr<Platform> platform;
    std::vector<std::string> loads;
    GameManager* gm = nullptr;
    GameObject* hud = nullptr;
    GameObject* pausePage = nullptr;
    GameObject* timerObj = nullptr;
    MarlowindTimer* timer = nullptr;
    Text* timerText = nullptr;
    GameObject* mainCam = nullptr;
    GameObject* cartCam = nullptr;

private:
    std::filesystem::path savedRoot_, root_;
};
