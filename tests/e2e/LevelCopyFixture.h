#pragma once
// A headless game playing copies of shipped level files that a test cuts down, kept in a directory of
// their own so the shipped files stay as they are. Mixed into a gtest fixture: Start() in SetUp,
// Stop() in TearDown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameStatics.h"
#include "content/LevelContentBuilder.h"
#include "level/GameManager.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceSettings.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"

class LevelCopyFixture {
protected:
    // `tag` names the copies' directory, unique per test.
    void Start(const std::string& tag) {
        ResetStatics();
        PlayerPrefs::UseMemoryOnly();
        ServiceSettings::current().notificationPermission = "granted";
        shipped_ = Resources::Root();
        dir_ = std::filesystem::temp_directory_path() / ("coaster-" + tag + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "levels");
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterGameScenes();
    }
    void Stop() {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        ResetStatics();
        Resources::SetRoot(shipped_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void ResetStatics() {
        ResetGameStatics();
    }

    nlohmann::json Shipped(const std::string& name) const {
        std::ifstream in(shipped_ / "levels" / (name + ".json"));
        return nlohmann::json::parse(in);
    }
    // Puts `doc` in place of the level's file for the rest of the test.
    void Install(const std::string& name, const nlohmann::json& doc) {
        std::ofstream(dir_ / "levels" / (name + ".json")) << doc.dump();
        Resources::SetRoot(dir_);
        LevelContentBuilder::RegisterLevelPrefabs();
    }

    // Plays one level with a driver in this process at one fixed step per frame; `watch` runs after
    // every frame.
    AutoplayResult Play(int theme, int level, AutoplayPolicyKind policy,
                        const std::function<void()>& watch = {}) {
        ThemeLevel::Set(theme, 10);  // every level of the theme open
        AutoplayOptions o;
        o.theme = theme;
        o.levels = {level};
        o.policy = policy;
        o.out = &out;
        AutoplayDriver driver(o);
        for (int i = 0; i < 50 * 60 * 8 && !driver.done(); ++i) {
            platform->engine().Frame(Time::fixedDeltaTime);
            driver.Frame();
            if (watch) watch();
        }
        EXPECT_TRUE(driver.done()) << out.str();
        return driver.results().empty() ? AutoplayResult{} : driver.results()[0];
    }

    std::ostringstream out;
    std::unique_ptr<Platform> platform;
    std::filesystem::path shipped_, dir_;
};
