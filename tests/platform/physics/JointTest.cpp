#include "PhysicsFixture.h"

class JointTest : public PhysicsFixture {
protected:
    // A slider: x and y locked, z free, no turning, tied to the world or to `to`.
    ConfigurableJoint* Slider(GameObject* go, Rigidbody* to = nullptr) {
        auto* j = go->AddComponent<ConfigurableJoint>();
        j->SetAllMotions(ConfigurableJointMotion::Locked);
        j->SetZMotion(ConfigurableJointMotion::Free);
        j->SetConnectedBody(to);
        return j;
    }
};

TEST_F(JointTest, ConfigurableJointWithZFreeKeepsTheBodyOnItsLine) {
    GameObject* go = Box("Slider", {1.0f, 2.0f, 0.0f});
    Rigidbody* rb = Body(go);
    go->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});  // the free axis is world +X now
    Slider(go);
    auto* probe = go->AddComponent<PhysicsProbe>();
    // Gravity pulls down, this pushes along and across the line.
    probe->onFixed = [&] { rb->AddForce({3.0f, 0.0f, 4.0f}); };
    Steps(50);
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.y, 2.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
    EXPECT_GT(p.x, 1.0f + 0.5f * 3.0f * 0.8f);  // slid most of a·t²/2 along the line
    EXPECT_QUAT_SAME_ROTATION(go->transform()->rotation(), Quaternion::Euler(0, 90, 0), 1.0f);
}

TEST_F(JointTest, LockedJointHoldsABodyUnderGravity) {
    GameObject* go = Box("Held", {0.0f, 5.0f, 0.0f});
    Body(go);
    auto* j = go->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Locked);
    Steps(50);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(0, 5, 0), 0.01f);
    EXPECT_NEAR(j->currentForce().y, 9.81f, 0.5f);  // the joint carries the weight
}

TEST_F(JointTest, LimitedLinearAxisStopsAtTheLimit) {
    GameObject* go = Box("Buffered", {0.0f, 0.0f, 0.0f});
    Rigidbody* rb = Body(go);
    rb->SetUseGravity(false);
    auto* j = go->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Free);
    j->SetZMotion(ConfigurableJointMotion::Limited);
    j->SetAutoConfigureConnectedAnchor(false);
    // The origin may move within 1 m of (0, 0, 0.5).
    j->SetConnectedAnchor({0.0f, 0.0f, 0.5f});
    j->SetLinearLimit({1.0f});
    rb->SetVelocity({0, 0, 2.0f});
    Steps(150);
    EXPECT_NEAR(go->transform()->position().z, 1.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.05f);
}

// The rest pose is re-taken whenever the connected body is set, whether to the world or to a body.
class JointReaimTest : public JointTest, public testing::WithParamInterface<bool> {};

TEST_P(JointReaimTest, SettingTheConnectedBodyNullAndBackTakesANewRestPose) {
    const bool toBody = GetParam();
    Rigidbody* anchorBody = nullptr;
    if (toBody) {
        anchorBody = Body(GameObject::Create("Track"));
        anchorBody->SetIsKinematic(true);
    }
    GameObject* guide = GameObject::Create("Guide");
    guide->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    Rigidbody* rb = Body(guide);
    rb->SetUseGravity(false);
    auto* j = guide->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Locked);
    j->SetConnectedBody(anchorBody);
    Steps(5);
    EXPECT_VEC3_NEAR(guide->transform()->position(), Vector3(0, 1, 0), 1e-3f);

    // Moved without re-aiming: the joint pulls it back to the old rest pose.
    guide->transform()->SetPosition({0.0f, 1.0f, 2.0f});
    Steps(40);
    EXPECT_LT(guide->transform()->position().z, 0.2f);

    // Moved and re-aimed the way the cart does it: off and back on.
    guide->transform()->SetPosition({0.0f, 1.0f, 2.0f});
    guide->transform()->SetEulerAngles({0.0f, 30.0f, 0.0f});
    Rigidbody* remembered = j->connectedBody();
    j->SetConnectedBody(remembered ? nullptr : rb);
    j->SetConnectedBody(remembered);
    Steps(40);
    EXPECT_VEC3_NEAR(guide->transform()->position(), Vector3(0, 1, 2), 1e-3f);
    EXPECT_QUAT_SAME_ROTATION(guide->transform()->rotation(), Quaternion::Euler(0, 30, 0), 0.2f);

    // ResetRestPose does the same in one call.
    guide->transform()->SetPosition({0.0f, 1.0f, -1.0f});
    j->ResetRestPose();
    Steps(40);
    EXPECT_VEC3_NEAR(guide->transform()->position(), Vector3(0, 1, -1), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(WorldOrBody, JointReaimTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ToBody" : "ToWorld"; });

TEST_F(JointTest, FixedJointBreaksUnderLoadOnceAndIsGone) {
    GameObject* go = Box("Hanging", {0.0f, 3.0f, 0.0f});
    Rigidbody* rb = Body(go);
    auto* j = go->AddComponent<FixedJoint>();
    j->SetBreakForce(50.0f);
    auto* probe = go->AddComponent<PhysicsProbe>();
    Steps(50);  // its own weight (9.81 N) is well below the break force
    EXPECT_EQ(probe->jointBreaks, 0);
    EXPECT_NE(go->GetComponent<FixedJoint>(), nullptr);
    EXPECT_NEAR(go->transform()->position().y, 3.0f, 0.01f);

    probe->onFixed = [&] { rb->AddForce({0.0f, -100.0f, 0.0f}); };
    Steps(1);
    EXPECT_EQ(probe->jointBreaks, 1);
    EXPECT_FLOAT_EQ(probe->lastBreakForce, 50.0f);
    EXPECT_EQ(go->GetComponent<FixedJoint>(), nullptr);
    Steps(25);
    EXPECT_EQ(probe->jointBreaks, 1);
    EXPECT_LT(go->transform()->position().y, 2.0f);
}

TEST_F(JointTest, FixedJointBetweenTwoBodiesMovesThemAsOne) {
    GameObject* a = Box("A", {0.0f, 5.0f, 0.0f});
    GameObject* b = Box("B", {1.5f, 5.0f, 0.0f});
    Rigidbody* ra = Body(a);
    Rigidbody* rbB = Body(b);
    ra->SetUseGravity(false);
    rbB->SetUseGravity(false);
    a->AddComponent<FixedJoint>()->SetConnectedBody(rbB);
    // Pushed off the pair's centre: the pair moves and spins as one piece.
    ra->AddForce({0, 0, 4.0f}, ForceMode::Impulse);
    Steps(50);
    Vector3 d =
        a->transform()->InverseTransformDirection(b->transform()->position() - a->transform()->position());
    EXPECT_VEC3_NEAR(d, Vector3(1.5f, 0, 0), 0.02f);
    EXPECT_QUAT_SAME_ROTATION(a->transform()->rotation(), b->transform()->rotation(), 1.0f);
    Vector3 mid = (a->transform()->position() + b->transform()->position()) * 0.5f;
    EXPECT_NEAR(mid.z, 2.0f, 0.05f);  // 4 N·s on 2 kg for 1 s
}

TEST_F(JointTest, DestroyingTheConnectedBodyLeavesTheJointOnTheWorld) {
    GameObject* a = Box("A", {0.0f, 5.0f, 0.0f});
    GameObject* b = Box("B", {0.0f, 7.0f, 0.0f});
    Body(a);
    Rigidbody* rbB = Body(b);
    rbB->SetIsKinematic(true);
    auto* j = a->AddComponent<FixedJoint>();
    j->SetConnectedBody(rbB);
    Steps(5);
    Object::Destroy(b);
    Steps(50);
    EXPECT_EQ(j->connectedBody(), nullptr);
    EXPECT_NEAR(a->transform()->position().y, 5.0f, 0.05f);
}

TEST_F(JointTest, JointAddsARigidbodyWhenItsObjectHasNone) {
    GameObject* go = GameObject::Create("Bare");
    go->AddComponent<FixedJoint>();
    EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr);
}
