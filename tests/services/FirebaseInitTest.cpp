/*
 * Checks which analytics events FirebaseInit reports, by reading them back from the file the
 * online services write. A test boots the services, may change the dependency status, creates the
 * component and runs a frame; Settle then lets the start finish before the events are read. The
 * status must be set before that frame, since it decides whether the start reports app_open or
 * logs an error. Tests that count other events either make the dependencies unavailable, which
 * keeps app_open out of the file, or compare with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/PrefKeys.h"
#include "menus/LoadCurrentLevel.h"
#include "scenes/FlowScenes.h"
#include "services/FirebaseInit.h"
#include "support/ServicesFixture.h"

namespace {

using nlohmann::json;

class FirebaseInitTest : public ServicesFixture {
protected:
    FirebaseInit* Create() {
        GameObject* obj = GameObject::Create("Firebase");
        return obj->AddComponent<FirebaseInit>();
    }
    // Parses the whole file again on each call, one JSON value per line, so callers compare sizes
    // to find what is new. A malformed line throws and fails the test.
    std::vector<json> Events() {
        std::vector<json> out;
        for (auto& l : Lines(OnlineServices::kEventsFile)) out.push_back(json::parse(l));
        return out;
    }
};

TEST_F(FirebaseInitTest, ReportsTheAppOpenOnceTheDependenciesAreAvailable) {
    Boot();
    FirebaseInit* fb = Create();
    EXPECT_EQ(FirebaseInit::instance, fb) << "set when the object is created";
    Frames(1);
    Settle();
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "app_open");
    EXPECT_TRUE(events[0]["parameters"].empty());
}

TEST_F(FirebaseInitTest, UnavailableDependenciesLogOneErrorByNameAndReportNothing) {
    Boot();
    services->analytics().dependencyStatus = DependencyStatus::UnavailableUpdaterequired;
    LogCapture log;
    Create();
    Frames(1);
    Settle();
    EXPECT_EQ(log.Count(LogLevel::Error, "UnavailableUpdaterequired"), 1);
    EXPECT_TRUE(Events().empty());
}

// One row of the exact-event check. The parameters are compared as whole JSON values, so an extra
// key, a missing key or a number written as text fails the row.
struct EventCase {
    const char* what;
    std::function<void(FirebaseInit&)> call;
    const char* name;
    json parameters;
};

TEST_F(FirebaseInitTest, EventNamesAndParametersAreExact) {
    Boot();
    services->analytics().dependencyStatus = DependencyStatus::UnavailableOther;  // no app_open in the way
    FirebaseInit* fb = Create();
    Frames(1);
    Settle();
    // clang-format off
    const EventCase cases[] = {
        // what          call                                                    event          parameters
        {"level start", [](FirebaseInit& f) { f.LevelStart(7); },          "level_start", {{"level", 7}}},
        {"level up",    [](FirebaseInit& f) { f.LvelUp(3); },              "level_up",    {{"level", 3}}},
        {"share",       [](FirebaseInit& f) { f.ShareAnalytics(); },       "share",       {{"Nativeshare", "Share"}}},
        {"score share", [](FirebaseInit& f) { f.ShareScoreAnalytics(); },  "share",       {{"LbScore", "FBShare"}}},
        {"app open",    [](FirebaseInit& f) { f.AppOpenAnalytics(); },     "app_open",    json::object()},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each call must add exactly one event, already in the file when the call returns, as no
        // frame runs in between. The unavailable status holds back the start's own event but not
        // these direct calls.
        size_t before = Events().size();
        c.call(*fb);
        auto events = Events();
        ASSERT_EQ(events.size(), before + 1) << c.what;
        EXPECT_EQ(events.back()["name"], c.name) << c.what;
        EXPECT_EQ(events.back()["parameters"], c.parameters) << c.what;
    }
}

TEST_F(FirebaseInitTest, CompletingALevelReportsOneLevelUpPerThemeWithItsUnlockCount) {
    Boot();
    RegisterFlowScenes();
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 6);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelsMountain, 2);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelspark, 1);
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 5);
    GameObject* obj = GameObject::Create("Firebase");
    // Loading LevelComplete would otherwise destroy the object along with its scene, before the
    // level-up events could be reported.
    DontDestroyOnLoad(obj);
    obj->AddComponent<FirebaseInit>();
    Frames(1);
    Settle();
    // Taken after Settle, so the start's app_open is already counted and the three level_up events
    // follow from this index.
    size_t before = Events().size();
    SceneManager::LoadScene("LevelComplete");
    Frames(2);
    auto events = Events();
    ASSERT_EQ(events.size(), before + 3);
    int expected[] = {6, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[before + i]["name"], "level_up");
        EXPECT_EQ(events[before + i]["parameters"]["level"], expected[i]);
    }
}

TEST_F(FirebaseInitTest, ALevelTilesLoadReportsTheLevelStartWithItsNumber) {
    Boot();
    services->analytics().dependencyStatus = DependencyStatus::UnavailableOther;
    Create();
    Frames(1);
    Settle();
    auto* tile = GameObject::Create("Tile")->AddComponent<LoadCurrentLevel>();
    tile->currentLevel = 4;
    // The event is read back without running another frame, so it must be written before this call
    // returns.
    tile->LoadNext();
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "level_start");
    EXPECT_EQ(events[0]["parameters"]["level"], 4);
}

TEST_F(FirebaseInitTest, TheInstanceGoesWithItsObject) {
    Boot();
    FirebaseInit* fb = Create();
    // Destroy takes effect during the frame and not at the call, so a frame has to pass before the
    // pointer is checked.
    Object::Destroy(fb->gameObject());
    Frames(1);
    EXPECT_EQ(FirebaseInit::instance, nullptr);
}

}  // namespace
