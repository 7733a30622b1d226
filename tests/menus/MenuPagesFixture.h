#pragma once
// A stand-in menu scene holding the daily bonus and free rewards pages, with the day of the month and
// the link opener under the test's control.
#include <string>
#include <vector>

#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"
#include "menus/DayClock.h"
#include "menus/MenuPages.h"
#include "menus/RewardLinks.h"
#include "platform/ui/UIFactory.h"
#include "scenes/FlowSceneUI.h"

class MenuPagesFixture : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        opened().clear();
        openerWorks() = true;
        Application::SetUrlOpener(&RecordUrl);
        DayClock::overrideToday = [this] { return today; };
        RewardLinks::Set(RewardLinks{});
        MenuPages::onPageClosed = [this] { ++backOns; };
        RegisterHost();
    }
    static void RegisterHost() {
        SceneManager::RegisterScene("PagesHost", -1, [](Scene&) {
            FlowSceneUI::CreateMainCamera(FlowSceneUI::kBackdropTop);
            Transform* canvas = FlowSceneUI::CreateScreenCanvas("MenuCanvas", FlowSceneUI::kBackdropTop);
            BuildDailyBonusPage(canvas);
            BuildFreeRewardsPage(canvas);
        });
    }
    // Ends this run (quit handlers included) and starts the next one with the same store.
    void NextRun() {
        platform.reset();
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterFlowScenes();
        RegisterHost();
    }
    void TearDown() override {
        FlowSceneFixture::TearDown();
        Application::SetUrlOpener(nullptr);
        DayClock::overrideToday = nullptr;
        MenuPages::onPageClosed = nullptr;
        RewardLinks::Reset();
    }

    static std::vector<std::string>& opened() {
        static std::vector<std::string> urls;
        return urls;
    }
    static bool& openerWorks() {
        static bool works = true;
        return works;
    }
    static bool RecordUrl(const std::string& url) {
        opened().push_back(url);
        return openerWorks();
    }

    // Loads the host scene (the menu's pages as a fresh menu visit has them) and opens one page.
    GameObject* OpenPage(const char* pageName) {
        Open("PagesHost");
        GameObject* page = FindPage(pageName);
        if (page) page->SetActive(true);
        Frames(2);
        return page;
    }
    static GameObject* FindPage(const char* pageName) {
        for (GameObject* root : Engine::Current()->RootObjects())
            if (Transform* t = root->transform()->Find(pageName)) return t->gameObject();
        return nullptr;
    }
    void Tap(const std::string& name) {
        ASSERT_TRUE(input().Tap(name)) << "no button " << name;
        Frames(1);
    }

    int today = 14;
    int backOns = 0;
};
