/*
 * Checks how local poses combine into world poses, what reparenting keeps or changes, and that
 * remembered poses never go stale. Tests write local fields or call SetParent and then read the
 * world side back at once, without running a frame. ChainStamp shows whether anything up the
 * parent chain has changed, and a ReadOnlyPass covers a stretch in which poses are only read.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

using Transforms = EngineFixture;

TEST_F(Transforms, WorldPoseComposesParentFirst) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    parent->transform()->localPosition = Vector3(10, 0, 0);
    parent->transform()->localRotation = Quaternion::AngleAxis(90, Vector3::up);
    parent->transform()->localScale = Vector3(2, 2, 2);
    child->transform()->localPosition = Vector3(0, 0, 1);
    // Left-handed: +Z turned 90 degrees about +Y points along +X.
    EXPECT_VEC3_NEAR(child->transform()->position(), Vector3(12, 0, 0), 1e-4f);
    EXPECT_VEC3_NEAR(child->transform()->forward(), Vector3(1, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1), 1e-4f);
    // A direction takes the rotation only, so neither the scale of 2 nor the offset shows in the
    // result.
    EXPECT_VEC3_NEAR(parent->transform()->TransformDirection(Vector3::forward), Vector3::right, 1e-5f);
    EXPECT_VEC3_NEAR(child->transform()->lossyScale(), Vector3(2, 2, 2), 1e-6f);
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalPose) {
    auto* parent = GameObject::Create("P");
    parent->transform()->localPosition = Vector3(5, 1, -2);
    parent->transform()->localRotation = Quaternion::Euler(0, 45, 0);
    auto* a = GameObject::Create("A");
    a->transform()->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30));
    // With true the local pose is worked out again so that the object stays where it is in the
    // world; with false, as for b below, the local pose is kept and the object moves with its new
    // parent.
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_VEC3_NEAR(a->transform()->position(), Vector3(1, 2, 3), 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(a->transform()->rotation(), Quaternion::Euler(10, 20, 30), 0.01f);

    auto* b = GameObject::Create("B");
    b->transform()->localPosition = Vector3(1, 0, 0);
    b->transform()->SetParent(parent->transform(), false);
    EXPECT_VEC3_NEAR(b->transform()->localPosition, Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(b->transform()->position(), parent->transform()->TransformPoint(Vector3(1, 0, 0)), 1e-5f);
}

TEST_F(Transforms, SetParentRefusesCycles) {
    LogCapture log;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    // b is already a child of a, so this would close a loop, and a walk up the parents would never
    // end. The call is logged and a stays a root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDisables) {
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("Go");
    auto* p = go->AddComponent<ProbeBehaviour>();
    go->transform()->SetParent(hidden->transform());
    // The disable comes from the SetParent call itself; no frame has run.
    EXPECT_EQ(p->disables, 1);
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(Transforms, SiblingOrder) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", root->transform());
    auto* c = GameObject::Create("c", root->transform());
    // The order goes from a, b, c to b, c, a, and moving c to index 0 then gives c, b, a.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(root->transform()->GetChild(2), a->transform());
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
}

// World poses are remembered; each of these changes anywhere up the chain must show below it.
TEST_F(Transforms, RememberedPosesFollowEveryChangeUpTheChain) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    mid->transform()->localPosition = Vector3(0, 0, 1);
    leaf->transform()->localPosition = Vector3(1, 0, 0);
    Transform* t = leaf->transform();
    EXPECT_VEC3_NEAR(t->position(), Vector3(1, 0, 1), 1e-5f);
    // The stamp is compared only for equality: it must hold while nothing changes and differ after
    // a change to any transform above. Its size or direction means nothing here.
    const uint64_t before = t->ChainStamp();
    EXPECT_EQ(t->ChainStamp(), before);  // nothing changed

    root->transform()->localPosition = Vector3(0, 5, 0);
    EXPECT_NE(t->ChainStamp(), before);
    EXPECT_VEC3_NEAR(t->position(), Vector3(1, 5, 1), 1e-5f);
    // The way back from world to local must follow the root's move too, not just the position.
    EXPECT_VEC3_NEAR(t->InverseTransformPoint(Vector3(1, 5, 1)), Vector3::zero, 1e-5f);

    root->transform()->localScale = Vector3(2, 2, 2);
    // The root's scale doubles the offset (1, 0, 1) to (2, 0, 2) but leaves its own position
    // alone, giving (2, 5, 2).
    EXPECT_VEC3_NEAR(t->position(), Vector3(2, 5, 2), 1e-5f);
    EXPECT_VEC3_NEAR(mid->transform()->InverseTransformPoint(Vector3(2, 5, 2)), Vector3(1, 0, 0), 1e-5f);

    const uint64_t parented = t->ChainStamp();
    leaf->transform()->SetParent(root->transform(), false);
    EXPECT_NE(t->ChainStamp(), parented);
    // The leaf keeps its local (1, 0, 0) but no longer gets mid's (0, 0, 1). Doubled and raised by
    // 5, that is (2, 5, 0).
    EXPECT_VEC3_NEAR(t->position(), Vector3(2, 5, 0), 1e-5f);
}

TEST_F(Transforms, AReadOnlyPassStillSeesTheFirstReadOfEachTransform) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    parent->transform()->localPosition = Vector3(3, 0, 0);
    {
        // The pass ends at the closing brace, so the parent is next moved between two passes. The
        // first read inside a pass must still pick up a change made before it began.
        Transform::ReadOnlyPass pass;
        EXPECT_VEC3_NEAR(child->transform()->position(), Vector3(3, 0, 0), 1e-6f);
    }
    parent->transform()->localPosition = Vector3(4, 0, 0);
    Transform::ReadOnlyPass pass;  // a new pass checks again
    EXPECT_VEC3_NEAR(child->transform()->position(), Vector3(4, 0, 0), 1e-6f);
}
