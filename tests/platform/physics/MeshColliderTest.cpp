#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

class MeshColliderTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor = GameObject::Create("Floor");
        collider = floor->AddComponent<MeshCollider>();
        mesh = GridMesh(4, 4, 2.0f);
        collider->SetMesh(mesh);
        crate = Box("Crate", {0.5f, 2.0f, 0.3f});
        Body(crate);
    }
    float CrateY() const { return crate->transform()->position().y; }

    GameObject* floor = nullptr;
    MeshCollider* collider = nullptr;
    std::shared_ptr<Mesh> mesh;
    GameObject* crate = nullptr;
};

TEST_F(MeshColliderTest, BoxRestsOnTheMesh) {
    EXPECT_TRUE(collider->Internal_HasShape());
    Steps(100);
    EXPECT_NEAR(CrateY(), 0.5f, 0.05f);
    Bounds b = collider->bounds();
    EXPECT_NEAR(b.size().x, 8.0f, 0.1f);
}

TEST_F(MeshColliderTest, ShapeFollowsTheMeshWhenItsVersionChanges) {
    Steps(100);
    auto lowered = GridMesh(4, 4, 2.0f, -3.0f);
    mesh->SetVertices(lowered->vertices());  // same triangles, vertices moved down
    Steps(100);
    EXPECT_NEAR(CrateY(), -2.5f, 0.05f);
}

TEST_F(MeshColliderTest, ScaledObjectScalesTheMesh) {
    floor->transform()->localScale = {1.0f, 1.0f, 1.0f};
    floor->transform()->SetPosition({0.0f, -1.0f, 0.0f});
    Steps(100);
    EXPECT_NEAR(CrateY(), -0.5f, 0.05f);
    floor->transform()->localScale = {0.05f, 1.0f, 0.05f};  // shrinks to 0.4 m: the crate slips off
    Steps(100);
    EXPECT_LT(CrateY(), -3.0f);
}

TEST_F(MeshColliderTest, DisabledColliderIsOutOfTheWorldAndNotRebuilt) {
    collider->SetEnabled(false);
    EXPECT_FALSE(collider->Internal_HasShape());
    mesh->SetVertices(GridMesh(4, 4, 2.0f, -1.0f)->vertices());
    const uint64_t built = collider->Internal_BuiltVersion();
    Steps(50);
    EXPECT_EQ(collider->Internal_BuiltVersion(), built);
    EXPECT_LT(CrateY(), 0.0f);  // fell through where the floor was
    // Enabled again: built from the mesh as it is now.
    crate->transform()->SetPosition({0.5f, 2.0f, 0.3f});
    crate->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
    collider->SetEnabled(true);
    Steps(100);
    EXPECT_EQ(collider->Internal_BuiltVersion(), mesh->version());
    EXPECT_NEAR(CrateY(), -0.5f, 0.05f);
}

TEST_F(MeshColliderTest, EmptyOrMissingMeshHasNoShape) {
    collider->SetMesh(std::make_shared<Mesh>());
    EXPECT_FALSE(collider->Internal_HasShape());
    Steps(50);
    EXPECT_LT(CrateY(), -1.0f);
    collider->SetMesh(nullptr);
    EXPECT_FALSE(collider->Internal_HasShape());
    // A mesh appearing later gives the collider its shape at once.
    collider->SetMesh(GridMesh(2, 2, 1.0f));
    EXPECT_TRUE(collider->Internal_HasShape());
}

TEST_F(MeshColliderTest, IgnoreSetRightAfterGivingTheMeshTakesEffect) {
    auto* other = GameObject::Create("Piece")->AddComponent<MeshCollider>();
    other->SetMesh(GridMesh(4, 4, 2.0f, 0.0f));
    Physics::IgnoreCollision(collider, crate->GetComponent<BoxCollider>());
    Physics::IgnoreCollision(other, crate->GetComponent<BoxCollider>());
    Steps(60);
    EXPECT_LT(CrateY(), -1.0f);
}

TEST_F(MeshColliderTest, RaycastHitsTheMeshFromAbove) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-1.0f, 5.0f, -1.0f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_VEC3_NEAR(hit.normal, Vector3(0, 1, 0), 1e-3f);
}

// Search trees are built only for meshes a ray can reach: each ray must still find every mesh on its
// way, whichever trees earlier rays left unbuilt, and a mesh moved since must be found where it is now.
TEST_F(MeshColliderTest, RaysFindMeshesWhoseTreesEarlierRaysLeftUnbuilt) {
    std::vector<MeshCollider*> floors{collider};
    // Steps down a twentieth per unit, so one straight ray crosses all three.
    for (float x : {40.0f, 80.0f}) {
        GameObject* other = GameObject::Create("Floor");
        other->transform()->SetPosition({x, -x / 20.0f, 0.0f});
        auto* c = other->AddComponent<MeshCollider>();
        c->SetMesh(GridMesh(4, 4, 2.0f));
        floors.push_back(c);
    }
    struct Case {
        Vector3 origin, direction;
        float distance;
        std::vector<int> hits;  // floors, nearest first
    };
    const Case cases[] = {
        {{-1, 5, -1}, {0, -1, 0}, 10, {0}},                                // straight down onto the first
        {{39, 5, -1}, {0, -1, 0}, 10, {1}},                                // the second, untouched so far
        {{-20, 1, -1}, Vector3(1, -0.05f, 0).normalized(), 200, {0, 1, 2}},  // a long low ray across all
    };
    for (const Case& c : cases) {
        auto hits = Physics::RaycastAll(Ray(c.origin, c.direction), c.distance);
        std::vector<int> got;
        for (const RaycastHit& h : hits)
            for (size_t i = 0; i < floors.size(); ++i)
                if (h.collider == floors[i]) got.push_back(static_cast<int>(i));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.hits) << "ray from " << c.origin.x << ", " << c.origin.y;
    }
    // A fresh floor moved after its first sync (the step takes the move): the ray at its new place finds it.
    GameObject* moved = GameObject::Create("Floor");
    auto* mc = moved->AddComponent<MeshCollider>();
    mc->SetMesh(GridMesh(4, 4, 2.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({-1, 5, 199}, {0, -1, 0}), hit, 10) && hit.collider == mc);
    moved->transform()->SetPosition({0.0f, 0.0f, 200.0f});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray({-1, 5, 199}, {0, -1, 0}), hit, 10));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}
