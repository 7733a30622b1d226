#pragma once
// The flow scenes plus the menu screens, with the statics the menus touch put back after each test.
#include <string>
#include <vector>

#include "level/FlowSceneFixture.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/StoreLinks.h"
#include "menus/VideoController.h"
#include "scenes/MenuScenes.h"

class MenuTestFixture : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        savedFrameRate_ = Application::targetFrameRate;
        savedQuality_ = QualitySettings::GetQualityLevel();
        savedLinks_ = StoreLinks::current();
        VideoController::skipSplash = false;
        Application::ClearQuitRequest();
        openedUrls().clear();
        Application::SetUrlOpener([](const std::string& url) {
            openedUrls().push_back(url);
            return true;
        });
        // Stand-ins for the screens other parts of the game build.
        for (const char* name : {"LevelSelection", "Build"})
            SceneManager::RegisterScene(name, -1, [](Scene&) { GameObject::Create("ScreenRoot"); });
        loadedId_ = SceneManager::AddSceneLoaded([this](const Scene& s) { loaded.push_back(s.name); });
    }
    void TearDown() override {
        SceneManager::RemoveSceneLoaded(loadedId_);
        Application::SetUrlOpener(nullptr);
        Application::ClearQuitRequest();
        Application::targetFrameRate = savedFrameRate_;
        QualitySettings::SetQualityLevel(savedQuality_);
        StoreLinks::current() = savedLinks_;
        VideoController::skipSplash = false;
        FlowSceneFixture::TearDown();
    }

    static std::vector<std::string>& openedUrls() {
        static std::vector<std::string> urls;
        return urls;
    }
    static bool IsActive(const std::string& name) { return GameObject::Find(name) != nullptr; }
    // Click sounds play from a temporary object at the camera.
    static bool ClickPlaying() { return GameObject::Find("Clip at point") != nullptr; }

    std::vector<std::string> loaded;  // scene names in load order

private:
    int loadedId_ = 0;
    int savedFrameRate_ = -1;
    int savedQuality_ = 3;
    StoreLinks savedLinks_;
};
