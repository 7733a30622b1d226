// Shipped levels cut down to one kind of hazard, played headless by the real game: holding the
// accelerator fails on that hazard with its own cause, and with none left it gets through. And the load
// the content check assumes a coupling can carry at full throttle is never exceeded on a real ride.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "e2e/LevelCopyFixture.h"
#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/LevelHazards.h"
#include "level/FailCause.h"
#include "level/GameManager.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/core/Resources.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceSettings.h"
#include "scenes/DriveSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace {

namespace tt = TarWhistle::Track;

class HazardPlayTest : public ::testing::Test, protected LevelCopyFixture {
protected:
    void SetUp() override {
        Start(std::string("hazards-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { Stop(); }
};

// Trigger names that make up each hazard; what every ride keeps is the park and the theme's end.
const std::map<std::string, std::set<std::string>> kHazardTriggers = {
    {"speedCheck", {"speedCheck"}},
    {"TiltRight", {"GyroEnable", "TiltRight", "TiltCheck"}},
    {"TiltLeft", {"GyroEnable", "TiltLeft", "TiltCheck"}},
    {"coupling", {"cartPhysicChanger"}},
    {"switch", {"canSwitch", "cannotSwitch", "trackCrossedTrigger"}},
    {"AI cart", {"canSwitch", "cannotSwitch", "AiBrakeTrigger1"}},
    {"none", {}},
};

// A copy of a level's file that keeps the ride but only the one kind of hazard: no lessons, stations,
// weather or other checks; the switch and the AI cart only where that kind needs them.
nlohmann::json KeepOnly(nlohmann::json doc, const std::string& kind) {
    const auto& keep = kHazardTriggers.at(kind);
    nlohmann::json triggers = nlohmann::json::array();
    for (auto t : doc["triggers"]) {
        // The AI cart shown without its popup, which would hold the ride until someone answers it.
        if (t["name"] == "AiBrakeTrigger") t["name"] = "AiBrakeTrigger1";
        const std::string name = t["name"];
        if (keep.count(name) || name == "parkTrigger" || name == "FinalLevel") triggers.push_back(t);
    }
    doc["triggers"] = triggers;
    doc.erase("stations");
    if (kind != "switch" && kind != "AI cart") doc.erase("switch");
    if (kind != "AI cart") doc.erase("aiCart");
    return doc;
}

struct HazardCase {
    const char* kind;
    const char* file;  // the shipped level it is cut from
    int theme, level;
    FailCause cause;  // None: the throttle alone completes the ride
};

void PrintTo(const HazardCase& c, std::ostream* os) {
    *os << c.kind << " from " << c.file;
}

// clang-format off
const HazardCase kHazards[] = {
    // kind          file        theme level  cause the game reports
    {"speedCheck",   "level3",   3,    3,     FailCause::TooFast},
    {"TiltRight",    "level4n",  1,    4,     FailCause::WrongLean},
    {"TiltLeft",     "level2n",  1,    2,     FailCause::WrongLean},
    {"coupling",     "level4n",  1,    4,     FailCause::CameApart},
    {"coupling",     "level6n",  1,    6,     FailCause::CameApart},  // through a descending helix
    {"coupling",     "level8n",  1,    8,     FailCause::CameApart},  // a tighter descending helix
    {"coupling",     "level7n",  1,    7,     FailCause::CameApart},  // over a hill's crest and valley
    {"switch",       "level2n",  1,    2,     FailCause::WrongTrack},
    {"AI cart",      "level8n",  1,    8,     FailCause::HitOtherCart},
    {"none",         "level4n",  1,    4,     FailCause::None},
};
// clang-format on

class OneHazard : public HazardPlayTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(OneHazard, ThrottleOnlyFailsOnItWithItsCause) {
    const HazardCase& c = GetParam();
    Install(c.file, KeepOnly(Shipped(c.file), c.kind));
    const AutoplayResult r = Play(c.theme, c.level, AutoplayPolicyKind::Throttle);
    if (c.cause == FailCause::None) {
        EXPECT_EQ(r.result, "complete") << out.str();
    } else {
        EXPECT_EQ(r.result, "failed") << out.str();
        EXPECT_EQ(GameManager::failCause, c.cause)
            << "reported: " << FailCauseText(GameManager::failCause) << "\n"
            << out.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Hazards, OneHazard, ::testing::ValuesIn(kHazards),
                         [](const ::testing::TestParamInfo<HazardCase>& info) {
                             std::string n = std::string(info.param.kind) + "_" + info.param.file;
                             n += "_" + std::to_string(info.index);
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

// The train as the check assumes it is the train the level scene builds.
TEST(HazardTrain, IsTheTrainTheLevelSceneBuilds) {
    EXPECT_EQ(LevelHazards::trainCarts, DriveHud::cartCount);
    EXPECT_EQ(LevelHazards::cartMass, DriveHud::cartMass);
    EXPECT_EQ(LevelHazards::couplingStrength, DriveHud::couplingBreakForce);
    EXPECT_NEAR(LevelHazards::couplingLever,
                std::hypot(DriveHud::couplingHeight, DriveHud::cartSpacing * 0.5f), 1e-4f);
}

// Full throttle over whole shipped rides with unbreakable couplings: wherever the train is, the load a
// coupling carries (its force, or its torque over the lever) stays within the bound the check calls the
// most the train can pull on the pieces under it and the one behind, whose bend the couplings still ring
// from.
class CouplingLoad : public HazardPlayTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(CouplingLoad, StaysWithinTheCheckedBound) {
    const HazardCase& c = GetParam();
    nlohmann::json doc = KeepOnly(Shipped(c.file), "coupling");
    for (auto& t : doc["triggers"])
        if (t["name"] == "cartPhysicChanger") t["params"]["breakTorque"] = 2000000000;
    Install(c.file, doc);
    auto content = LevelContent::Parse(doc, c.file);
    ASSERT_TRUE(content);
    std::map<std::string, int> pieceIndex;
    for (size_t i = 0; i < content->main.pieces.size(); ++i)
        pieceIndex[content->main.pieces[i].name] = int(i);

    std::map<int, float> worst;  // lead cart's piece → largest coupling load seen there, N
    float closest = 0.0f;        // largest share of the bound reached
    int frames = 0;
    auto watch = [&] {
        if (!GameManager::gameIsActive) return;
        GameObject* lead = GameObject::Find("Cart1");
        GameObject* rear = GameObject::Find("Cart" + std::to_string(DriveHud::cartCount));
        auto* l = lead ? lead->GetComponent<tt::TrackCart>() : nullptr;
        auto* r = rear ? rear->GetComponent<tt::TrackCart>() : nullptr;
        if (!l || !r || !l->CurrentTrack() || !r->CurrentTrack()) return;
        auto front = pieceIndex.find(l->CurrentTrack()->gameObject()->name);
        auto back = pieceIndex.find(r->CurrentTrack()->gameObject()->name);
        if (front == pieceIndex.end() || back == pieceIndex.end()) return;
        float load = 0.0f;
        for (auto* j : FindObjectsOfType<ConfigurableJoint>())
            if (j->connectedBody() && j->connectedBody()->GetComponent<tt::TrackCart>())
                load = std::max({load, j->currentForce().magnitude(),
                                 j->currentTorque().magnitude() / LevelHazards::couplingLever});
        const float bound = LevelHazards::CouplingLoadBound(
            *content, content->main, std::min(back->second, front->second) - 1,
            std::max(back->second, front->second), LevelHazards::TopSpeed(70.0f));
        EXPECT_LE(load, bound) << "pieces " << back->second << " to " << front->second;
        worst[front->second] = std::max(worst[front->second], load);
        closest = std::max(closest, load / bound);
        ++frames;
    };
    Play(c.theme, c.level, AutoplayPolicyKind::Throttle, watch);
    EXPECT_GT(frames, 500) << "the train rode the level";
    for (auto [piece, load] : worst) RecordProperty("piece" + std::to_string(piece), std::to_string(load));
    RecordProperty("closest", std::to_string(closest));
}

// clang-format off
const HazardCase kCouplingRides[] = {
    // kind        file       theme level
    {"coupling",   "level4n", 1,    4,    FailCause::None},
    {"coupling",   "level10n",1,    10,   FailCause::None},
    {"coupling",   "level2w", 2,    2,    FailCause::None},
    {"coupling",   "level5w", 2,    5,    FailCause::None},
    {"coupling",   "level7",  3,    7,    FailCause::None},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rides, CouplingLoad, ::testing::ValuesIn(kCouplingRides),
                         [](const ::testing::TestParamInfo<HazardCase>& info) {
                             return std::string(info.param.file);
                         });

}  // namespace
