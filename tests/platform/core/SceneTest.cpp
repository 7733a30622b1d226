/*
 * Registers two small scenes and checks how they replace one another, directly or through an async
 * operation, and how resources are loaded, made and instantiated. A load is only a request: frames
 * have to run before the active scene changes. Marker notes its value at Awake, which shows
 * whether the code building an object had finished by then. Scenes and resources are reached
 * through static calls, so the resource test puts the old root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

namespace {
struct Marker : Behaviour {
    static inline int awakes = 0;
    int value = 0;
    // The -1 tells a Marker that never woke from one that woke with value still 0.
    int valueAtAwake = -1;
    void Awake() override {
        ++awakes;
        valueAtAwake = value;
    }
};
}  // namespace

class Scenes : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The counter is static and would otherwise carry over from the test before.
        Marker::awakes = 0;
        SceneManager::RegisterScene("First", 0, [](Scene&) { GameObject::Create("FirstObj"); });
        SceneManager::RegisterScene("Menu", 1, [](Scene&) {
            auto* m = GameObject::Create("MenuObj")->AddComponent<Marker>();
            m->value = 7;  // set before Awake, as a scene would
        });
    }
};

TEST_F(Scenes, LoadReplacesSceneAtEndOfFrameKeepingPersistentObjects) {
    SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    auto* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Taken while the object lives, so that its destruction can be checked later without touching
    // a dangling pointer.
    Ref<GameObject> first(GameObject::Find("FirstObj"));
    ASSERT_TRUE(first);

    bool seenDuringFrame = false;
    auto* probe = GameObject::Create("Probe")->AddComponent<ProbeBehaviour>();
    // The load is asked for in Update, so finding the old object in LateUpdate shows that the swap
    // waits for the end of the frame. The probe goes with the old scene, and only the local flag
    // is read afterwards.
    probe->onLate = [&] { seenDuringFrame = GameObject::Find("FirstObj") != nullptr; };
    probe->onUpdate = [&] { SceneManager::LoadScene("Menu"); };
    Frames(1);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    auto* m = GameObject::Find("MenuObj")->GetComponent<Marker>();
    // The scene function sets 7 after AddComponent, so Awake must have been held back until that
    // function was done.
    EXPECT_EQ(m->valueAtAwake, 7);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
    SceneManager::LoadScene("First");
    Frames(1);
    // Opened after the good load, so it counts only the two refused requests, one by name and one
    // by index.
    LogCapture log;
    SceneManager::LoadScene("NoSuchScene");
    SceneManager::LoadScene(42);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_NE(GameObject::Find("FirstObj"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchScene"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "42"), 1);
    // The async form answers an unknown name with null, so a caller must check before using the
    // operation.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsRisingProgressOverSeveralFrames) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    std::vector<float> seen;
    // The cap of 30 frames ends the loop if the load never finishes; the assertion below then
    // fails.
    for (int i = 0; i < 30 && !op->isDone; ++i) {
        Frames(1);
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GT(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(Scenes, AsyncLoadWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    // Has to be set before frames run, or the scene could activate first. Progress then stops at
    // 0.9 and isDone stays false until activation is allowed, after which one frame is enough.
    op->allowSceneActivation = false;
    Frames(30);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(Scenes, ResourcesLoadJsonAndFactoriesAndReportMissing) {
    auto dir = std::filesystem::temp_directory_path() / ("coaster-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "levels" / "level1n.json") << R"({"pieces": 3})";
    std::ofstream(dir / "broken.json") << R"({"pieces": )";
    auto oldRoot = Resources::Root();
    Resources::SetRoot(dir);
    LogCapture log;
    auto doc = Resources::LoadJson("level1n");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["pieces"], 3);
    EXPECT_FALSE(Resources::LoadJson("broken"));
    EXPECT_FALSE(Resources::LoadJson("missing"));
    EXPECT_FALSE(Resources::LoadJson("../levels/level1n"));
    // One error each for the cut-off file, the missing one and the path that climbs above the
    // root; the good load adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    int made = 0;
    // The factory runs on the first load and its result is kept, so made stays 1. It captures a
    // local by reference and must not be called after this test.
    Resources::RegisterFactory<std::string>("greeting", [&] { ++made; return std::make_shared<std::string>("hi"); });
    EXPECT_EQ(*Resources::Load<std::string>("greeting"), "hi");
    EXPECT_EQ(*Resources::Load<std::string>("greeting"), "hi");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Resources::Load<int>("greeting"), nullptr);  // wrong type is not found

    Resources::RegisterPrefab("Thing", [] {
        auto* go = GameObject::Create("Thing");
        // The value is set after AddComponent, so reading 3 at Awake shows that Instantiate delays
        // Awake until the prefab function returns.
        go->AddComponent<Marker>()->value = 3;
        return go;
    });
    auto* thing = Resources::Instantiate("Thing", Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetComponent<Marker>()->valueAtAwake, 3);
    EXPECT_EQ(Resources::Instantiate("Nothing"), nullptr);
    Resources::Clear();
    Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}
