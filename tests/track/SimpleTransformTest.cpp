/*
 * Pins down the behaviour of SimpleTransform, a position and rotation without a scale. The first
 * cases work on plain values: repair of bad input, tolerant equality, turning, composition,
 * scaling, interpolation and text. The last one runs on an engine fixture, because it needs real
 * scene objects to show how poses combine with a scaled parent. A tolerance of 0 marks results
 * that must be exact; the others leave room for float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "support/EngineFixture.h"
#include "support/MathAsserts.h"
#include "track/SimpleTransform.h"

using namespace TarWhistle::Track;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(SimpleTransform, AllZeroRotationBecomesIdentityAtConstruction) {
    SimpleTransform t(Vector3(1, 2, 3), Quaternion(0, 0, 0, 0));
    EXPECT_QUAT_NEAR(t.rotation, Quaternion(0, 0, 0, 1), 0.0f);
    EXPECT_QUAT_NEAR(SimpleTransform(Vector3(1, 2, 3)).rotation, Quaternion(0, 0, 0, 1), 0.0f);
    // Only the all-zero rotation is touched: an unnormalised one is stored as given.
    SimpleTransform u(Vector3::zero, Quaternion(0, 0, 0, 2));
    EXPECT_EQ(u.rotation.w, 2.0f);
}

TEST(SimpleTransform, MakeValidClearsBadPositionsAndRotations) {
    // NaN and infinity are each replaced by 0 while the finite z stays, and the rotation of length
    // 2 is normalised to w = 1.
    SimpleTransform t(Vector3(kNaN, kInf, 3), Quaternion(0, 0, 0, 2));
    t.MakeValid();
    EXPECT_VEC3_NEAR(t.position, Vector3(0, 0, 3), 0.0f);
    EXPECT_QUAT_NEAR(t.rotation, Quaternion::identity, 1e-7f);

    // One NaN component discards the whole rotation, whereas a bad position component is cleared
    // by itself.
    SimpleTransform n(Vector3(1, -kInf, 2), Quaternion(kNaN, 0, 0, 1));
    n.MakeValid();
    EXPECT_VEC3_NEAR(n.position, Vector3(1, 0, 2), 0.0f);
    EXPECT_QUAT_NEAR(n.rotation, Quaternion::identity, 0.0f);

    // The length is sqrt(9 + 16) = 5, so normalising gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
    SimpleTransform s(Vector3::zero, Quaternion(0, 3, 0, 4));
    s.MakeValid();
    EXPECT_QUAT_NEAR(s.rotation, Quaternion(0, 0.6f, 0, 0.8f), 1e-6f);

    // Setting the field directly bypasses the constructor's zero check, so the all-zero rotation
    // reaches MakeValid.
    SimpleTransform z;
    z.rotation = Quaternion(0, 0, 0, 0);
    z.MakeValid();
    EXPECT_QUAT_NEAR(z.rotation, Quaternion::identity, 0.0f);
}

TEST(SimpleTransform, EqualityIsTolerantButSignSensitive) {
    Quaternion q = Quaternion::AngleAxis(30, Vector3(1, 1, 0));
    SimpleTransform a(Vector3(1, 2, 3), q);
    // Together with the next check this places the position tolerance between about 1e-6 and 1e-4.
    EXPECT_TRUE(a == SimpleTransform(Vector3(1, 2, 3.000001f), q));
    EXPECT_FALSE(a == SimpleTransform(Vector3(1, 2, 3.0001f), q));
    // Same orientation, opposite sign: unequal.
    EXPECT_FALSE(a == SimpleTransform(Vector3(1, 2, 3), Quaternion(-q.x, -q.y, -q.z, -q.w)));
    EXPECT_TRUE(a != SimpleTransform(Vector3(1, 2, 3), Quaternion::AngleAxis(31, Vector3(1, 1, 0))));

    // Two empty optionals are equal, and an empty one differs from one that holds a pose.
    std::optional<SimpleTransform> none, other;
    EXPECT_TRUE(none == other);
    EXPECT_FALSE(none == std::optional<SimpleTransform>(a));
    EXPECT_FALSE(static_cast<bool>(none));
}

TEST(SimpleTransform, AboutFaceTurnsHalfAboutOwnUp) {
    SimpleTransform t(Vector3(1, 2, 3), Quaternion::Euler(20, 40, 60));
    SimpleTransform turned = t.AboutFaced();
    EXPECT_VEC3_NEAR(turned.forward(), t.backward(), 1e-5f);
    EXPECT_VEC3_NEAR(turned.up(), t.up(), 1e-5f);
    EXPECT_VEC3_NEAR(turned.position, t.position, 0.0f);
    SimpleTransform twice = t;
    // Chaining needs AboutFace to return the object itself; with a returned copy, the second turn
    // would not reach twice. Two half turns can bring the quaternion back with its sign flipped,
    // so the check compares orientations and not components.
    twice.AboutFace().AboutFace();
    EXPECT_QUAT_SAME_ROTATION(twice.rotation, t.rotation, 1e-3f);
    // The copy left the original alone.
    EXPECT_VEC3_NEAR(t.forward(), Quaternion::Euler(20, 40, 60) * Vector3::forward, 0.0f);
}

TEST(SimpleTransform, DirectionsFollowTheRotation) {
    // A quarter turn about up takes forward to right and right to back, and leaves up and down
    // alone.
    SimpleTransform t(Vector3::zero, Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_VEC3_NEAR(t.forward(), Vector3::right, 1e-6f);
    EXPECT_VEC3_NEAR(t.backward(), Vector3::left, 1e-6f);
    EXPECT_VEC3_NEAR(t.right(), Vector3::back, 1e-6f);
    EXPECT_VEC3_NEAR(t.left(), Vector3::forward, 1e-6f);
    EXPECT_VEC3_NEAR(t.up(), Vector3::up, 1e-6f);
    EXPECT_VEC3_NEAR(t.down(), Vector3::down, 1e-6f);
}

TEST(SimpleTransform, CompositionAppliesTheRightSideInTheLeftFrame) {
    SimpleTransform parent(Vector3(10, 0, 0), Quaternion::AngleAxis(90, Vector3::up));
    SimpleTransform child(Vector3(0, 0, 2), Quaternion::AngleAxis(90, Vector3::right));
    SimpleTransform world = parent * child;
    // The parent's quarter turn takes the child's offset (0, 0, 2) to (2, 0, 0), and adding (10,
    // 0, 0) gives 12. Applying the two in the other order would give another position.
    EXPECT_VEC3_NEAR(world.position, Vector3(12, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(world.forward(), parent.rotation * (child.rotation * Vector3::forward), 1e-6f);
    // A bare point goes through the same rotation and offset: y stays 1 and z = 1 becomes x = 1,
    // which gives (11, 1, 0).
    EXPECT_VEC3_NEAR(parent * Vector3(0, 1, 1), Vector3(11, 1, 0), 1e-5f);
}

TEST(SimpleTransform, ScaleOnlyTouchesThePosition) {
    Quaternion q = Quaternion::AngleAxis(45, Vector3::up);
    SimpleTransform t(Vector3(1, 2, 3), q);
    // The factors apply per axis, zero and negative ones included: 1 * 2, 2 * 0 and 3 * -1. Scaled
    // returns a copy, while Scale below changes t itself.
    SimpleTransform s = t.Scaled(Vector3(2, 0, -1));
    EXPECT_VEC3_NEAR(s.position, Vector3(2, 0, -3), 0.0f);
    EXPECT_QUAT_NEAR(s.rotation, q, 0.0f);
    EXPECT_VEC3_NEAR(t.position, Vector3(1, 2, 3), 0.0f);
    t.Scale(Vector3(3, 3, 3));
    EXPECT_VEC3_NEAR(t.position, Vector3(3, 6, 9), 0.0f);
}

TEST(SimpleTransform, LerpClampsAndSlerps) {
    SimpleTransform a(Vector3(0, 0, 0), Quaternion::identity);
    SimpleTransform b(Vector3(10, 0, 0), Quaternion::AngleAxis(90, Vector3::up));
    SimpleTransform mid = SimpleTransform::Lerp(a, b, 0.5f);
    EXPECT_VEC3_NEAR(mid.position, Vector3(5, 0, 0), 1e-5f);
    EXPECT_QUAT_SAME_ROTATION(mid.rotation, Quaternion::AngleAxis(45, Vector3::up), 1e-3f);
    // Fractions outside 0 to 1 are clamped, so 2 gives the end pose and -1 the start pose instead
    // of extrapolating.
    EXPECT_TRUE(SimpleTransform::Lerp(a, b, 2.0f) == b);
    EXPECT_TRUE(SimpleTransform::Lerp(a, b, -1.0f) == a);
}

TEST(SimpleTransform, ToStringUsesDefaultVectorAndQuaternionText) {
    SimpleTransform t(Vector3(1, 2.5f, -3), Quaternion::identity);
    // Positions print with two decimals and rotations with five, in the order x, y, z, w.
    EXPECT_EQ(t.ToString(), "((1.00, 2.50, -3.00), (0.00000, 0.00000, 0.00000, 1.00000))");
}

using SimpleTransformScene = EngineFixture;

TEST_F(SimpleTransformScene, SceneObjectPoseIgnoresScale) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->localPosition = Vector3(0, 5, 0);
    parent->transform()->localRotation = Quaternion::AngleAxis(90, Vector3::up);
    parent->transform()->localScale = Vector3(3, 3, 3);
    auto* child = GameObject::Create("Child", parent->transform());
    child->transform()->localPosition = Vector3(0, 0, 1);

    SimpleTransform world(*child->transform());
    // The parent's scale does count towards the child's world position: (0, 0, 1) grows to (0, 0,
    // 3), turns to (3, 0, 0) and moves up by 5.
    EXPECT_VEC3_NEAR(world.position, Vector3(3, 5, 0), 1e-5f);
    // Object times pose: the object's scale is not applied to the pose's position.
    SimpleTransform ahead = *child->transform() * SimpleTransform(Vector3(0, 0, 2));
    // The offset of 2 turns onto x and is added unscaled, 3 + 2 = 5; with the inherited scale of 3
    // it would be 9.
    EXPECT_VEC3_NEAR(ahead.position, Vector3(5, 5, 0), 1e-5f);
    SimpleTransform p = SimpleTransform(Vector3(1, 0, 0)) * *parent->transform();
    EXPECT_VEC3_NEAR(p.position, Vector3(1, 5, 0), 1e-5f);

    SimpleTransform target(Vector3(7, 8, 9), Quaternion::AngleAxis(30, Vector3::right));
    // ApplyTo sets the world pose, so the child must land on the target even under a moved, turned
    // and scaled parent.
    target.ApplyTo(*child);
    EXPECT_VEC3_NEAR(child->transform()->position(), target.position, 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(child->transform()->rotation(), target.rotation, 1e-3f);
}
