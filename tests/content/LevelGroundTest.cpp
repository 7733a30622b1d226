#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/LevelContentBuilder.h"
#include "content/ForkRide.h"
#include "content/LevelContentCheck.h"
#include "content/LevelGround.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "scenes/SceneRegistry.h"

using json = nlohmann::json;

namespace {

// A straight start, a fork, a quarter turn and the park; level with the start, 2 m over the plain.
json Ride() {
    json d = ForkRide(json::parse(R"([
        {"name": "canSwitch", "at": {"piece": 0, "t": 0.5}},
        {"name": "parkTrigger", "at": {"piece": 3, "t": 0.5}, "size": [6, 5, 2]}
      ])"));
    d["scenery"] = json::parse(R"({"terrainY": -2, "terrainRelief": 5})");
    return d;
}

// The ride after its first piece drops `depth` metres and climbs back on the second, or stays down.
json Dipped(float depth, bool tunnel) {
    json d = Ride();
    d["pieces"][0]["end"]["position"] = {0, -depth, 40};
    d["pieces"][1]["end"]["position"] = {0, depth, 40};
    if (tunnel) d["pieces"][0]["tunnel"] = d["pieces"][1]["tunnel"] = true;
    return d;
}

class LevelGroundTest : public ::testing::Test {
protected:
    void SetUp() override { platform = std::make_unique<Platform>(PlatformOptions{true, 64, 64}); }
    void TearDown() override { platform.reset(); }
    LevelContent Content(const json& doc) {
        auto c = LevelContent::Parse(doc, "level4n");
        EXPECT_TRUE(c.has_value());
        return c ? *c : LevelContent{};
    }
    std::unique_ptr<Platform> platform;
};

// Rail deep under the plain is more than the ground may be cut for: the check sees it, unless the file
// says the stretch is a tunnel. Shallow dips are cut into the plain and pass.
TEST_F(LevelGroundTest, TheCheckMeasuresRailAndCamerasUnderTheGround) {
    struct Case {
        const char* what;
        float depth;  // m the ride dips below its start
        bool tunnel;
        bool buried, camerasInside;
    };
    for (const Case& c : {
             // what, depth, tunnel, rail buried, cameras inside
             Case{"level ride", 0.0f, false, false, false},
             Case{"shallow cut", 2.5f, false, false, false},
             Case{"buried stretch", 8.0f, false, true, false},
             Case{"buried with its cameras", 13.0f, false, true, true},
             Case{"the same as a tunnel", 13.0f, true, false, false},
         }) {
        const LevelContentReport r = LevelContentCheck::CheckDocument(Dipped(c.depth, c.tunnel), "level4n");
        EXPECT_EQ(r.buried > 0.0f, c.buried) << c.what << ": " << r.Line();
        EXPECT_EQ(r.camerasInGround > 0, c.camerasInside) << c.what << ": " << r.Line();
        EXPECT_EQ(r.ok(), !c.buried && !c.camerasInside) << c.what << ": " << r.Line();
        if (c.buried) {
            EXPECT_NE(r.Line().find("under the ground outside tunnels"), std::string::npos) << r.Line();
            // Ties 0.35 m under the rail at -depth, the plain cut at most 3 m below -2.
            EXPECT_NEAR(r.deepest, c.depth + 0.35f - 5.0f, 0.4f) << c.what;
            // Most of the two dipping pieces lies deeper than the cut.
            EXPECT_GT(r.buried, 30.0f) << c.what;
            EXPECT_LT(r.buried, 81.0f) << c.what;
        }
    }
}

// A tree 10 m behind the start on the rail's line stands where the tilt camera starts the ride.
TEST_F(LevelGroundTest, TheCheckNamesScenerySittingOnTheCamerasPath) {
    json doc = Ride();
    doc["props"] = json::array({{{"prefab", "TreePine"}, {"position", {0, -2, 30}}},
                                {{"prefab", "TreeRound"}, {"position", {40, -2, 10}}}});
    const LevelContentReport r = LevelContentCheck::CheckDocument(doc, "level4n");
    EXPECT_NE(r.Line().find("props[0] (TreePine) stands where the ride's cameras pass"), std::string::npos)
        << r.Line();
    EXPECT_EQ(r.Line().find("props[1]"), std::string::npos) << r.Line();
}

TEST_F(LevelGroundTest, CheckingAFolderWithABuriedLevelFails) {
    const auto dir = std::filesystem::temp_directory_path() / ("cd-ground-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level4n.json") << Dipped(8.0f, false).dump();
    std::ofstream(dir / "levels" / "level5n.json") << Dipped(8.0f, true).dump();
    const auto before = Resources::Root();
    Resources::SetRoot(dir);
    std::ostringstream out;
    const int rc = LevelContentCheck::Run(out);
    Resources::SetRoot(before);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.str().find("level4n FAILED:"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("level5n ok"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0.0 m under ground (deepest 0.0 m), 0 cameras in ground"), std::string::npos)
        << out.str();
}

// What the ground's surface is, the train lands on: a ray straight down meets the collider at the
// height the drawn mesh has there, along the ride and away from it.
TEST_F(LevelGroundTest, TheColliderIsTheDrawnGround) {
    RegisterGameScenes();
    for (const char* name : {"level2n", "level3n", "level2w"}) {
        GameObject* root = LevelContentBuilder::Instantiate(name);
        ASSERT_NE(root, nullptr) << name;
        platform->engine().RunFrames(1);
        auto content = LevelContent::Load(name);
        ASSERT_TRUE(content);
        const LevelGround ground = LevelGround::Shape(*content);
        GameObject* terrain = GameObject::Find("Terrain");
        ASSERT_NE(terrain, nullptr);
        auto* look = terrain->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>();
        ASSERT_TRUE(look && look->mesh);
        const auto ride = LevelGround::SampleRide(*content, 25.0f);
        int measured = 0;
        for (const RideSample& s : ride)
            for (const Vector3& off : {Vector3::zero, Vector3(9, 0, 4), Vector3(-30, 0, 17)}) {
                const Vector3 p = s.pose.position + off;
                RaycastHit hit;
                bool found = false;
                for (const RaycastHit& h : Physics::RaycastAll(Ray(p + Vector3(0, 200, 0), Vector3::down), 400.0f))
                    if (h.collider && h.collider->gameObject()->name == "Terrain") hit = h, found = true;
                ASSERT_TRUE(found) << name << " at " << p.x << ", " << p.z;
                EXPECT_NEAR(hit.point.y, ground.HeightAt(p.x, p.z), 0.05f) << name << " at " << p.x << ", " << p.z;
                ++measured;
            }
        EXPECT_GT(measured, 100) << name;
        Object::DestroyImmediate(root);
        platform->engine().RunFrames(1);
    }
}

// Hills rise away from the ride but never over it: the ground under every rail point stays below its
// ties, and the ground is the plain's hills where no ride passes.
TEST_F(LevelGroundTest, HillsRiseAwayFromTheRideAndStayUnderIt) {
    const LevelContent c = Content(Ride());
    const LevelGround g = LevelGround::Shape(c);
    ASSERT_TRUE(g.present());
    for (const RideSample& s : LevelGround::SampleRide(c, 0.25f)) {
        const Vector3& p = s.pose.position;
        for (const Vector3& side : {Vector3::zero, s.pose.right() * 1.5f, s.pose.left() * 1.5f})
            EXPECT_LE(g.HeightAt(p.x + side.x, p.z + side.z), p.y - LevelGround::trackDepth - 0.5f);
    }
    float highest = -100.0f;
    for (float x = 120.0f; x < 400.0f; x += 7.0f)
        for (float z = 120.0f; z < 400.0f; z += 7.0f) highest = std::max(highest, g.HeightAt(x, z));
    EXPECT_GT(highest, -2.0f + 2.0f);       // hills out in the open
    EXPECT_LE(highest, -2.0f + 5.0f * 1.4f);  // no higher than the relief makes them
}

// Columns carry raised rail down to the ground, one about every 7 m, none in tunnels, and no column
// passes through another stretch of rail (the loop's inner side, a crossing).
TEST_F(LevelGroundTest, SupportsStandUnderRaisedRailClearOfOtherRail) {
    json raised = Ride();
    raised["start"] = {{"position", {0, 10, 0}}};
    raised["scenery"]["terrainY"] = 0;
    raised["pieces"][0]["tunnel"] = true;
    const LevelContent c = Content(raised);
    const LevelGround g = LevelGround::Shape(c);
    const auto ride = LevelGround::SampleRide(c);
    const auto points = TrackSupportPoints(ride, g);
    // 40 m in a tunnel, then 40 + 47 + 60 m main and 30 + 40 m branch in the open.
    EXPECT_GT(points.size(), (40u + 47u + 60u + 70u) / 7u - 4u);
    EXPECT_LT(points.size(), (40u + 47u + 60u + 70u) / 7u + 4u);
    for (const Vector3& p : points) {
        EXPECT_GT(p.z, 42.0f) << "a column in the tunnel or at its portal, at z " << p.z;
        EXPECT_GT(p.y - g.HeightAt(p.x, p.z), 5.0f);
    }

    auto level = LevelContent::Load("level3n");  // has a loop and a roll
    ASSERT_TRUE(level);
    const LevelGround lg = LevelGround::Shape(*level);
    const auto lride = LevelGround::SampleRide(*level, 0.5f);
    const auto lpoints = TrackSupportPoints(lride, lg);
    EXPECT_GT(lpoints.size(), 20u);
    for (const Vector3& p : lpoints) {
        const float foot = lg.HeightAt(p.x, p.z);
        for (const RideSample& s : lride) {
            const Vector3& q = s.pose.position;
            if (q.y > p.y - 1.0f || q.y < foot) continue;  // its own stretch, or under the ground
            EXPECT_GT(Vector2(q.x - p.x, q.z - p.z).magnitude(), 1.5f)
                << "column at " << p.x << ", " << p.y << ", " << p.z << " through the rail at height " << q.y;
        }
    }
}

// Props the file stands on the plain stand on the hills and cuts drawn there; others keep their height.
TEST_F(LevelGroundTest, PropsOnThePlainStandOnTheDrawnGround) {
    json doc = Ride();
    doc["props"] = json::array({{{"prefab", "TreePine"}, {"position", {70, -2, 160}}},
                                {{"prefab", "Rock"}, {"position", {-90, -1.8f, 20}}},
                                {{"prefab", "TreeRound"}, {"position", {70, 12, 160}}}});
    const LevelContent c = Content(doc);
    const LevelGround g = LevelGround::Shape(c);
    GameObject* root = LevelContentBuilder::Build(c);
    ASSERT_NE(root, nullptr);
    Transform* props = root->transform()->Find("Props");
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->childCount(), 3);
    EXPECT_NEAR(props->GetChild(0)->localPosition.y, g.HeightAt(70, 160), 1e-3f);
    EXPECT_NEAR(props->GetChild(1)->localPosition.y, g.HeightAt(-90, 20) + 0.2f, 1e-3f);
    EXPECT_GT(g.HeightAt(70, 160), -2.0f + 0.3f) << "the tree stands on a hill, not inside it";
    EXPECT_FLOAT_EQ(props->GetChild(2)->localPosition.y, 12.0f);
    Object::DestroyImmediate(root);
}

// A tunnel piece is drawn with a bore and portals; the rail inside it runs in the bore.
TEST_F(LevelGroundTest, TunnelPiecesAreBuiltAsTunnels) {
    json doc = Dipped(13.0f, true);
    auto c = LevelContent::Parse(doc, "level4n");
    ASSERT_TRUE(c);
    GameObject* root = LevelContentBuilder::Build(*c);
    ASSERT_NE(root, nullptr);
    GameObject* tunnel = GameObject::Find("Tunnels");
    ASSERT_NE(tunnel, nullptr);
    auto* filter = tunnel->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh && !filter->mesh->empty());
    ASSERT_NE(GameObject::Find("TunnelLamps"), nullptr);
    const auto ride = LevelGround::SampleRide(*c);
    int inBore = 0, tunnelSamples = 0;
    for (const RideSample& s : ride) {
        if (!s.tunnel) {
            EXPECT_FALSE(InsideTunnelBore(ride, s.pose * Vector3(0, 1, 0) + s.pose.right() * 8.0f));
            continue;
        }
        ++tunnelSamples;
        if (InsideTunnelBore(ride, s.pose * Vector3(0, 1.5f, 0))) ++inBore;
    }
    EXPECT_GT(tunnelSamples, 40);
    EXPECT_EQ(inBore, tunnelSamples);
    // Without the flag nothing is drawn as a tunnel.
    Object::DestroyImmediate(root);
    auto plain = LevelContent::Parse(Ride(), "level4n");
    ASSERT_TRUE(plain);
    root = LevelContentBuilder::Build(*plain);
    EXPECT_EQ(GameObject::Find("Tunnels"), nullptr);
    Object::DestroyImmediate(root);
}

}  // namespace
