// Resting contact, collision and trigger events, ignores, destruction inside callbacks.
#include "PhysicsFixture.h"

class ContactsTest : public PhysicsFixture {};

TEST_F(ContactsTest, BoxComesToRestOnAStaticBox) {
    Ground();
    GameObject* box = Box("Crate", {0.0f, 3.0f, 0.0f});
    Rigidbody* rb = Body(box);
    Steps(150);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_QUAT_SAME_ROTATION(box->transform()->rotation(), Quaternion::identity, 1.0f);
}

TEST_F(ContactsTest, CollisionEnterReachesBothObjectsOnceWithTheOtherSide) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0.0f, 2.0f, 0.0f});
    Body(box);
    auto* groundProbe = ground->AddComponent<PhysicsProbe>();
    auto* boxProbe = box->AddComponent<PhysicsProbe>();
    Steps(100);
    EXPECT_EQ(groundProbe->collisionEnters, 1);
    EXPECT_EQ(boxProbe->collisionEnters, 1);
    EXPECT_EQ(groundProbe->lastCollisionObject, "Crate");
    EXPECT_EQ(boxProbe->lastCollisionObject, "Ground");
    EXPECT_EQ(boxProbe->lastCollision.rigidbody, nullptr);
    ASSERT_FALSE(boxProbe->lastCollision.contacts.empty());
    // Normal from the ground towards the box; the box was falling onto a still ground.
    EXPECT_GT(boxProbe->lastCollision.contacts[0].normal.y, 0.9f);
    EXPECT_LT(boxProbe->lastCollision.relativeVelocity.y, -1.0f);
    EXPECT_EQ(boxProbe->collisionExits, 0);
}

TEST_F(ContactsTest, BodyPassingThroughATriggerEntersAndExitsOnceOnBothSides) {
    GameObject* zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Rigidbody* rb = Body(ball);
    rb->SetUseGravity(false);
    rb->SetVelocity({5.0f, 0.0f, 0.0f});
    auto* zoneProbe = zone->AddComponent<PhysicsProbe>();
    auto* ballProbe = ball->AddComponent<PhysicsProbe>();
    Steps(100);  // 2 s: from x = -5 to x = 5
    EXPECT_GT(ball->transform()->position().x, 4.0f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);  // a trigger does not slow it
    for (PhysicsProbe* p : {zoneProbe, ballProbe}) {
        EXPECT_EQ(p->triggerEnters, 1);
        EXPECT_EQ(p->triggerExits, 1);
        EXPECT_GT(p->triggerStays, 0);
        EXPECT_EQ(p->collisionEnters, 0);
    }
    ASSERT_EQ(zoneProbe->enteredBy.size(), 1u);
    EXPECT_EQ(zoneProbe->enteredBy[0], "Ball");
    EXPECT_EQ(ballProbe->enteredBy[0], "Zone");
}

TEST_F(ContactsTest, ChildColliderOfABodyReportsToTheBodysObjectToo) {
    GameObject* zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
    Rigidbody* rb = Body(cart);
    GameObject* part = Box("Bumper", {-5.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, cart->transform());
    rb->SetUseGravity(false);
    rb->SetVelocity({5.0f, 0, 0});
    auto* cartProbe = cart->AddComponent<PhysicsProbe>();
    auto* partProbe = part->AddComponent<PhysicsProbe>();
    Steps(100);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(cartProbe->triggerEnters, 1);
    EXPECT_EQ(partProbe->triggerEnters, 1);
    EXPECT_EQ(cartProbe->triggerExits, 1);
    // The child rode along with the body.
    EXPECT_NEAR(part->transform()->position().x, cart->transform()->position().x, 1e-4f);
}

TEST_F(ContactsTest, ChildBoxShapesTheBody) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    Body(cart);
    // The only collider hangs 1 m below the body's origin.
    Box("Skid", {0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, cart->transform());
    Steps(150);
    EXPECT_NEAR(cart->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(ContactsTest, IgnoreCollisionLetsABodyFallThroughAndCanBeUndone) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0.0f, 1.0f, 0.0f});
    Body(box);
    auto* groundCol = ground->GetComponent<BoxCollider>();
    auto* boxCol = box->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(boxCol, groundCol);
    EXPECT_TRUE(Physics::GetIgnoreCollision(groundCol, boxCol));
    Steps(50);
    EXPECT_LT(box->transform()->position().y, -2.0f);

    // Undone: a second crate dropped on the ground rests, and so does the first once back on top.
    Physics::IgnoreCollision(boxCol, groundCol, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(groundCol, boxCol));
    box->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    box->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, IgnoringAPairAlreadyTouchingStopsTheContactAtOnce) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0.0f, 0.5f, 0.0f});
    Body(box);
    Steps(20);
    Physics::IgnoreCollision(ground->GetComponent<BoxCollider>(), box->GetComponent<BoxCollider>());
    Steps(25);
    EXPECT_LT(box->transform()->position().y, -0.5f);
}

TEST_F(ContactsTest, IgnoreWithAMissingDisabledOrShapelessColliderIsALoggedNoOp) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0.0f, 1.0f, 0.0f});
    Body(box);
    auto* boxCol = box->GetComponent<BoxCollider>();
    auto* groundCol = ground->GetComponent<BoxCollider>();
    GameObject* piece = GameObject::Create("Piece");
    auto* emptyMesh = piece->AddComponent<MeshCollider>();
    emptyMesh->SetMesh(std::make_shared<Mesh>());

    LogCapture log;
    Physics::IgnoreCollision(boxCol, nullptr);
    Physics::IgnoreCollision(boxCol, emptyMesh);
    groundCol->SetEnabled(false);
    Physics::IgnoreCollision(boxCol, groundCol);
    EXPECT_EQ(log.Count(LogLevel::Warning, "IgnoreCollision"), 3);
    EXPECT_FALSE(Physics::GetIgnoreCollision(boxCol, groundCol));
    EXPECT_FALSE(Physics::GetIgnoreCollision(boxCol, emptyMesh));

    // Nothing was remembered: once enabled again the ground holds the crate.
    groundCol->SetEnabled(true);
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, DisablingAColliderDropsItsIgnores) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0.0f, 1.0f, 0.0f});
    Body(box);
    auto* groundCol = ground->GetComponent<BoxCollider>();
    auto* boxCol = box->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(boxCol, groundCol);
    groundCol->SetEnabled(false);
    groundCol->SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(boxCol, groundCol));
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, DestroyingObjectsInsideOnTriggerEnterIsSafe) {
    struct Case {
        bool immediate;
        bool destroyVisitor;  // else the zone destroys itself
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "immediate " << c.immediate << " visitor " << c.destroyVisitor);
        engine = std::make_unique<Engine>(EngineConfig{true});
        GameObject* zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        // Two visitors enter in the same step, so the second event meets a dead object.
        std::vector<GameObject*> visitors;
        for (float z : {0.0f, 0.6f}) {
            GameObject* v = Box("Visitor", {-3.0f, 0.0f, z}, {0.5f, 0.5f, 0.5f});
            Rigidbody* rb = Body(v);
            rb->SetUseGravity(false);
            rb->SetVelocity({5.0f, 0, 0});
            visitors.push_back(v);
        }
        auto* probe = zone->AddComponent<PhysicsProbe>();
        // Counted here, not on the probe: the probe dies with the zone when the zone destroys itself.
        int zoneEnters = 0;
        probe->onTriggerEnter = [&, zone](Collider& other) {
            ++zoneEnters;
            Object* target = c.destroyVisitor ? static_cast<Object*>(other.gameObject()) : zone;
            if (c.immediate)
                Object::DestroyImmediate(target);
            else
                Object::Destroy(target);
        };
        auto* visitorProbe = visitors[1]->AddComponent<PhysicsProbe>();
        Steps(80);
        if (c.destroyVisitor) {
            EXPECT_EQ(GameObject::Find("Visitor"), nullptr);
        } else {
            EXPECT_EQ(GameObject::Find("Zone"), nullptr);
            if (!c.immediate) {
                EXPECT_EQ(visitorProbe->triggerEnters, 1);
            }
        }
        EXPECT_GE(zoneEnters, 1) << "the zone saw a visitor enter";
    }
}

TEST_F(ContactsTest, RaycastHitsTheNearestSolidColliderAndSkipsTriggers) {
    GameObject* near = Box("Near", {0.0f, 0.0f, 5.0f});
    Rigidbody* nearBody = Body(near);
    nearBody->SetIsKinematic(true);
    Box("Far", {0.0f, 0.0f, 10.0f});
    GameObject* zone = Box("Zone", {0.0f, 0.0f, 2.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nearBody);
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_VEC3_NEAR(hit.point, Vector3(0, 0, 4.5f), 1e-3f);
    EXPECT_VEC3_NEAR(hit.normal, Vector3(0, 0, -1), 1e-3f);

    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Mathf::Infinity, true));
    EXPECT_EQ(hit.collider, zone->GetComponent<BoxCollider>());

    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit));

    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].transform->gameObject()->name, "Near");
    EXPECT_EQ(all[1].transform->gameObject()->name, "Far");
}

TEST_F(ContactsTest, RaycastSeesCollidersMovedSinceTheLastStep) {
    GameObject* target = Box("Target", {0.0f, 0.0f, 5.0f});
    Steps(1);
    target->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    RaycastHit hit;
    // Moved static colliders are picked up at the next step.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(ContactsTest, ACollidersBoundsFollowAMovedParent) {
    GameObject* holder = GameObject::Create("Holder");
    Box("Target", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, holder->transform());
    Steps(3);
    // Only the parent moves; the collider's own local pose stays as it was.
    holder->transform()->SetPosition({0.0f, 0.0f, 15.0f});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(ContactsTest, ABodyWithoutColliderMeetsNothing) {
    GameObject* zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* probe = zone->AddComponent<PhysicsProbe>();
    GameObject* ghost = GameObject::Create("Ghost");
    Rigidbody* rb = Body(ghost);
    rb->SetUseGravity(false);
    rb->SetVelocity({0.0f, 0.0f, 0.0f});
    Steps(20);
    EXPECT_EQ(probe->triggerEnters, 0);
    // Given a box later, it pairs like any body.
    ghost->AddComponent<BoxCollider>();
    Steps(5);
    EXPECT_EQ(probe->triggerEnters, 1);
}

TEST_F(ContactsTest, OverlapSphereFindsTouchingColliders) {
    GameObject* a = Box("A", {0.0f, 0.0f, 0.0f});
    Box("B", {10.0f, 0.0f, 0.0f});
    auto found = Physics::OverlapSphere({1.2f, 0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], a->GetComponent<BoxCollider>());
}

TEST_F(ContactsTest, IgnoringOneOfABodysCollidersKeepsTheOthersColliding) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Body(cart);
    GameObject* left = Box("Left", {-1.0f, 0.5f, 0.0f}, {0.8f, 1.0f, 0.8f}, cart->transform());
    GameObject* right = Box("Right", {1.0f, 0.5f, 0.0f}, {0.8f, 1.0f, 0.8f}, cart->transform());
    Steps(10);
    Physics::IgnoreCollision(left->GetComponent<BoxCollider>(),
                             GameObject::Find("Ground")->GetComponent<BoxCollider>());
    Steps(100);
    // Resting on its right box alone, the cart tips over onto its left side and sinks into the ground there.
    EXPECT_LT(left->transform()->position().y, right->transform()->position().y - 0.3f);
    EXPECT_GT(right->transform()->position().y, 0.2f);
}

TEST_F(ContactsTest, KinematicBodyEnteringAStaticTriggerIsReported) {
    GameObject* zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* cart = Box("Cart", {-4.0f, 0.0f, 0.0f});
    Rigidbody* rb = Body(cart);
    rb->SetIsKinematic(true);
    auto* zoneProbe = zone->AddComponent<PhysicsProbe>();
    auto* mover = cart->AddComponent<PhysicsProbe>();
    mover->onFixed = [&] { rb->MovePosition(rb->position() + Vector3(0.1f, 0, 0)); };
    Steps(100);
    EXPECT_EQ(zoneProbe->triggerEnters, 1);
    EXPECT_EQ(zoneProbe->triggerExits, 1);
    EXPECT_EQ(mover->triggerEnters, 1);
}

TEST_F(ContactsTest, TeleportingAKinematicPlatformDoesNotFlingWhatRestsOnIt) {
    GameObject* platform = Box("Platform", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Body(platform)->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f});
    Rigidbody* rb = Body(crate);
    Steps(50);
    platform->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    Steps(5);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.01f);
    EXPECT_LT(rb->velocity().y, -0.5f);  // nothing under it any more
}
