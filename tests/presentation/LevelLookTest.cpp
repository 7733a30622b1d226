// A level file's look reaches the level scene: its time of day (the sun's direction, colour and strength,
// the sky), its fog and how thick its snow falls; what the file leaves out stays the theme's. Props that
// lie flat keep the ground level under them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/LevelContent.h"
#include "content/LevelGround.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/DriveSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/PresentationSceneParts.h"

namespace {

using json = nlohmann::json;

// Builds the level document these tests share: six pieces, one trigger halfway along the last
// piece (index 5), and the caller's scenery and props. A test states just the settings it is
// about.
json Ride(const json& scenery, const json& props = json::array()) {
    json pieces = json::array();
    for (int i = 0; i < 6; ++i) pieces.push_back({{"end", {{"position", {0, 0, 40}}}}});
    pieces.back()["outOfTrack"] = "EndStop";
    // nlohmann reads a brace list as an object when each item is a pair that starts with a string,
    // otherwise as an array. So the "at" entry becomes an object, while "size" and the list around
    // the single trigger become arrays.
    return {{"pieces", pieces},
            {"triggers", {{{"name", "parkTrigger"}, {"at", {{"piece", 5}, {"t", 0.5}}}, {"size", {6, 5, 2}}}}},
            {"props", props},
            {"scenery", scenery}};
}

// Runs a level file from a private resource folder on a headless platform. Open can be called
// again within a test once the previous platform is shut down and the scene parts are removed.
class LevelLook : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel = LevelthemPark::selectedLevel = 0;
        Time::timeScale = 1.0f;
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        savedRoot_ = Resources::Root();
        // The process id and test name keep tests that run in parallel from writing the same
        // level2w.json.
        dir_ = std::filesystem::temp_directory_path() /
               ("coaster-look-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "levels");
        Resources::SetRoot(dir_);
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        if (platform) platform->engine().Shutdown();
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        Resources::SetRoot(savedRoot_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Theme 2 level 2 plays `doc`.
    void Open(const json& doc) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene loads. Opening it also truncates, so a second Open replaces the first
        // document.
        std::ofstream(dir_ / "levels" / "level2w.json") << doc.dump();
        platform = std::make_unique<Platform>(PlatformOptions{true, 640, 360});
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
        for (const char* name : {"LevelComplete", "LevelFailed", "Loading", "Menu"})
            SceneManager::RegisterScene(name, -1, [](Scene&) { GameObject::Create("Elsewhere"); });
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 2);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
        SceneManager::LoadScene("InGame2");
        platform->engine().RunFrames(3);
    }
    static Light* Sun() {
        GameObject* sun = GameObject::Find("Sun");
        return sun ? sun->GetComponent<Light>() : nullptr;
    }
    // Goes through the manager's own link, as the snow object may be switched off. Gives null when
    // the manager, its link or the component is absent.
    static ParticleSystem* Snow() {
        GameManager* gm = GameManager::_instance;
        return gm && gm->snowparticle ? gm->snowparticle->GetComponent<ParticleSystem>() : nullptr;
    }
    std::unique_ptr<Platform> platform;
    std::filesystem::path savedRoot_, dir_;
};

TEST_F(LevelLook, TheFilesTimeOfDayFogAndSnowReachTheScene) {
    Open(Ride({{"skyTop", {0.05, 0.08, 0.2}},
               {"fogColor", {0.2, 0.25, 0.38}},
               {"fogStart", 44},
               {"fogEnd", 333},
               {"sunEuler", {12, 260, 0}},
               {"sunColor", {1.0, 0.6, 0.4}},
               {"sunIntensity", 0.7},
               {"snowfall", 2.5},
               {"terrainY", -3}}));
    Light* sun = Sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR(sun->color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(sun->color.g, 0.6f, 1e-4f);
    EXPECT_NEAR(sun->color.b, 0.4f, 1e-4f);
    EXPECT_NEAR(sun->intensity, 0.7f, 1e-4f);
    // The file gives angles and the light a direction, so both are compared as unit vectors: a dot
    // product of 0.999 allows about 2.6 degrees of difference.
    const Vector3 wanted = Quaternion::Euler(12, 260, 0) * Vector3::forward;
    EXPECT_GT(Vector3::Dot(sun->transform()->forward(), wanted), 0.999f) << "the sun shines from the file's direction";
    EXPECT_NEAR(RenderSettings::fogStartDistance, 44.0f, 1e-4f);
    EXPECT_NEAR(RenderSettings::fogEndDistance, 333.0f, 1e-4f);
    EXPECT_NEAR(RenderSettings::fogColor.b, 0.38f, 1e-4f);
    EXPECT_NEAR(RenderSettings::skyTop.b, 0.2f, 1e-4f);
    ParticleSystem* snow = Snow();
    ASSERT_NE(snow, nullptr);
    EXPECT_FALSE(snow->gameObject()->activeSelf()) << "the ride's snow triggers start it";
    // Copied now, because snow points into the platform that is destroyed before the second run.
    const float thick = snow->emissionRate;

    // The same level with the light and weather left out: the theme's sun and snow.
    platform->engine().Shutdown();
    platform.reset();
    for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
    Open(Ride({{"terrainY", -3}}));
    ParticleSystem* plain = Snow();
    ASSERT_NE(plain, nullptr);
    // The file's snowfall multiplies the theme's rate: a theme rate of 100 would give 250,
    // accepted within 1 percent, or 2.5.
    EXPECT_NEAR(thick, 2.5f * plain->emissionRate, 0.01f * thick);
    ASSERT_NE(Sun(), nullptr);
    EXPECT_LT(Vector3::Dot(Sun()->transform()->forward(), wanted), 0.99f) << "the theme's own sun";
    EXPECT_NE(Sun()->color.g, 0.6f);
}

TEST_F(LevelLook, SnowAtTheStartFallsFromTheFirstFrameUnlessThereIsNone) {
    struct Case {
        double snowfall;
        bool falling;
    };
    // Both cases ask for snow at the start; a snowfall of 0 wins over that and leaves the object
    // off with no emission.
    for (const Case& c : {Case{1.5, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.snowfall);
        // Null on the first pass; on the second the previous run must be gone before Open builds
        // again.
        if (platform) {
            platform->engine().Shutdown();
            platform.reset();
            for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        }
        Open(Ride({{"snowfall", c.snowfall}, {"snowAtStart", true}, {"terrainY", -3}}));
        ParticleSystem* snow = Snow();
        ASSERT_NE(snow, nullptr);
        EXPECT_EQ(snow->gameObject()->activeSelf(), c.falling);
        EXPECT_EQ(snow->emissionRate > 0.0f, c.falling);
    }
}

// The theme's own trees beside the track keep off a frozen lake and a cabin's yard.
TEST_F(LevelLook, TheThemesTreesKeepOffTheGroundFlatPropsKeepLevel) {
    // The flatten values come back below as radii: 17 round the lake keeps x from -41 to -7 clear
    // at z 120, and 6 does the same round the cabin.
    const json props = json::array({{{"prefab", "FrozenLake"}, {"position", {-24, -3, 120}}, {"flatten", 17}},
                                    {{"prefab", "Cabin"}, {"position", {14, -3, 60}}, {"flatten", 6}}});
    Open(Ride({{"terrainY", -3}}, props));
    GameObject* scenery = GameObject::Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    int trees = 0;
    for (Transform* t : scenery->transform()->children()) {
        const std::string& name = t->gameObject()->name;
        // rfind with position 0 is a prefix test, so a name that begins with TreePine counts; the
        // other two must match exactly.
        if (name.rfind("TreePine", 0) != 0 && name != "TreeRound" && name != "Rock") continue;
        ++trees;
        const Vector3 p = t->position();
        // Distance is measured on the ground plane, ignoring height. A tree at (-10, 120) would be
        // 14 from the lake's centre and fail.
        EXPECT_GT(std::hypot(p.x + 24.0f, p.z - 120.0f), 17.0f) << name << " on the lake at " << p.x << ", " << p.z;
        EXPECT_GT(std::hypot(p.x - 14.0f, p.z - 60.0f), 6.0f) << name << " in the cabin's yard";
    }
    // Without this the loop would pass on a scene with no trees at all.
    EXPECT_GT(trees, 20) << "the theme still grows its trees round the ride";
}

// Hilly ground, and a lake well off the track: the ground under the lake's whole footprint is the plain,
// as the lake's ice is drawn just above it.
TEST(LevelLookGround, AFlatPropKeepsThePlainLevelUnderIt) {
    struct Case {
        const char* what;
        float flatten;
        bool level;
    };
    // The second case is the control: it leaves flatten out and shows that the same spot is hilly
    // on its own.
    const Case cases[] = {{"flattened", 17.0f, true}, {"left on the hills", 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json prop = {{"prefab", "FrozenLake"}, {"position", {60, -3, 100}}};
        if (c.flatten > 0) prop["flatten"] = c.flatten;
        const json doc = Ride({{"terrainY", -3}, {"terrainSize", 800}, {"terrainRelief", 12}}, json::array({prop}));
        auto content = LevelContent::Parse(doc, "level2w");
        ASSERT_TRUE(content);
        const LevelGround ground = LevelGround::Shape(*content);
        float lo = 1e9f, hi = -1e9f;
        // Samples every 2 m over a square and keeps the disc of radius 14, which lies inside the
        // flattened 17. The corner (14, 14) is 19.8 away and is skipped.
        for (float dx = -14.0f; dx <= 14.0f; dx += 2.0f)
            for (float dz = -14.0f; dz <= 14.0f; dz += 2.0f) {
                if (dx * dx + dz * dz > 14.0f * 14.0f) continue;
                const float h = ground.HeightAt(60.0f + dx, 100.0f + dz);
                lo = std::min(lo, h), hi = std::max(hi, h);
            }
        if (c.level) {
            EXPECT_NEAR(lo, -3.0f, 0.01f);
            EXPECT_NEAR(hi, -3.0f, 0.01f);
        } else {
            EXPECT_GT(hi - lo, 0.5f) << "the hills there are not level: the fixture shows nothing";
        }
    }
}

TEST(LevelLookGround, FlattenOutOfRangeIsAProblem) {
    // Neither value is clamped: Parse refuses the whole level. The flatten values of 6 and 17 used
    // above are accepted.
    for (double bad : {-1.0, 41.0}) {
        json prop = {{"prefab", "Cabin"}, {"position", {30, -3, 40}}, {"flatten", bad}};
        EXPECT_FALSE(LevelContent::Parse(Ride({{"terrainY", -3}}, json::array({prop})), "level2w")) << bad;
    }
}

}  // namespace
