// Hazards of the mountains and the park that used to be unable to end their level, cut out of the shipped
// files and played headless by the real game: the throttle held alone fails on each with its own cause,
// and the careful driver gets through. The park's first level leaves its throttle at the lesson's cruise,
// under the speed check's threshold, for as long as the accelerator stays held; the station stop before
// its check makes the driver start afresh, and only then can the check bite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "e2e/LevelCopyFixture.h"
#include "content/LevelContentBuilder.h"
#include "level/FailCause.h"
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

namespace {

struct MendedCase {
    const char* name;
    const char* file;         // the shipped level it is cut from
    int theme, level;
    const char* keep;         // the hazard's trigger kind: "speedCheck" or "coupling"
    bool stations;            // the cut keeps the ride's station stops
    AutoplayPolicyKind policy;
    FailCause cause;          // None: the ride completes
};

void PrintTo(const MendedCase& c, std::ostream* os) { *os << c.name; }

const std::set<std::string>& TriggersOf(const std::string& kind) {
    static const std::set<std::string> speed = {"speedCheck"}, coupling = {"cartPhysicChanger"};
    return kind == "speedCheck" ? speed : coupling;
}

// The ride with only the one kind of hazard (and, if asked, its stations): no tilts, switch, AI cart,
// weather or lessons beyond what the level itself runs.
nlohmann::json Cut(nlohmann::json doc, const MendedCase& c) {
    nlohmann::json triggers = nlohmann::json::array();
    for (const auto& t : doc["triggers"]) {
        const std::string name = t["name"];
        if (TriggersOf(c.keep).count(name) || name == "parkTrigger") triggers.push_back(t);
    }
    doc["triggers"] = triggers;
    if (!c.stations) doc.erase("stations");
    doc.erase("switch");
    doc.erase("aiCart");
    return doc;
}

class MendedHazard : public ::testing::TestWithParam<MendedCase>, protected LevelCopyFixture {
protected:
    void SetUp() override { Start(std::string("mended-") + GetParam().name); }
    void TearDown() override { Stop(); }

    AutoplayResult Play(const MendedCase& c) {
        Install(c.file, Cut(Shipped(c.file), c));
        return LevelCopyFixture::Play(c.theme, c.level, c.policy);
    }
};

TEST_P(MendedHazard, EndsTheRideOnlyWhenDrivenIntoIt) {
    const MendedCase& c = GetParam();
    const AutoplayResult r = Play(c);
    if (c.cause == FailCause::None) {
        EXPECT_EQ(r.result, "complete") << FailCauseText(GameManager::failCause) << "\n" << out.str();
    } else {
        EXPECT_EQ(r.result, "failed") << out.str();
        EXPECT_EQ(GameManager::failCause, c.cause)
            << "reported: " << FailCauseText(GameManager::failCause) << "\n" << out.str();
    }
}

using P = AutoplayPolicyKind;
// clang-format off
const MendedCase kCases[] = {
    // name                   file      theme level keep          stations policy      cause
    {"ParkFirstCheck",        "level1",  3,   1,    "speedCheck", true,    P::Throttle, FailCause::TooFast},
    {"ParkFirstCheckCareful", "level1",  3,   1,    "speedCheck", true,    P::Careful,  FailCause::None},
    {"ParkFirstCheckNoStop",  "level1",  3,   1,    "speedCheck", false,   P::Throttle, FailCause::None},
    {"SnowPull",              "level2w", 2,   2,    "coupling",   false,   P::Throttle, FailCause::CameApart},
    {"SnowPullCareful",       "level2w", 2,   2,    "coupling",   false,   P::Careful,  FailCause::None},
    {"SnowPullLate",          "level7w", 2,   7,    "coupling",   false,   P::Throttle, FailCause::CameApart},
    {"ParkPull",              "level6",  3,   6,    "coupling",   false,   P::Throttle, FailCause::CameApart},
    {"ParkPullCareful",       "level6",  3,   6,    "coupling",   false,   P::Careful,  FailCause::None},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Hazards, MendedHazard, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MendedCase>& info) { return std::string(info.param.name); });

}  // namespace
