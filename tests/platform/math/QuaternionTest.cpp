/*
 * Checks the quaternion type against known angles, axes and rotated vectors. It covers conversion
 * to and from Euler angles, aiming along a direction, composing, inverting, interpolating and
 * measuring the angle between rotations. Since q and its negation are the same rotation, many
 * checks compare rotations rather than components, while others fix the sign as well. Much of the
 * weight is on degenerate input: gimbal lock, zero or parallel vectors, opposite directions and
 * nearly equal rotations. The helpers at the top compare angles modulo 360 and make sure reported
 * angles stay in range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Quaternion.h"
#include "support/MathAsserts.h"

namespace {

constexpr float kHalf = 0.70710678f;  // sin 45 = cos 45

// Angles compared modulo 360 so 0 and 359.9999 count as close.
void ExpectEulerNear(const Vector3& actual, const Vector3& expected, float tol, const std::string& what) {
    // Takes the short way round on each axis, so 359.9999 against 0 counts as a difference of
    // 0.0001.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(Mathf::DeltaAngle(actual[i], expected[i])), tol)
            << what << ": axis " << i << " got " << actual << " want " << expected;
}

// The range is half open: 0 is allowed and 360 is not. ExpectEulerNear cannot notice a reported
// 360, because it treats 360 and 0 as equal.
void ExpectInRange(const Vector3& e, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f) << what << " axis " << i << " = " << e;
        EXPECT_LT(e[i], 360.0f) << what << " axis " << i << " = " << e;
    }
}

// Many Euler triples describe one rotation, so the angles read back may differ from those put in.
struct EulerCase {
    Vector3 in;
    Vector3 canonical;  // what eulerAngles reports for Euler(in)
};

TEST(Quaternion, EulerRoundTripsToCanonicalAngles) {
    // Pitch is reported no further than 90 degrees from level. A pitch of 120 therefore comes back
    // as 180 - 120 = 60 with yaw and roll each turned by 180. In gimbal lock, (90, 30, 45) keeps
    // 30 - 45 = -15 as yaw 345, and (270, 30, 45) keeps 30 + 45 = 75.
    const EulerCase cases[] = {
        // in                canonical
        {{0, 0, 0}, {0, 0, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}},  // a half pitch is yaw and roll by half a turn
        {{270, 0, 0}, {270, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, 0, 90}, {0, 0, 90}},
        {{0, 0, 180}, {0, 0, 180}},
        {{0, 0, 270}, {0, 0, 270}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 300}, {10, 200, 300}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 90, 0}, {0, 270, 180}},
        {{45, 0, 180}, {45, 0, 180}},
        {{0, 90, 90}, {0, 90, 90}},
        {{270, 90, 0}, {270, 90, 0}},
        {{90, 90, 0}, {90, 90, 0}},
        // Gimbal lock: pitch straight down keeps yaw - roll, straight up keeps yaw + roll, roll 0.
        {{90, 30, 45}, {90, 345, 0}},
        {{270, 30, 45}, {270, 75, 0}},
        {{90, 0, 90}, {90, 270, 0}},
        {{270, 0, 90}, {270, 90, 0}},
        {{360, 720, -360}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.eulerAngles();
        std::ostringstream what;
        what << "Euler" << c.in;
        ExpectEulerNear(e, c.canonical, 2e-3f, what.str());
        ExpectInRange(e, what.str());
        // Rebuilding the rotation from the reported angles checks that they describe the same
        // turn, independently of the table's expected values.
        EXPECT_QUAT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-2f) << what.str();
    }
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    // The rightmost factor acts first, so the product below reads roll, pitch, yaw from right to
    // left.
    Quaternion q = Quaternion::Euler(30, 45, 60);
    Quaternion composed = Quaternion::AngleAxis(45, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                          Quaternion::AngleAxis(60, Vector3::forward);
    EXPECT_QUAT_NEAR(q, composed, 1e-6f);
    // Yaw above 180 keeps the negative w of the half angle.
    EXPECT_QUAT_NEAR(Quaternion::Euler(0, 270, 0), Quaternion(0, kHalf, 0, -kHalf), 1e-6f);
}

TEST(Quaternion, EulerAnglesStayInRangeAndRoundTripOverAGrid) {
    // The grid has 19 * 13 * 11 = 2717 combinations and includes pitches of -90, 90 and 270, where
    // yaw and roll merge.
    for (int x = -180; x <= 360; x += 30)
        for (int y = -180; y <= 360; y += 45)
            for (int z = -90; z <= 360; z += 45) {
                Quaternion q = Quaternion::Euler(float(x), float(y), float(z));
                Vector3 e = q.eulerAngles();
                std::ostringstream what;
                what << "Euler(" << x << ", " << y << ", " << z << ")";
                ExpectInRange(e, what.str());
                // The assert form ends the test at the first bad combination instead of reporting
                // a long run of them.
                ASSERT_QUAT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-2f) << what.str();
            }
}

TEST(Quaternion, EulerAnglesOfATinyNegativeTurnWrapBelow360) {
    // Adding 360 to -1e-5 in float rounds to exactly 360, because floats just below 360 are about
    // 3e-5 apart. Wrapping by that addition alone would leave the half-open range.
    const Quaternion tiny[] = {Quaternion::AngleAxis(-1e-5f, Vector3::forward),
                               Quaternion::AngleAxis(-1e-5f, Vector3::up),
                               Quaternion::AngleAxis(-1e-5f, Vector3::right)};
    for (const auto& q : tiny) {
        ExpectInRange(q.eulerAngles(), "tiny turn");
        ExpectEulerNear(q.eulerAngles(), Vector3::zero, 1e-3f, "tiny turn");
    }
}

TEST(Quaternion, SetEulerAnglesMatchesEuler) {
    Quaternion q;
    q.SetEulerAngles({10, 20, 30});
    EXPECT_QUAT_NEAR(q, Quaternion::Euler(10, 20, 30), 0.0f);
}

struct LookCase {
    const char* name;
    Vector3 forward, up;
    Quaternion expected;
};

TEST(Quaternion, LookRotationIncludingDegenerateDirections) {
    // A yaw of 90 has the half angle 45, hence the kHalf pairs. A zero forward falls back to
    // identity, and neither input has to have unit length.
    const LookCase cases[] = {
        {"+Z", Vector3::forward, Vector3::up, {0, 0, 0, 1}},
        {"-Z", Vector3::back, Vector3::up, {0, 1, 0, 0}},
        {"+X", Vector3::right, Vector3::up, {0, kHalf, 0, kHalf}},
        {"-X", Vector3::left, Vector3::up, {0, -kHalf, 0, kHalf}},
        // Forward along up: the shortest arc from +Z, i.e. Euler (270, 0, 0) and (90, 0, 0).
        {"+Y", Vector3::up, Vector3::up, {-kHalf, 0, 0, kHalf}},
        {"-Y", Vector3::down, Vector3::up, {kHalf, 0, 0, kHalf}},
        {"zero forward", Vector3::zero, Vector3::up, {0, 0, 0, 1}},
        {"unnormalised", {0, 0, 7}, {0, 3, 0}, {0, 0, 0, 1}},
        // Up hint +X rolls the frame so local up is +X: roll 270.
        {"+Z, up +X", Vector3::forward, Vector3::right, {0, 0, -kHalf, kHalf}},
        {"+Z parallel to up +Z", Vector3::forward, Vector3::forward, {0, 0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_QUAT_NEAR(Quaternion::LookRotation(c.forward, c.up), c.expected, 1e-6f) << c.name;
    // The one-argument form leaves the up direction to its default. Looking up is pitch 270 and
    // looking down is pitch 90, because positive pitch tips forward downwards.
    ExpectEulerNear(Quaternion::LookRotation(Vector3::up).eulerAngles(), {270, 0, 0}, 1e-3f, "+Y euler");
    ExpectEulerNear(Quaternion::LookRotation(Vector3::down).eulerAngles(), {90, 0, 0}, 1e-3f, "-Y euler");
}

TEST(Quaternion, LookRotationBackAlongUpTurnsHalfWay) {
    // Forward is directly opposite the up hint, so the hint cannot settle the roll. Only the aim
    // is checked for that reason.
    Quaternion q = Quaternion::LookRotation(Vector3::back, Vector3::forward);
    EXPECT_VEC3_NEAR(q * Vector3::forward, Vector3::back, 1e-6f);
}

struct QuatFrameCase {
    Vector3 forward, up;
};

TEST(Quaternion, LookRotationAimsForwardAndKeepsUpOnTheHintsSide) {
    // None of these hints is parallel to its forward, so the up side is well defined, though {0,
    // -1, 0.01f} against +Y comes close. Several hints are not perpendicular to forward either.
    const QuatFrameCase cases[] = {
        {{1, 0, 0}, {0, 0, 1}},    {{0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {0, 0, -1}},
        {{1, 2, 3}, {0, 1, 0}},    {{-3, 1, -2}, {1, 1, 0}}, {{0, -1, 0.01f}, {0, 1, 0}},
        {{0.2f, 5, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = q * Vector3::forward, u = q * Vector3::up;
        EXPECT_VEC3_NEAR(f, c.forward.normalized(), 1e-5f) << c.forward << " up " << c.up;
        // A positive dot product rules out a frame that aims correctly but hangs upside down
        // relative to the hint.
        EXPECT_GT(Vector3::Dot(u, c.up), 0.0f) << c.forward << " up " << c.up;
        // The cross product is the normal of the plane through forward and the hint. Up lies in
        // that plane when its dot with the normal is zero.
        EXPECT_NEAR(Vector3::Dot(u, Vector3::Cross(c.forward, c.up).normalized()), 0.0f, 1e-5f)
            << "up leaves the plane of forward and hint";
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

struct RotateCase {
    float angle;
    Vector3 axis, v, expected;
};

TEST(Quaternion, AngleAxisRotatesVectorsLeftHanded) {
    // The turns about single axes fix the handedness: a positive yaw takes forward to right.
    // Turning 120 degrees about the (1, 1, 1) diagonal swaps the axes in a cycle, so right becomes
    // up.
    const RotateCase cases[] = {
        // angle  axis              vector            expected
        {90, Vector3::up, Vector3::forward, Vector3::right},
        {90, Vector3::up, Vector3::right, Vector3::back},
        {-90, Vector3::up, Vector3::forward, Vector3::left},
        {180, Vector3::up, Vector3::forward, Vector3::back},
        {90, Vector3::right, Vector3::forward, Vector3::down},  // positive pitch looks down
        {90, Vector3::right, Vector3::up, Vector3::forward},
        {90, Vector3::forward, Vector3::right, Vector3::up},
        {90, {0, 2, 0}, Vector3::forward, Vector3::right},  // axis need not be unit
        {120, {1, 1, 1}, Vector3::right, Vector3::up},
        {45, Vector3::zero, {1, 2, 3}, {1, 2, 3}},  // no axis, no turn
        {360, Vector3::up, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_VEC3_NEAR(Quaternion::AngleAxis(c.angle, c.axis) * c.v, c.expected, 1e-5f)
            << c.angle << " about " << c.axis << " of " << c.v;
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
    Quaternion parent = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion child = Quaternion::AngleAxis(90, Vector3::right);
    // child pitches forward down to -Y, then the parent's yaw leaves -Y alone.
    EXPECT_VEC3_NEAR((parent * child) * Vector3::forward, Vector3::down, 1e-5f);
    // Rotating by the product must equal rotating by the child first and then by the parent.
    EXPECT_VEC3_NEAR((parent * child) * Vector3::forward, parent * (child * Vector3::forward), 1e-5f);
    // The other order yaws first (forward -> right) and right is the pitch axis.
    EXPECT_VEC3_NEAR((child * parent) * Vector3::forward, Vector3::right, 1e-5f);
    // Turns about one shared axis simply add up: 30 + 50 = 80.
    EXPECT_QUAT_SAME_ROTATION(Quaternion::AngleAxis(30, Vector3::up) * Quaternion::AngleAxis(50, Vector3::up),
                              Quaternion::AngleAxis(80, Vector3::up), 1e-4f);
    Quaternion q = Quaternion::identity;
    q *= parent;
    // Zero tolerance: multiplying identity by a rotation must not introduce even a rounding error.
    EXPECT_QUAT_NEAR(q, parent, 0.0f);
}

TEST(Quaternion, InverseUndoes) {
    const Quaternion qs[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(270, 45, 180),
                             Quaternion::AngleAxis(179, {1, 2, 3})};
    for (const auto& q : qs) {
        EXPECT_QUAT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity, 1e-3f);
        // Undoing the turn on an actual vector checks the inverse separately from the quaternion
        // product.
        EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * Vector3(1, -2, 3)), Vector3(1, -2, 3), 1e-5f);
    }
    // The inverse of a product is the product of the inverses in reverse order, since the turn
    // applied last has to be undone first.
    Quaternion a = qs[0], b = qs[1];
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Inverse(a * b), Quaternion::Inverse(b) * Quaternion::Inverse(a),
                              1e-3f);
}

// A unit quaternion whose dot with the identity is exactly d.
Quaternion WithDot(float d) {
    // The rest of the unit length goes into x, so this is a turn about the x axis whose half angle
    // has cosine d.
    return {std::sqrt(1.0f - d * d), 0.0f, 0.0f, d};
}

struct QuatAngleCase {
    const char* name;
    Quaternion a, b;
    float expected;
};

TEST(Quaternion, AngleIgnoresSignAndCutsOffNearOne) {
    Quaternion q = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    // The cutoff lies between the dots 0.999998 and 0.9999995. The larger dot is really a turn of
    // about 0.11 degrees but reads as 0, while the smaller one reads as about 0.23. A dot of
    // 1.0001 is outside the domain of acos and has to give 0, not NaN.
    const QuatAngleCase cases[] = {
        {"same", Quaternion::identity, Quaternion::identity, 0.0f},
        {"quarter", Quaternion::identity, q, 90.0f},
        {"negated", q, minusQ, 0.0f},
        {"half turn", Quaternion::identity, Quaternion::AngleAxis(180, Vector3::up), 180.0f},
        {"above cutoff", Quaternion::identity, WithDot(0.9999995f), 0.0f},
        {"above cutoff, negated", Quaternion::identity, Quaternion{-WithDot(0.9999995f).x, 0, 0, -0.9999995f},
         0.0f},
        {"below cutoff", Quaternion::identity, WithDot(0.999998f),
         2.0f * std::acos(0.999998f) * Mathf::Rad2Deg},
        {"dot above one", Quaternion::identity, Quaternion{0, 0, 0, 1.0001f}, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f) << c.name;
    // Makes sure the angle below the cutoff is a real value of about 0.23 degrees and was not
    // snapped to zero.
    EXPECT_GT(Quaternion::Angle(Quaternion::identity, WithDot(0.999998f)), 0.2f);
}

TEST(Quaternion, EqualityComparesSignToo) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(q == q);
    // Both describe the same turn, yet == works on components. Code that asks whether two
    // rotations match should use the angle between them.
    EXPECT_FALSE(q == minusQ);
    EXPECT_TRUE(q != minusQ);
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

TEST(Quaternion, SlerpClampsAndTakesTheShortArc) {
    Quaternion a = Quaternion::identity, b = Quaternion::AngleAxis(90, Vector3::up);
    // t is clamped to 0..1, so -0.5 gives the start and 1.5 gives the end. The unclamped form
    // carries on past the end: 1.5 * 90 = 135.
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Slerp(a, b, -0.5f), a, 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Slerp(a, b, 1.5f), b, 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up), 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(135, Vector3::up),
                              1e-3f);
    // The negated end is the same rotation but has a negative dot with the start. Without flipping
    // its sign, the blend would go the long way round, and the halfway point would not be 45
    // degrees.
    Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::AngleAxis(45, Vector3::up),
                              1e-4f);
    // Nearly equal rotations take the linear path and stay unit.
    Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::right);
    Quaternion mid = Quaternion::Slerp(a, c, 0.5f);
    // The general slerp formula divides by the sine of the angle, which is almost zero for a gap
    // this small.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_QUAT_SAME_ROTATION(mid, Quaternion::AngleAxis(0.005f, Vector3::right), 1e-3f);
}

TEST(Quaternion, LerpIsNormalisedAndClamped) {
    Quaternion a = Quaternion::identity, b = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // Averaging the components gives (0, 0.354, 0, 0.854), whose length is only about 0.92. The
    // result must therefore be scaled back to unit length.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_QUAT_SAME_ROTATION(mid, Quaternion::AngleAxis(45, Vector3::up), 1e-3f);
    EXPECT_QUAT_SAME_ROTATION(Quaternion::Lerp(a, b, 3.0f), b, 1e-4f);
}

TEST(Quaternion, RotateTowardsStepsAtMostTheLimit) {
    Quaternion from = Quaternion::identity, to = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    // Taking 30 of the 90 degrees must leave exactly 60, which shows that the step stays on the
    // arc between the two.
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-2f);
    // A limit beyond the remaining 90 degrees lands on the target and does not pass it.
    EXPECT_QUAT_NEAR(Quaternion::RotateTowards(from, to, 200.0f), to, 1e-6f);
}

struct FromToCase {
    Vector3 from, to;
};

TEST(Quaternion, FromToRotationTakesTheShortestArc) {
    // For the exactly opposite pairs the cross product is zero, so it offers no axis and one has
    // to be chosen. The last pair is almost opposite and leaves only a tiny cross product. {0, 0,
    // 3} and {0, 0, 1} differ in length alone and need no turn.
    const FromToCase cases[] = {
        {Vector3::forward, Vector3::up}, {Vector3::forward, Vector3::right},
        {{1, 2, 3}, {-2, 0.5f, 1}},      {Vector3::forward, Vector3::back},
        {Vector3::up, Vector3::down},    {{1, 1, 0}, {-1, -1, 0}},
        {{0, 0, 3}, {0, 0, 1}},          {{1, -2, 0.5f}, {-1, 2.0001f, -0.5f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both vectors are normalised because a rotation keeps length, while the inputs may differ
        // in it.
        EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-4f) << c.from << " -> " << c.to;
        // The quaternion's angle must equal the angle between the vectors. A longer way round or
        // an added twist about the target would still pass the check above.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 0.05f)
            << c.from << " -> " << c.to;
    }
    EXPECT_QUAT_NEAR(Quaternion::FromToRotation(Vector3::forward, Vector3::up),
                     Quaternion(-kHalf, 0, 0, kHalf), 1e-6f);
    // A zero vector has no direction to turn from, so the result is exactly identity.
    EXPECT_QUAT_NEAR(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity, 0.0f);
}

// Swept from several starting directions about several axes across them, finest where the angle nears a
// half turn (float rounding of the cosine and the cross product once turned the result there by degrees).
TEST(Quaternion, FromToRotationIsExactUpToAHalfTurn) {
    const Vector3 froms[] = {Vector3::forward, Vector3::up,          Vector3::right,
                             {1, 2, 3},        {-0.3f, 0.9f, -0.2f}, {0.577f, -0.577f, 0.577f}};
    const Vector3 spins[] = {Vector3::right, Vector3::up, Vector3::forward, {1, -1, 0.5f}, {-2, 0.1f, 1}};
    // Steps of half a degree up to 170, a hundredth up to 179, then 10001 values from 179 to 180.
    // The last group is computed from an index, because repeatedly adding 1e-4 to a float near 179
    // would build up rounding error.
    std::vector<float> angles;
    for (float a = 0.0f; a < 170.0f; a += 0.5f) angles.push_back(a);
    for (float a = 170.0f; a < 179.0f; a += 0.01f) angles.push_back(a);
    for (int i = 0; i <= 10000; ++i) angles.push_back(179.0f + i * 1e-4f);
    float worst = 0.0f, worstAngle = 0.0f;
    for (const Vector3& fromRaw : froms) {
        const Vector3 from = fromRaw.normalized();
        for (const Vector3& spin : spins) {
            // The part of the spin axis across `from`, so the sweep turns `from` by the full angle.
            const Vector3 axis = (spin - Vector3::Project(spin, from)).normalized();
            // When the spin axis is parallel to the start direction, nothing is left across it and
            // there is no axis to turn about. A usable axis has squared length 1, so 0.5 separates
            // the two cases.
            if (axis.sqrMagnitude() < 0.5f) continue;
            for (float a : angles) {
                const Vector3 to = Quaternion::AngleAxis(a, axis) * from;
                const Quaternion q = Quaternion::FromToRotation(from, to);
                // The length of the gap between the rotated start and the wanted direction. For
                // small errors this is the angle in radians, so the 1e-5 limit is about 0.0006
                // degrees.
                const float err = (q * from - to.normalized()).magnitude();
                // Only the worst case is kept and judged once after the sweep, which avoids a
                // separate message for each of many thousands of angles.
                if (err > worst) worst = err, worstAngle = a;
                ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << from << " by " << a << " about " << axis;
            }
        }
    }
    EXPECT_LE(worst, 1e-5f) << "worst at " << worstAngle << " degrees";
}

TEST(Quaternion, ToAngleAxisRoundTrips) {
    float angle;
    Vector3 axis;
    // The axis goes in with length 2 and must come back as a unit vector. It keeps pointing along
    // -Z with a positive angle instead of flipping to +Z with -70.
    Quaternion::AngleAxis(70, {0, 0, -2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vector3::back, 1e-5f);
    Quaternion::identity.ToAngleAxis(angle, axis);
    // Identity has no axis of its own, so right is reported together with an angle of exactly 0,
    // leaving callers a usable unit axis.
    EXPECT_EQ(angle, 0.0f);
    EXPECT_VEC3_NEAR(axis, Vector3::right, 0.0f);
}

TEST(Quaternion, NormalizeOfZeroIsIdentity) {
    // Dividing by a length of zero would give NaN, so an all-zero quaternion becomes identity.
    EXPECT_QUAT_NEAR(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity, 0.0f);
    EXPECT_QUAT_NEAR(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity, 0.0f);
    Quaternion q(0, 3, 0, 4);
    // Changes q in place, unlike normalized(), whose result is used directly above. The length is
    // 5, so 3 and 4 become 0.6 and 0.8.
    q.Normalize();
    EXPECT_QUAT_NEAR(q, Quaternion(0, 0.6f, 0, 0.8f), 1e-6f);
}

TEST(Quaternion, TextHasFiveDecimals) {
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

}  // namespace
