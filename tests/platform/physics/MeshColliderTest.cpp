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
