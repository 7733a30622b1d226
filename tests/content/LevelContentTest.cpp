/*
 * Follows a level document through its two stages: Parse turns JSON into LevelContent or refuses
 * it with a logged error, and Build turns that content into game objects under one root carrying a
 * LevelManager. A single small level feeds nearly all the tests, which compare the parsed layout,
 * the built objects and their links with what it says. Faulty input is made by patching the same
 * level, and the captured log shows whether the message names the file and the reason. Trigger
 * extensions are registered statically, outside the Platform of a test, so they have to be cleared
 * separately.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/LevelContentSwitchRoute.h"
#include "level/LevelManager.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "support/MathAsserts.h"
#include "track/Track.h"
#include "track/TrackSwitcher.h"

namespace tt = TarWhistle::Track;
using json = nlohmann::json;

namespace {

// A four-piece main route with a one-piece branch leaving after piece 1. The tests rely on its
// numbers and names: unnamed pieces become TrackMain, Track1 and so on, and branch pieces take the
// branch name plus an index. It has no zones or scenery section, so those run on defaults.
json SmallLevel() {
    return json::parse(R"({
      "start": {"position": [5, 1, 0], "euler": [0, 90, 0]},
      "pieces": [
        {"end": {"position": [0, 0, 20]}},
        {"end": {"position": [0, 0, 20]}},
        {"end": {"position": [10, 0, 10], "euler": [0, 90, 0]}},
        {"end": {"position": [0, 0, 20]}, "outOfTrack": "EndStop", "brakes": {"maxForce": 90}}
      ],
      "branches": [{"name": "WrongTrack", "from": 1, "pieces": [{"end": {"position": [5, 0, 15]}}]}],
      "switch": {"piece": 1, "alternatives": ["main", "WrongTrack"]},
      "triggers": [
        {"name": "parkTrigger", "at": {"piece": 3, "t": 0.5}, "size": [6, 5, 2]},
        {"name": "trackCrossedTrigger", "at": {"route": "WrongTrack", "piece": 0, "t": 0.5}},
        {"name": "AiBrakeTrigger", "at": {"piece": 0, "t": 1.0}, "active": false, "tag": "aiTrig"}
      ],
      "stations": [{"at": {"piece": 0, "t": 0.5}}],
      "props": [{"prefab": "TreePine", "name": "BigTree", "position": [1, 2, 3]}],
      "aiCart": {"at": {"piece": 2, "t": 0.5}}
    })");
}

class LevelContentTest : public ::testing::Test {
protected:
    void SetUp() override { platform = std::make_unique<Platform>(PlatformOptions{true, 640, 360}); }
    void TearDown() override {
        // An extension stays registered until it is set to nullptr, and the one used here captures
        // a local of its test by reference. Clearing it keeps later tests from calling into a dead
        // stack frame.
        LevelContentBuilder::SetTriggerExtension("parkTrigger", nullptr);
        platform.reset();
    }
    // Returns nullptr when parsing fails. ASSERT cannot be used in a function that returns a
    // value, so callers assert on the result before they use it.
    GameObject* BuildSmall() {
        auto c = LevelContent::Parse(SmallLevel(), "small");
        EXPECT_TRUE(c.has_value());
        return c ? LevelContentBuilder::Build(*c) : nullptr;
    }
    // Returns nullptr if no active object has the name, so a missing piece shows up as a failed
    // expectation and not as a crash.
    static tt::Track* Piece(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<tt::Track>() : nullptr;
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(LevelContentTest, PiecesChainFromTheStartPose) {
    auto c = LevelContent::Parse(SmallLevel(), "small");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->main.pieces.size(), 4u);
    EXPECT_EQ(c->main.pieces[0].name, "TrackMain");
    EXPECT_EQ(c->main.pieces[3].name, "Track3");
    EXPECT_EQ(c->branches[0].pieces[0].name, "WrongTrack0");
    // Each end is given in its piece's own frame, and the next piece starts there. Under the start
    // yaw of 90 local +Z points along world +X, so piece 2 starts at x = 5 + 20 + 20 = 45.
    auto starts = c->PieceStarts("main");
    EXPECT_VEC3_NEAR(starts[0].position, Vector3(5, 1, 0), 1e-4f);
    // Facing +X from the start, 20 units per straight piece.
    EXPECT_VEC3_NEAR(starts[2].position, Vector3(45, 1, 0), 1e-3f);
    auto branch = c->PieceStarts("WrongTrack");
    // The branch says from 1, which means the end of main piece 1, and that is also where main
    // piece 2 starts.
    EXPECT_VEC3_NEAR(branch[0].position, starts[2].position, 1e-3f);
    EXPECT_FLOAT_EQ(c->main.pieces[3].brakes.maxForce, 90.0f);
    // The piece overrides only maxForce, so the direction must still be the default: overriding
    // one member may not wipe the others.
    EXPECT_EQ(c->main.pieces[3].brakes.direction, tt::ActDirection::Both);
}

TEST_F(LevelContentTest, BuildsTheTrackUnderARootWithItsLevelManager) {
    GameObject* root = BuildSmall();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "small");
    auto* lm = root->GetComponent<LevelManager>();
    ASSERT_TRUE(lm);
    ASSERT_TRUE(lm->mainTrack);
    EXPECT_EQ(lm->mainTrack->gameObject()->name, "TrackMain");
    tt::Track* t0 = Piece("TrackMain");
    tt::Track* t1 = Piece("Track1");
    tt::Track* t3 = Piece("Track3");
    ASSERT_TRUE(t0 && t1 && t3);
    // Links are checked in both directions, because NextTrack and PrevTrack are set separately and
    // one could be right without the other.
    EXPECT_EQ(t0->NextTrack(), t1);
    EXPECT_EQ(t1->PrevTrack(), t0);
    // The last piece has no successor, so its outOfTrack setting decides what happens to a cart
    // there.
    EXPECT_EQ(t3->NextTrack(), nullptr);
    EXPECT_EQ(t3->outOfTrack, tt::EndOfLineBehavior::EndStop);
    EXPECT_TRUE(t0->railMesh);
    EXPECT_TRUE(t0->tieMesh);
    // The meshes are made when the pieces start, not in Build, so frames must run before they can
    // be inspected.
    platform->engine().RunFrames(2);
    // Rails and ties are built on every piece once it starts.
    for (const char* name : {"TrackMain", "Track1", "Track2", "Track3", "WrongTrack0"}) {
        auto* mf = GameObject::Find(name)->GetComponent<MeshFilter>();
        ASSERT_TRUE(mf && mf->mesh) << name;
        // A mesh may exist and still be empty, hence the vertex count on top of the null check.
        EXPECT_GT(mf->mesh->vertexCount(), 0) << name;
    }
}

TEST_F(LevelContentTest, SwitchOffersBothRoutesAndSteersToTheChosenOne) {
    GameObject* root = BuildSmall();
    ASSERT_TRUE(root);
    auto* lm = root->GetComponent<LevelManager>();
    ASSERT_TRUE(lm->switchTrack);
    tt::TrackSwitcher* sw = lm->switchTrack.get();
    ASSERT_EQ(sw->positions.size(), 2u);
    // The positions follow the order of the alternatives in the file, so index 0 is the main route
    // and index 1 the branch.
    EXPECT_EQ(sw->positions[0].get(), Piece("Track2"));
    EXPECT_EQ(sw->positions[1].get(), Piece("WrongTrack0"));
    // A frame is run before each look at the links, here and after both switch calls, so the
    // switch has had an update in which to apply its position.
    platform->engine().RunFrames(1);
    EXPECT_EQ(Piece("Track1")->NextTrack(), Piece("Track2"));
    sw->Switch(1);
    platform->engine().RunFrames(1);
    EXPECT_EQ(Piece("Track1")->NextTrack(), Piece("WrongTrack0"));
    // The back link has to follow too, or a cart rolling backwards off the branch would find no
    // way to the shared piece.
    EXPECT_EQ(Piece("WrongTrack0")->PrevTrack(), Piece("Track1"));
    // Going back matters as much as going over: the main route's link must be restored after the
    // branch has held it.
    sw->Switch0();
    platform->engine().RunFrames(1);
    EXPECT_EQ(Piece("Track1")->NextTrack(), Piece("Track2"));
}

TEST_F(LevelContentTest, TriggersStandOnTheRailByName) {
    ASSERT_TRUE(BuildSmall());
    GameObject* park = GameObject::Find("parkTrigger");
    ASSERT_TRUE(park);
    auto* box = park->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    // Halfway along the last piece, where the content's own layout puts it.
    auto c = LevelContent::Parse(SmallLevel(), "small");
    // Same route, piece and fraction as parkTrigger in the JSON. The content is parsed anew
    // because BuildSmall does not hand out its own copy.
    auto pose = c->PoseAt(LevelPlaceData{"main", 3, 0.5f, Vector3::zero});
    ASSERT_TRUE(pose);
    EXPECT_VEC3_NEAR(park->transform()->position(), pose->position, 1e-3f);
    EXPECT_TRUE(GameObject::Find("trackCrossedTrigger"));
    // Find passes over inactive objects, so a trigger built with active false is not found by
    // name.
    EXPECT_FALSE(GameObject::Find("AiBrakeTrigger")) << "built hidden";
    // One station entry gives all three: the names station1 and Station1, which differ only in
    // case, and the tag stop1. Lookups by any of them must succeed.
    EXPECT_TRUE(GameObject::Find("station1"));
    EXPECT_TRUE(GameObject::FindWithTag("stop1"));
    EXPECT_TRUE(GameObject::Find("Station1"));
    ASSERT_TRUE(GameObject::Find("BigTree"));
    EXPECT_VEC3_NEAR(GameObject::Find("BigTree")->transform()->position(), Vector3(1, 2, 3), 1e-4f);
    // The small level says nothing about scenery, so terrain is on unless a file turns it off.
    EXPECT_TRUE(GameObject::Find("Terrain"));
}

TEST_F(LevelContentTest, AiCartIsBuiltHiddenAndHandedToTheLevelManager) {
    GameObject* root = BuildSmall();
    auto* lm = root->GetComponent<LevelManager>();
    // The cart has to be reached through the LevelManager, since a hidden object cannot be found
    // by name.
    ASSERT_TRUE(lm->aiCart);
    EXPECT_EQ(lm->aiCart->name, "AiCart");
    EXPECT_FALSE(lm->aiCart->activeSelf());
}

TEST_F(LevelContentTest, TriggerExtensionsDecorateVolumesBeforeTheyWake) {
    int seen = 0;
    LevelContentBuilder::SetTriggerExtension("parkTrigger", [&](GameObject& go, const json& params) {
        ++seen;
        EXPECT_EQ(go.name, "parkTrigger");
        // parkTrigger has no params in the file; the extension still gets an object, so it can
        // look up keys without testing the type first.
        EXPECT_TRUE(params.is_object());
    });
    ASSERT_TRUE(BuildSmall());
    // Exactly one call: the level has one parkTrigger, and its other triggers must not reach this
    // extension.
    EXPECT_EQ(seen, 1);
}

// ---- Malformed files -----------------------------------------------------------------------------------

struct ContentBadCase {
    // Only shown in messages, so it may contain spaces, unlike a googletest case name.
    const char* label;
    const char* patch;  // JSON merge patch applied to the small level
    const char* says;   // part of the error line
};

using Bad = ContentBadCase;

class LevelContentRejects : public LevelContentTest, public ::testing::WithParamInterface<ContentBadCase> {};

TEST_P(LevelContentRejects, LogsWhatIsWrongAndBuildsNothing) {
    const auto& c = GetParam();
    json doc = SmallLevel();
    // In a merge patch null removes a member, objects are merged and arrays are replaced whole. A
    // patch with one trigger therefore leaves just that trigger, while a zones patch adds to the
    // rest of the level.
    doc.merge_patch(json::parse(c.patch));
    // Starts after the patch is parsed and before the call under test, so the lines examined below
    // come from Parse.
    LogCapture log;
    auto content = LevelContent::Parse(doc, "levelX");
    EXPECT_FALSE(content) << c.label;
    bool named = false;
    // Level, file name and reason must all be found in the same line; spread over several lines
    // they do not count. Other lines may be present.
    for (auto& line : log.lines())
        if (line.level == LogLevel::Error && line.message.find("levelX") != std::string::npos &&
            line.message.find(c.says) != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << c.label << ": no error naming the file and \"" << c.says << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContentRejects,
    ::testing::Values(
        Bad{"no pieces", R"({"pieces": null})", "pieces"},
        Bad{"empty pieces", R"({"pieces": []})", "non-empty"},
        Bad{"piece without end", R"({"pieces": [{"curve": "Hermite"}]})", "missing \"end\""},
        Bad{"end at start", R"({"pieces": [{"end": {"position": [0, 0, 0]}}]})", "end is at the start"},
        Bad{"first piece renamed", R"({"pieces": [{"name": "Start", "end": {"position": [0, 0, 5]}}]})",
                "TrackMain"},
        Bad{"bad vector", R"({"start": {"position": [1, 2]}})", "start.position"},
        Bad{"bad curve", R"({"pieces": [{"end": {"position": [0, 0, 5]}, "curve": "Bezier"}]})", "Bezier"},
        Bad{"trigger off the track", R"({"triggers": [{"name": "parkTrigger", "at": {"piece": 9}}]})",
                "no piece 9"},
        Bad{"unknown route", R"({"triggers": [{"name": "x", "at": {"route": "Nope", "piece": 0}}]})",
                "Nope"},
        Bad{"trigger without name", R"({"triggers": [{"at": {"piece": 0}}]})", "triggers[0].name"},
        Bad{"fraction past 1", R"({"triggers": [{"name": "speedCheck", "at": {"piece": 0, "t": 1.5}}]})",
                "0..1"},
        Bad{"switch to a missing branch", R"({"switch": {"piece": 1, "alternatives": ["main", "Nope"]}})",
                "no branch named"},
        Bad{"switch with one route", R"({"switch": {"piece": 1, "alternatives": ["main"]}})", "at least two"},
        Bad{"branch from nowhere",
            R"({"branches": [{"name": "B", "from": 7, "pieces": [{"end": {"position": [0, 0, 5]}}]}]})",
                "no main piece 7"},
        Bad{"negative force", R"({"zones": {"brakes": {"maxForce": -1}}})", "negative"},
        Bad{"bad direction", R"({"zones": {"brakes": {"direction": "Up"}}})", "Up"}));
// clang-format on

TEST_F(LevelContentTest, NotAnObjectIsRejected) {
    LogCapture log;
    // Valid JSON of the wrong kind: the result must be empty, without an exception from member
    // access on an array.
    EXPECT_FALSE(LevelContent::Parse(json::array(), "levelY"));
}

TEST_F(LevelContentTest, UnknownPrefabStopsTheBuild) {
    json doc = SmallLevel();
    doc["props"] = json::parse(R"([{"prefab": "NoSuchThing"}])");
    auto c = LevelContent::Parse(doc, "levelZ");
    // Parsing accepts the unknown prefab; it is the build that looks the name up and gives up.
    ASSERT_TRUE(c);
    LogCapture log;
    EXPECT_EQ(LevelContentBuilder::Build(*c), nullptr);
    bool named = false;
    for (auto& line : log.lines()) named |= line.message.find("NoSuchThing") != std::string::npos;
    EXPECT_TRUE(named);
    // A refused build may not leave half a level behind, so even the first piece must be absent.
    EXPECT_FALSE(GameObject::Find("TrackMain"));
}

TEST_F(LevelContentTest, UnknownTriggerNameIsOnlyAWarning) {
    json doc = SmallLevel();
    doc["triggers"] = json::parse(R"([{"name": "parkTriger", "at": {"piece": 0}}])");
    LogCapture log;
    // The misspelt name still parses, in contrast to the malformed files above: the level stays
    // usable and the author gets a hint in the log.
    EXPECT_TRUE(LevelContent::Parse(doc, "levelW"));
    bool warned = false;
    for (auto& line : log.lines())
        warned |= line.level == LogLevel::Warning && line.message.find("parkTriger") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(LevelContentTest, TriggerNameAnotherPartDressesIsNotWarnedAbout) {
    json doc = SmallLevel();
    doc["triggers"] = json::parse(R"([{"name": "Sparkles", "at": {"piece": 0}}])");
    // Opens a new capture on each call, so the two counts below do not add up.
    auto warnings = [&] {
        LogCapture log;
        EXPECT_TRUE(LevelContent::Parse(doc, "levelW"));
        int n = 0;
        for (auto& line : log.lines())
            n += line.level == LogLevel::Warning && line.message.find("Sparkles") != std::string::npos;
        return n;
    };
    LevelContentBuilder::SetTriggerExtension("Sparkles", [](GameObject&, const json&) {});
    EXPECT_EQ(warnings(), 0);
    // Clearing makes the name unknown again, which shows that the warning depends on the current
    // registrations. It also tidies up, since TearDown clears only parkTrigger.
    LevelContentBuilder::SetTriggerExtension("Sparkles", nullptr);
    EXPECT_EQ(warnings(), 1);
}

TEST_F(LevelContentTest, ShippedTestLevelBuildsThroughItsPrefab) {
    // Has to come first: it registers the level names as prefabs, which HasPrefab and Instantiate
    // then look up.
    LevelContentBuilder::RegisterLevelPrefabs();
    for (const char* name : {"level1n", "level2n", "level3n"}) ASSERT_TRUE(Resources::HasPrefab(name)) << name;
    GameObject* root = Resources::Instantiate("level2n");  // the one with a station and a switch
    ASSERT_TRUE(root);
    auto* lm = root->GetComponent<LevelManager>();
    ASSERT_TRUE(lm && lm->mainTrack && lm->switchTrack);
    EXPECT_TRUE(GameObject::Find("parkTrigger"));
}

TEST_F(LevelContentTest, MissingFileIsNone) {
    LogCapture log;
    EXPECT_FALSE(LevelContent::Load("level99q"));
    // Both ways in report a missing file through their return value, an empty optional or nullptr,
    // and do not throw.
    EXPECT_EQ(LevelContentBuilder::Instantiate("level99q"), nullptr);
}

}  // namespace
