// The park theme's level files as the game reads them: a misspelt trigger name or a place off the track
// only shows as a log line, so every file must load without one and build into a ride.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "scenes/DriveSceneParts.h"
#include "level/LevelManager.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

namespace {

class ParkLevelFiles : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform = std::make_unique<Platform>(PlatformOptions{true, 640, 360});
        // The parts that dress trigger volumes, as the level scene registers them.
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
    }
    std::unique_ptr<Platform> platform;
};

TEST_P(ParkLevelFiles, LoadsWithoutComplaintAndBuildsARide) {
    const std::string name = "level" + std::to_string(GetParam());
    LogCapture log;
    auto content = LevelContent::Load(name);
    ASSERT_TRUE(content) << name;
    for (auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Info) << name << ": " << line.message;
    LevelContentBuilder::RegisterLevelPrefabs();
    GameObject* root = Resources::Instantiate(name);
    ASSERT_TRUE(root) << name;
    auto* lm = root->GetComponent<LevelManager>();
    ASSERT_TRUE(lm && lm->mainTrack) << name;
    EXPECT_TRUE(GameObject::Find("parkTrigger")) << name;
}

INSTANTIATE_TEST_SUITE_P(Levels, ParkLevelFiles, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
