// The level generator's coaster elements, each in a small ride of its own (tests/content/elements, written
// by tools/levelgen/elements.py): played as a level, a train driven with the throttle held gets through
// every one; coasting on the bare rail, no element gives the train more speed than its drop pays for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/LevelContentCheck.h"
#include "level/FlowSceneFixture.h"
#include "level/LevelManager.h"
#include "level/PrefKeys.h"
#include "level/RideStats.h"
#include "scenes/DriveSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/RideStatsUI.h"
#include "support/RideFixture.h"

namespace {

using json = nlohmann::json;

std::filesystem::path ElementFile(const std::string& name) {
    return std::filesystem::path(COASTER_TESTS_DIR) / "content" / "elements" / (name + ".json");
}

json LoadElement(const std::string& name) {
    std::ifstream in(ElementFile(name));
    EXPECT_TRUE(in) << ElementFile(name);
    return json::parse(in, nullptr, false);
}

struct ElementCase {
    const char* name;
    bool airtime;  // the crests lift riders out of their seats at the careful driver's speed
};

const ElementCase kElements[] = {
    {"helix_up", false},  {"helix_down", false}, {"camelback", true},
    {"s_bend", false},    {"banked_turns", false}, {"corkscrew", false},
    {"tunnel", false},    {"valley_drop", true},  {"brake_station", false},
};

std::string CaseName(const ::testing::TestParamInfo<ElementCase>& info) { return info.param.name; }

// --- the element as a level -----------------------------------------------------------------------------

class RideElementLevel : public FlowSceneFixture, public ::testing::WithParamInterface<ElementCase> {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        savedRoot_ = Resources::Root();
        dir_ = std::filesystem::temp_directory_path() /
               ("coaster-elements-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(dir_ / "levels");
        // Theme 1 level 4 plays the file: a plain level with no lesson and a time limit to spare.
        std::filesystem::copy_file(ElementFile(GetParam().name), dir_ / "levels" / "level4n.json",
                                   std::filesystem::copy_options::overwrite_existing);
        Resources::SetRoot(dir_);
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RideStatsUI::RegisterLevelScenePart();
    }
    void TearDown() override {
        FlowSceneFixture::TearDown();
        Resources::SetRoot(savedRoot_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    AutoplayResult Play(AutoplayPolicyKind policy) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(PrefKeys::unlockLevels, 4);
        AutoplayOptions o;
        o.theme = 1;
        o.levels = {4};
        o.policy = policy;
        o.out = &out;
        AutoplayDriver driver(o);
        for (int i = 0; i < 60 * 60 * 3 && !driver.done(); ++i) {
            engine().Frame(1.0f / 60.0f);
            driver.Frame();
        }
        EXPECT_TRUE(driver.done());
        return driver.results().empty() ? AutoplayResult{} : driver.results()[0];
    }
    std::ostringstream out;
    std::filesystem::path savedRoot_, dir_;
};

TEST_P(RideElementLevel, PassesTheContentCheck) {
    const LevelContentReport r = LevelContentCheck::CheckDocument(LoadElement(GetParam().name), "level4n");
    EXPECT_TRUE(r.ok()) << r.Line();
    EXPECT_EQ(r.buried, 0.0f) << r.Line();
    EXPECT_EQ(r.camerasInGround, 0) << r.Line();
}

TEST_P(RideElementLevel, TrainGetsThroughWithTheThrottleHeldAndDrivenCarefully) {
    struct Drive {
        const char* what;
        AutoplayPolicyKind policy;
        float capKmh;  // the highest target speed the driver asks for
    };
    const Drive drives[] = {{"throttle held", AutoplayPolicyKind::Throttle, 70.0f * 3.6f},
                            {"careful", AutoplayPolicyKind::Careful, 70.0f * 3.6f}};
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.what);
        out.str("");
        const AutoplayResult r = Play(d.policy);
        ASSERT_EQ(r.result, "complete") << out.str();
        const auto stats = RideStats::Statistics::FromJson(r.statsJson);
        ASSERT_TRUE(stats) << r.statsJson;
        EXPECT_TRUE(stats->completed);
        // The rail carries the train round: no element lets gravity push it past what the throttle holds.
        EXPECT_LE(stats->maxSpeed * 3.6f, d.capKmh * 1.03f) << r.statsJson;
        if (GetParam().airtime) {
            EXPECT_LT(stats->minVerticalG, 0.0f) << "the crest lifts the riders: " << r.statsJson;
            EXPECT_GT(stats->airtime, 0.2f) << r.statsJson;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, RideElementLevel, ::testing::ValuesIn(kElements), CaseName);

// --- coasting on the bare rail ----------------------------------------------------------------------------

struct CoastCase {
    const char* name;
    int fromPiece;   // where the cart is set down, past any chain lift
    float speed;     // m/s it is given there
};

class RideElementCoastFixture : public RideFixture {};
class RideElementCoast : public RideElementCoastFixture, public ::testing::WithParamInterface<CoastCase> {};

// With no motor and no brakes, speed comes only from height: at every step v² stays within what the
// height lost since the start pays for, and the cart still comes out of the element rolling.
TEST_P(RideElementCoast, GainsNoSpeedBeyondItsDrop) {
    const CoastCase& c = GetParam();
    json doc = LoadElement(c.name);
    for (const char* zone : {"acceleration", "brakes"}) doc["zones"][zone]["maxForce"] = 0;
    for (auto& piece : doc["pieces"]) {
        piece.erase("acceleration");
        piece.erase("brakes");
        piece.erase("kind");
    }
    doc["scenery"]["terrain"] = false;
    const int pieces = static_cast<int>(doc["pieces"].size());
    auto content = LevelContent::Parse(doc, c.name);
    ASSERT_TRUE(content);
    GameObject* root = LevelContentBuilder::Build(*content);
    ASSERT_TRUE(root);
    Steps(1);
    auto piece = [](int i) {
        GameObject* go = GameObject::Find(i == 0 ? std::string("TrackMain") : "Track" + std::to_string(i));
        return go ? go->GetComponent<tt::Track>() : nullptr;
    };
    tt::Track* start = piece(c.fromPiece);
    tt::Track* exit = piece(pieces - 2);
    ASSERT_TRUE(start && exit);
    tt::TrackCart* cart = Cart("Cart1", start, 0.05f, c.speed, true, 100.0f);
    auto* rb = cart->GetComponent<Rigidbody>();
    const float y0 = rb->position().y;
    const float g = 9.81f;
    float worstExcess = 0.0f, lowestSpeed = c.speed;
    bool out = false;
    for (int i = 0; i < static_cast<int>(60.0f / Time::fixedDeltaTime) && !out; ++i) {
        Steps(1);
        ASSERT_TRUE(cart->enabled()) << "left the rail";
        const float v = rb->velocity().magnitude();
        const float paid = c.speed * c.speed + 2.0f * g * (y0 - rb->position().y);
        worstExcess = std::max(worstExcess, v * v - paid);
        lowestSpeed = std::min(lowestSpeed, v);
        out = cart->CurrentTrack() == exit;
    }
    EXPECT_TRUE(out) << "the cart came out of the element";
    // A few percent of the entry energy for the integration step and the rail joins.
    EXPECT_LT(worstExcess, 0.04f * (c.speed * c.speed + 2.0f * g * 30.0f)) << "v² beyond what height pays";
    EXPECT_GT(lowestSpeed, 1.0f) << "never stalled";
}

INSTANTIATE_TEST_SUITE_P(Elements, RideElementCoast,
                         ::testing::Values(CoastCase{"helix_down", 3, 8.0f}, CoastCase{"helix_up", 2, 25.0f},
                                           CoastCase{"corkscrew", 2, 20.0f}, CoastCase{"camelback", 2, 18.0f},
                                           CoastCase{"valley_drop", 3, 6.0f}, CoastCase{"s_bend", 2, 15.0f},
                                           CoastCase{"banked_turns", 2, 15.0f}),
                         [](const ::testing::TestParamInfo<CoastCase>& info) { return std::string(info.param.name); });

// A brake run stops a train the throttle lets go of within metres of its start, where plain track with no
// brakes lets it roll on into the station.
TEST_F(RideElementCoastFixture, BrakeRunStopsTheTrainBeforeTheStation) {
    json doc = LoadElement("brake_station");
    for (const char* zone : {"acceleration", "brakes"}) doc["zones"][zone]["maxForce"] = 0;
    doc["scenery"]["terrain"] = false;
    struct Case {
        const char* what;
        bool brakes;
    };
    for (const Case& c : {Case{"brake run", true}, Case{"brakes taken out", false}}) {
        SCOPED_TRACE(c.what);
        json d = doc;
        int firstBrake = -1;
        for (size_t i = 0; i < d["pieces"].size(); ++i)
            if (d["pieces"][i].contains("brakes")) {
                if (firstBrake < 0) firstBrake = static_cast<int>(i);
                if (!c.brakes) d["pieces"][i].erase("brakes");
            }
        ASSERT_GT(firstBrake, 0);
        auto content = LevelContent::Parse(d, "brake_station");
        ASSERT_TRUE(content);
        GameObject* root = LevelContentBuilder::Build(*content);
        ASSERT_TRUE(root);
        Steps(1);
        tt::Track* before = GameObject::Find("Track" + std::to_string(firstBrake - 1))->GetComponent<tt::Track>();
        tt::Track* brake = GameObject::Find("Track" + std::to_string(firstBrake))->GetComponent<tt::Track>();
        tt::TrackCart* cart = Cart("Cart1", before, 0.5f, 30.0f, true, 1.0f);
        SimSeconds(3.0f);
        auto* rb = cart->GetComponent<Rigidbody>();
        const float past = Vector3::Distance(rb->position(), brake->TrackAbsoluteStart().position);
        if (c.brakes) {
            EXPECT_LT(rb->velocity().magnitude(), 0.5f) << "stopped";
            EXPECT_LT(past, 8.0f) << "within metres of the brake run's start";
        } else {
            EXPECT_GT(past, 60.0f) << "rolled on without the brakes: the fixture shows nothing";
        }
        GameObject::Destroy(root);
        GameObject::Destroy(cart->gameObject());
        Steps(1);
    }
}

}  // namespace
