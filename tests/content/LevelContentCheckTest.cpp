/*
 * Tests the content check by starting from one JSON ride that passes and bringing out one problem
 * at a time, so a failed report can be put down to a known change. Most tests hand a document and
 * a level name to CheckDocument, then read the verdict from ok() and the wording from Line().
 * Others spoil the track pieces during the build through a trigger extension, run CheckAll over
 * the shipped files, or build the ride and inspect the object it leaves. The changes reach into
 * the document by index, so they depend on the order in which the ride lists its parts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "content/LevelContentBuilder.h"
#include "content/ForkRide.h"
#include "content/LevelContentCheck.h"
#include "level/CartPhysicChanger.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "scenes/SceneRegistry.h"
#include "track/Track.h"

using json = nlohmann::json;
namespace tt = TarWhistle::Track;

namespace {

// A small ride that passes every check: a fork with its switch permission, a station, a weakened-coupling
// volume, an AI cart with the trigger that shows it, and the park at the end.
json SoundLevel() {
    // The broken cases pick these triggers by position: 0 is canSwitch, 1 cartPhysicChanger, 2
    // AiBrakeTrigger1, 3 trackCrossedTrigger and 4 parkTrigger. Add new ones at the end, or
    // erase(2) and the like will hit the wrong trigger.
    json d = ForkRide(json::parse(R"([
        {"name": "canSwitch", "at": {"piece": 0, "t": 0.5}},
        {"name": "cartPhysicChanger", "at": {"piece": 0, "t": 0.2}, "params": {"breakTorque": 120}},
        {"name": "AiBrakeTrigger1", "at": {"piece": 1, "t": 0.1}},
        {"name": "trackCrossedTrigger", "at": {"route": "WrongTrack", "piece": 1, "t": 0.5}},
        {"name": "parkTrigger", "at": {"piece": 3, "t": 0.5}, "size": [6, 5, 2]}
      ])"));
    d["stations"] = json::parse(R"([{"at": {"piece": 0, "t": 0.8}}])");
    // The cart and AiBrakeTrigger1 need each other: a ride that has only one of the two is
    // reported, as two of the broken cases show.
    d["aiCart"] = json::parse(R"({"at": {"route": "WrongTrack", "piece": 1, "t": 0.2}})");
    // Clear of the first piece, 30 to its side and 3 below it; PropOnTheTrack moves it to 1 beside
    // the rail.
    d["props"] = json::parse(R"([{"prefab": "TreePine", "position": [30, -3, 10]}])");
    return d;
}

class LevelContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override { platform = std::make_unique<Platform>(PlatformOptions{true, 64, 64}); }
    void TearDown() override { platform.reset(); }
    std::unique_ptr<Platform> platform;
};

TEST_F(LevelContentCheckTest, ASoundLevelPassesWithItsLengthPiecesAndTriggers) {
    LevelContentReport r = LevelContentCheck::CheckDocument(SoundLevel(), "level4n");
    EXPECT_TRUE(r.ok()) << r.Line();
    // The count goes beyond the four pieces that the length bounds below add up.
    EXPECT_EQ(r.pieces, 6);
    EXPECT_EQ(r.triggers, 5);
    // Two 40 m straights, a quarter turn of radius 30 (at least its 47 m arc) and 60 m.
    EXPECT_GT(r.length, 40 + 40 + 47 + 60 - 1);
    // With the lower bound this leaves 186 to 200 m. The turn is allowed at most 60 m, the two 30
    // m legs of its square corner, since a curve inside that corner is shorter.
    EXPECT_LT(r.length, 40 + 40 + 60 + 60);
    // rfind with start position 0 can only match at the very beginning, so this is a starts-with
    // test.
    EXPECT_EQ(r.Line().rfind("level4n ok ", 0), 0u) << r.Line();
    EXPECT_NE(r.Line().find(" m, 6 pieces, 5 triggers"), std::string::npos) << r.Line();
}

// One broken fixture per kind of problem: each must be reported, and named in the line.
struct BrokenCase {
    // Doubles as the googletest case name, so it must be unique and hold letters and digits only.
    const char* what;
    // Gets a fresh copy of the sound document and edits it in place, so one case's damage does not
    // reach the next.
    std::function<void(json&)> breakIt;
    const char* problem;  // part of the reported problem
};

// googletest finds this overload by argument lookup and uses it in failure messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's own.
class BrokenContent : public LevelContentCheckTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, IsReported) {
    json doc = SoundLevel();
    GetParam().breakIt(doc);
    LevelContentReport r = LevelContentCheck::CheckDocument(doc, "level4n");
    EXPECT_FALSE(r.ok());
    // The verdict alone would not do: a case could fail for some unrelated reason, so the expected
    // wording must appear too.
    EXPECT_NE(r.Line().find(GetParam().problem), std::string::npos) << r.Line();
    EXPECT_EQ(r.Line().rfind("level4n FAILED:", 0), 0u) << r.Line();
}

INSTANTIATE_TEST_SUITE_P(
    LevelContentCheck, BrokenContent,
    ::testing::Values(
        // name, how the sound level is broken, part of the reported problem
        BrokenCase{"Unparsable", [](json& d) { d["pieces"][1].erase("end"); }, "missing \"end\""},
        BrokenCase{"Kink",
                   [](json& d) {
                       // Puts the end 10 behind the piece's start and 5 to the side, so the rail
                       // has to double back sharply.
                       d["pieces"][1]["end"]["position"] = {5, 0, -10};
                   },
                   "kink"},
        BrokenCase{"FallsOffTheEnd", [](json& d) { d["pieces"][3].erase("outOfTrack"); }, "fall off"},
        BrokenCase{"CoincidentEnds",
                   [](json& d) {
                       // The wrong track ends where the main route's second piece ends.
                       d["branches"][0]["pieces"] = json::array(
                           {{{"end", {{"position", {0, 0, 40}}}}}, {{"end", {{"position", {0, 0, 1}}}}}});
                       // With the fork at the end of main piece 0, the branch's first 40 m piece
                       // ends where the 40 m main piece 1 does. The switch moves along, to the
                       // piece the branch now leaves from.
                       d["branches"][0]["from"] = 0;
                       d["switch"]["piece"] = 0;
                       // Both stood on branch piece 1, which is now only 1 m long; they go to the
                       // 40 m piece before it.
                       d["triggers"][3]["at"]["piece"] = 0;
                       d["aiCart"]["at"]["piece"] = 0;
                   },
                   "coincide"},
        BrokenCase{"TriggerOffTheTrack",
                   [](json& d) {
                       d["triggers"][0]["at"]["offset"] = {20, 0, 0};
                   },
                   "off the track"},
        BrokenCase{"StationOffTheTrack",
                   [](json& d) {
                       // Lifts the station 12 above the rail. The report counts stations from one,
                       // so stations[0] appears there as station 1.
                       d["stations"][0]["at"]["offset"] = {0, 12, 0};
                   },
                   "station 1 at"},
        BrokenCase{"PlatformFarFromTheRail", [](json& d) { d["stations"][0]["side"] = 25; },
                   "beside the rail"},
        BrokenCase{"AiCartOffTheTrack",
                   [](json& d) {
                       d["aiCart"]["at"]["offset"] = {9, 0, 0};
                   },
                   "the AI cart at"},
        BrokenCase{"UnknownTriggerName", [](json& d) { d["triggers"][0]["name"] = "canSwich"; },
                   "no level script reacts"},
        BrokenCase{"CouplingStrengthMissing", [](json& d) { d["triggers"][1].erase("params"); },
                   "params.breakTorque"},
        BrokenCase{"NoPark", [](json& d) { d["triggers"].erase(4); }, "parkTrigger"},
        BrokenCase{"SwitchNeverAllowed", [](json& d) { d["triggers"].erase(0); }, "canSwitch"},
        BrokenCase{"SwitchNamesAMissingRoute", [](json& d) { d["switch"]["alternatives"][0] = "Nowhere"; },
                   "no branch named"},
        BrokenCase{"AiTriggerWithoutAiCart", [](json& d) { d.erase("aiCart"); }, "does not have"},
        BrokenCase{"AiCartNeverShown", [](json& d) { d["triggers"].erase(2); },
                   "no AI trigger ever shows it"},
        BrokenCase{"AiCartModelMissing", [](json& d) { d["aiCart"]["prefab"] = "NoSuchCoaster"; },
                   "NoSuchCoaster"},
        BrokenCase{"PropModelMissing", [](json& d) { d["props"][0]["prefab"] = "NoSuchTree"; },
                   "NoSuchTree"},
        // The first piece runs along +z from the origin: a tree at (1, 0, 20) grows through the rails.
        BrokenCase{"PropOnTheTrack", [](json& d) { d["props"][0]["position"] = {1, 0, 20}; },
                   "stands on the track"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.what); });

TEST_F(LevelContentCheckTest, HairpinsLoopsAndRollsAreNoKinks) {
    // A half turn 30 to the side, a quarter loop climbing 16 and a half roll over 50. Their large
    // angles come from curves that really bend that far, which must be told apart from a sharp
    // corner.
    for (json end : {json::parse(R"({"position": [30, 0, 0], "euler": [0, 180, 0]})"),
                     json::parse(R"({"position": [2, 16, 16], "euler": [-90, 0, 0]})"),
                     json::parse(R"({"position": [0, 0, 50], "euler": [0, 0, 180]})")}) {
        json doc = SoundLevel();
        doc["pieces"][1]["end"] = end;
        doc["branches"][0]["from"] = 0;  // keep the fork off the bent piece
        doc["switch"]["piece"] = 0;
        LevelContentReport r = LevelContentCheck::CheckDocument(doc, "level4n");
        // Only the word kink is ruled out. ok() is left open, because bending piece 1 also moves
        // the pieces behind it.
        EXPECT_EQ(r.Line().find("kink"), std::string::npos) << end.dump() << ": " << r.Line();
    }
}

// The built rails are followed too: a piece moved or unlinked while building is reported.
TEST_F(LevelContentCheckTest, BuiltPiecesOutOfPlaceOrUnlinkedAreReported) {
    struct Case {
        const char* what;
        std::function<void(tt::Track&)> spoil;
        const char* problem;
    };
    for (const Case& c :
         {Case{"moved",
               [](tt::Track& t) { t.transform()->SetPosition(t.transform()->position() + Vector3(0, 3, 0)); },
               "does not start where"},
          Case{"unlinked", [](tt::Track& t) { t.SetPrevTrack(nullptr); }, "is not linked"}}) {
        // Trigger extensions run while the content builds, after the pieces exist.
        LevelContentBuilder::SetTriggerExtension("parkTrigger", [&c](GameObject& volume, const json&) {
            // Two parents up from the volume is the level root, from which the path leads to the
            // last main piece.
            Transform* piece = volume.transform()->parent()->parent()->Find("Track/Track3");
            // Leaves only this lambda, not the test. The piece then stays unspoiled and the
            // expectation after the check fails as well.
            ASSERT_NE(piece, nullptr);
            c.spoil(*piece->gameObject()->GetComponent<tt::Track>());
        });
        LevelContentReport r = LevelContentCheck::CheckDocument(SoundLevel(), "level4n");
        // The registration lasts until it is cleared, and the lambda refers to c, which changes
        // with each turn of the loop.
        LevelContentBuilder::SetTriggerExtension("parkTrigger", nullptr);
        // Pieces are counted from zero here, so piece 3 is Track3, the one that was spoiled: it no
        // longer meets the end of piece 2, or no longer links back to it.
        EXPECT_NE(r.Line().find("piece 3 " + std::string(c.problem)), std::string::npos)
            << c.what << ": " << r.Line();
    }
}

TEST_F(LevelContentCheckTest, ContentNoLevelPlaysHasNoTimeLimit) {
    struct Case {
        const char* name;
        bool played;
    };
    // Theme 2 plays levels 8 to 10 with the content of 5 to 7, so "level8w" is never loaded.
    for (Case c : {Case{"level10n", true}, Case{"level7w", true}, Case{"level10", true},
                   Case{"level11n", false}, Case{"level8w", false}, Case{"track", false}}) {
        LevelContentReport r = LevelContentCheck::CheckDocument(SoundLevel(), c.name);
        // The document is the same each time, so only the name can turn the verdict.
        EXPECT_EQ(r.ok(), c.played) << r.Line();
        if (!c.played) {
            EXPECT_NE(r.Line().find("no time limit"), std::string::npos) << r.Line();
        }
    }
}

TEST_F(LevelContentCheckTest, EveryShippedLevelPasses) {
    RegisterGameScenes();  // the game's parts add the trigger names and prefabs the files use
    const auto reports = LevelContentCheck::CheckAll();
    // Without this the loop below would pass on an empty list, for example when the level folder
    // is not found.
    ASSERT_GE(reports.size(), 10u);
    for (const auto& r : reports) EXPECT_TRUE(r.ok()) << r.Line();
}

TEST_F(LevelContentCheckTest, CouplingVolumeIsBuiltWithItsStrength) {
    auto content = LevelContent::Parse(SoundLevel(), "level4n");
    ASSERT_TRUE(content.has_value());
    ASSERT_NE(LevelContentBuilder::Build(*content), nullptr);
    GameObject* volume = GameObject::Find("cartPhysicChanger");
    ASSERT_NE(volume, nullptr);
    auto* changer = volume->GetComponent<CartPhysicChanger>();
    ASSERT_NE(changer, nullptr);
    // The 120 comes from params.breakTorque of the trigger with this name in the sound level.
    EXPECT_EQ(changer->breakTorque, 120);
}

}  // namespace
