#pragma once
// A headless platform with its own data directory and online services made from test settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/OnlineServices.h"

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() / ("coaster-svc-" + std::to_string(getpid()) + "-" +
                                                            info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        savedDataPath = Application::persistentDataPath;
        settings.notificationPermission = "granted";
        settings.desktopNotifications = false;
    }
    void TearDown() override {
        platform.reset();
        ServiceSettings::currentOverride = nullptr;
        Application::persistentDataPath = savedDataPath;
        PlayerPrefs::UseMemoryOnly();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Starts the platform (settings may be changed before).
    void Boot() {
        ServiceSettings::currentOverride = &settings;
        Application::persistentDataPath = dataDir;
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        services = platform->engine().GetModule<OnlineServices>();
        ASSERT_NE(services, nullptr);
    }
    // Tears the platform down and boots again over the same store and data directory: a new app start.
    void Restart() {
        platform.reset();
        Boot();
    }

    Engine& engine() { return platform->engine(); }
    ScriptedInputBackend& input() { return *platform->scripted(); }
    void Frames(int n) { engine().RunFrames(n); }
    // Lets the service worker finish, then runs a frame for what it posted back.
    void Settle(int frames = 1) {
        services->Settle();
        Frames(frames);
    }

    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> out;
        std::ifstream in(dataDir / file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }

    ServiceSettings settings;
    std::filesystem::path dataDir;
    std::filesystem::path savedDataPath;
    std::unique_ptr<Platform> platform;
    OnlineServices* services = nullptr;
};
