/*
 * Exercises a curve that runs from the local origin to a given end pose. Building one samples it
 * into rows that pair a fraction of the curve with a distance and a pose, and the tests compare
 * those rows with what the lookups return. They go from fraction to pose, from a position back to
 * a fraction, and along the curve at regular distances. Roll gets its own cases, because it must
 * spread evenly by distance, take the short way round and not flip on a vertical rail. The static
 * Hermite and segment helpers are checked against values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "support/MathAsserts.h"
#include "track/ArgumentOutOfRangeException.h"
#include "track/TrackCurve.h"

using namespace TarWhistle::Track;

namespace {

TrackCurve Straight(float length = 5.0f, CurveType type = CurveType::HermiteV2) {
    return TrackCurve(type, SimpleTransform(Vector3(0, 0, length), Quaternion::identity), TrackCurve::sqrt2,
                      TrackCurve::sqrt2);
}

// Turning the end about forward leaves the path straight, so a z angle read from a pose on this
// curve comes from roll alone.
TrackCurve Rolled(float rollDegrees, CurveType type) {
    return TrackCurve(type,
                      SimpleTransform(Vector3(0, 0, 5), Quaternion::AngleAxis(rollDegrees, Vector3::forward)),
                      TrackCurve::sqrt2, TrackCurve::sqrt2);
}

// Signed roll about the rail's own forward axis, relative to the frame with no roll.
float RollOf(const Quaternion& q) {
    // Angles above half a turn are folded down by a full turn: 315 reads as -45, while 45 stays
    // 45.
    float z = q.eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

TEST(TrackCurve, StraightPieceMidpointLengthAndUnevenRows) {
    TrackCurve c = Straight();
    SimpleTransform mid = c.GetPointAt(0.5f);
    EXPECT_VEC3_NEAR(mid.position, Vector3(0, 0, 2.5f), 1e-5f);
    EXPECT_QUAT_SAME_ROTATION(mid.rotation, Quaternion::identity, 1e-3f);
    EXPECT_NEAR(c.Length(), 5.0f, 1e-4f);

    const auto& rows = c.pathData();
    // Ten steps make eleven rows because both ends are stored. Row 1 is at fraction 0.1, where
    // tangents of 5 * sqrt2 = 7.071 give z = 5 * 0.028 + 7.071 * (0.081 - 0.009), about 0.65.
    ASSERT_EQ(rows.size(), 11u);
    // Long tangents make the parameter run fastest near the ends.
    EXPECT_NEAR(rows[1].distance, 0.65f, 0.01f);
    EXPECT_NEAR(rows[1].fraction, 0.1f, 1e-7f);
    float firstStep = rows[1].distance - rows[0].distance;
    float middleStep = rows[5].distance - rows[4].distance;
    // The first step covers about 0.65 units and the one before the middle about 0.40, so fraction
    // and distance must not be treated as the same thing.
    EXPECT_GT(firstStep, middleStep + 0.1f);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i].distance, rows[i - 1].distance);
    EXPECT_FLOAT_EQ(rows.back().distance, c.Length());
}

class PointCurve : public ::testing::TestWithParam<Vector3> {};

TEST_P(PointCurve, EndAtTheStartFailsNamingTheEnd) {
    try {
        TrackCurve c(CurveType::HermiteV2, SimpleTransform(GetParam()), 1.0f, 1.0f);
        // Reached only if the constructor accepted the end, so the test cannot pass by simply not
        // throwing.
        FAIL() << "a point curve was built";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "end");
        EXPECT_STREQ(e.what(), "This curve is a point. Move the start and end apart.");
    }
}

// The last end is about 7.1e-7 from the origin. With the 2e-6 end accepted below, this brackets
// the smallest span that counts as a curve.
INSTANTIATE_TEST_SUITE_P(Ends, PointCurve,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(0, 0, 1e-7f), Vector3(5e-7f, 0, 5e-7f)));

TEST(TrackCurve, EndJustBeyondTheLimitIsACurve) {
    TrackCurve c(CurveType::HermiteV2, SimpleTransform(Vector3(0, 0, 2e-6f)), 1.0f, 1.0f);
    EXPECT_GT(c.Length(), 0.0f);
}

TEST(TrackCurve, HermiteV2SpreadsRollByDistanceAndEndsOnTheEndPose) {
    TrackCurve c = Rolled(90, CurveType::HermiteV2);
    const auto& rows = c.pathData();
    for (size_t j = 1; j + 1 < rows.size(); ++j) {
        // Roll follows distance, not fraction: row 1 lies 0.65 along 5 units and expects about
        // 11.7 degrees, where its fraction of 0.1 would give only 9.
        float expected = 90.0f * rows[j].distance / c.Length();
        EXPECT_NEAR(RollOf(rows[j].pos.rotation), expected, 0.05f) << "row " << j;
    }
    // The last row is the end pose itself, not a near copy.
    EXPECT_EQ(rows.back().pos.position.z, c.end().position.z);
    // A tolerance of zero demands the exact end rotation, so that the next piece can start from it
    // without a seam.
    EXPECT_QUAT_NEAR(rows.back().pos.rotation, c.end().rotation, 0.0f);
    EXPECT_NEAR(RollOf(c.GetPointAt(0.5f).rotation), 45.0f, 0.05f);
}

struct RollCase {
    CurveType type;
    float endRoll;  // degrees about forward at the end
    float midRoll;  // expected roll at fraction 0.5
};

class RollAtMiddle : public ::testing::TestWithParam<RollCase> {};

// An end roll of 270 is the same pose as -90, so the middle must read -45 and not 135. The type
// given only as the number 7 must roll like the named ones.
TEST_P(RollAtMiddle, HalfTheEndRollTakenTheShortWay) {
    const RollCase& rc = GetParam();
    TrackCurve c = Rolled(rc.endRoll, rc.type);
    EXPECT_NEAR(RollOf(c.GetPointAt(0.5f).rotation), rc.midRoll, 0.05f);
    EXPECT_NEAR(RollOf(c.GetPointAt(0.0f).rotation), 0.0f, 0.05f);
    EXPECT_QUAT_SAME_ROTATION(c.GetPointAt(1.0f).rotation, c.end().rotation, 0.05f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, RollAtMiddle,
                         ::testing::Values(
                             //        type                 end roll  mid roll
                             RollCase{CurveType::HermiteV2, 90.0f, 45.0f},
                             RollCase{CurveType::Hermite, 90.0f, 45.0f},
                             RollCase{CurveType::HermiteV2, 270.0f, -45.0f},
                             RollCase{CurveType::Hermite, 270.0f, -45.0f},
                             RollCase{CurveType::HermiteV2, -60.0f, -30.0f},
                             RollCase{static_cast<CurveType>(7), 90.0f, 45.0f}));
// clang-format on

TEST(TrackCurve, HermiteV2FrameStaysContinuousThroughAHalfLoop) {
    // Up and over: ends 10 higher, heading back, upside down. A frame referenced to world up would
    // flip where the rail is vertical.
    SimpleTransform end(Vector3(0, 10, 0), Quaternion::AngleAxis(180, Vector3::right));
    TrackCurve c(CurveType::HermiteV2, end, TrackCurve::sqrt2, TrackCurve::sqrt2);
    Quaternion prev = c.GetPointAt(0.0f).rotation;
    float worst = 0.0f;
    for (int i = 1; i <= 200; ++i) {
        Quaternion cur = c.GetPointAt(i / 200.0f).rotation;
        // The half turn spread over 200 steps averages 0.9 degrees each, so the limit of 5 allows
        // for uneven speed but still catches a sudden flip.
        worst = std::max(worst, static_cast<float>(MathAsserts::RotationAngleBetween(cur, prev)));
        prev = cur;
    }
    EXPECT_LT(worst, 5.0f);
    // Halfway up the rail points straight up with its up toward the loop's inside (backward).
    SimpleTransform top = c.GetPointAt(0.5f);
    EXPECT_GT(top.forward().y, 0.9f);
    EXPECT_LT(top.up().z, -0.9f);
    // Aimed along the finite-difference direction, so only close to the end pose.
    EXPECT_QUAT_SAME_ROTATION(c.GetPointAt(1.0f).rotation, end.rotation, 0.5f);
    EXPECT_QUAT_NEAR(c.pathData().back().pos.rotation, end.rotation, 0.0f);
}

TEST(TrackCurve, GetFractionSentinelsAndMiddle) {
    TrackCurve c = Straight();
    // Positions level with or behind the start give -1, and those level with or past the end give
    // 2. Both lie outside 0 to 1, so a caller can tell them from a real fraction.
    EXPECT_EQ(c.GetFraction(Vector3(0, 0, 0)), -1.0f);
    EXPECT_EQ(c.GetFraction(Vector3(0, 0, -3)), -1.0f);
    EXPECT_EQ(c.GetFraction(Vector3(0, 0, 5)), 2.0f);
    EXPECT_EQ(c.GetFraction(Vector3(1, 0, 9)), 2.0f);
    EXPECT_NEAR(c.GetFraction(Vector3(1, 0.5f, 2.5f)), 0.5f, 0.01f);
    // Just inside the start the answer must already be a real fraction and not the -1 sentinel.
    float inside = c.GetFraction(Vector3(0, 0, 0.01f));
    EXPECT_GT(inside, 0.0f);
    EXPECT_LT(inside, 0.1f);
}

TEST(TrackCurve, GetFractionFindsTheNearestPartOfABend) {
    // A quarter turn to the right: a point near the exit leg is matched there, not on the entry leg.
    SimpleTransform end(Vector3(5, 0, 5), Quaternion::AngleAxis(90, Vector3::up));
    TrackCurve c(CurveType::HermiteV2, end, TrackCurve::sqrt2, TrackCurve::sqrt2);
    SimpleTransform at = c.GetPointAt(0.8f);
    // The probe is a known point of the curve lifted 0.3 along its up, so the expected fraction is
    // the 0.8 it was taken from.
    float f = c.GetFraction(at.position + at.up() * 0.3f);
    EXPECT_NEAR(f, 0.8f, 0.02f);
}

TEST(TrackCurve, BeyondTheEndExtrapolatesPositionKeepsLastRowRoll) {
    TrackCurve c = Rolled(90, CurveType::HermiteV2);
    SimpleTransform past = c.GetPointAt(1.2f);
    EXPECT_GT(past.position.z, 5.0f);
    EXPECT_QUAT_SAME_ROTATION(past.rotation, c.end().rotation, 0.05f);
}

TEST(TrackCurve, ScaledPieceKeepsItsShape) {
    SimpleTransform end(Vector3(3, 1, 6), Quaternion::Euler(10, 60, 20));
    SimpleTransform bigEnd(end.position * 2.0f, end.rotation);
    TrackCurve small(CurveType::HermiteV2, end, TrackCurve::sqrt2, 1.0f);
    TrackCurve big(CurveType::HermiteV2, bigEnd, TrackCurve::sqrt2, 1.0f);
    // Doubling only the end position must double the length and every sampled position, which
    // holds only if the tangents grow with the span.
    EXPECT_NEAR(big.Length(), 2.0f * small.Length(), 1e-4f);
    for (float f : {0.1f, 0.37f, 0.5f, 0.9f}) {
        EXPECT_VEC3_NEAR(big.GetPointAt(f).position, small.GetPointAt(f).position * 2.0f, 1e-4f);
        EXPECT_QUAT_SAME_ROTATION(big.GetPointAt(f).rotation, small.GetPointAt(f).rotation, 0.01f);
    }
}

TEST(TrackCurve, CalculateDataWithMoreSteps) {
    TrackCurve c = Straight();
    c.CalculateData(40);
    EXPECT_EQ(c.pathData().size(), 41u);
    EXPECT_NEAR(c.Length(), 5.0f, 1e-4f);
    // Zero steps cannot describe a curve, so the call falls back to the ten steps used at
    // construction.
    c.CalculateData(0);
    EXPECT_EQ(c.pathData().size(), 11u);
}

TEST(TrackCurve, GetIntervalsYieldsPosesAtRegularDistances) {
    TrackCurve c = Straight();
    std::vector<float> at;
    for (const SimpleTransform& p : c.GetIntervals(0.0f, 2.0f)) at.push_back(p.position.z);
    // The poses lie at distances 0, 2 and 4, as 6 would be past the 5 units of the curve.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.0f, 1e-5f);
    EXPECT_NEAR(at[1], 2.0f, 0.1f);
    EXPECT_NEAR(at[2], 4.0f, 0.1f);

    std::vector<float> offset;
    for (const SimpleTransform& p : c.GetIntervals(1.0f, 1.5f)) offset.push_back(p.position.z);
    ASSERT_EQ(offset.size(), 3u);  // 1, 2.5, 4
    // Distance 2.5 is where the row at fraction 0.5 lies, so hardly any error comes from reading
    // between rows and the tolerance can be tighter.
    EXPECT_NEAR(offset[1], 2.5f, 0.01f);
}

TEST(TrackCurve, GetIntervalsNeverYieldsTheFullLength) {
    TrackCurve c = Straight();
    int n = 0;
    for (const SimpleTransform& p : c.GetIntervals(0.0f, c.Length() / 2.0f)) {
        EXPECT_LT(p.position.z, 5.0f - 1e-3f);
        ++n;
    }
    // The poses are at 0 and 2.5. The next would be at exactly the full length, which is left out
    // because that spot belongs to the following piece's start.
    EXPECT_EQ(n, 2);
}

TEST(TrackCurve, GetIntervalsIsLazyAndRejectsUnreasonableIntervals) {
    TrackCurve c = Straight();
    LogCapture log;
    auto tiny = c.GetIntervals(0.0f, 0.0005f);
    EXPECT_EQ(log.lines().size(), 0u);  // nothing happens until iterated
    int n = 0;
    // Iterating is what triggers the check: the loop body does not run and the warning is logged
    // once.
    for (const auto& p : tiny) {
        (void)p;
        ++n;
    }
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unreasonable distanceInterval 0.0005"), 1);

    log.Clear();
    // NaN compares false with everything, so a plain "smaller than the limit" test would let it
    // through; it has to be refused as well.
    auto e = c.GetIntervals(0.0f, std::numeric_limits<float>::quiet_NaN()).GetEnumerator();
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unreasonable distanceInterval NaN"), 1);

    // A single-precision 0.001 is a hair above the double 0.001 and is accepted.
    log.Clear();
    auto fine = c.GetIntervals(0.0f, 0.001f).GetEnumerator();
    EXPECT_TRUE(fine.MoveNext());
    EXPECT_EQ(log.lines().size(), 0u);

    int inf = 0;
    // The pose at the start offset comes first, then the next distance is infinite and past the
    // end, so the walk stops after one.
    for (const auto& p : c.GetIntervals(0.5f, std::numeric_limits<float>::infinity())) {
        EXPECT_NEAR(p.position.z, 0.5f, 0.1f);
        ++inf;
    }
    EXPECT_EQ(inf, 1);
}

TEST(TrackCurve, CalcHermiteMatchesTheBasisAndExtrapolates) {
    // The end tangent points along x only, so it is easy to follow: at t = 0.5, x is 0.5 * 1 -
    // 0.125 * 3 = 0.125, and at t = 2 it is -4 * 1 + 4 * 3 = 8.
    Vector3 p1(0, 0, 0), t1(0, 0, 3), p2(1, 2, 3), t2(3, 0, 0);
    EXPECT_VEC3_NEAR(TrackCurve::CalcHermite(p1, t1, p2, t2, 0.0f), p1, 0.0f);
    EXPECT_VEC3_NEAR(TrackCurve::CalcHermite(p1, t1, p2, t2, 1.0f), p2, 1e-6f);
    // t = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125.
    EXPECT_VEC3_NEAR(TrackCurve::CalcHermite(p1, t1, p2, t2, 0.5f), Vector3(0.125f, 1.0f, 1.875f), 1e-6f);
    // t = 2: h00 = 5, h10 = 2, h01 = -4, h11 = 4.
    EXPECT_VEC3_NEAR(TrackCurve::CalcHermite(p1, t1, p2, t2, 2.0f), Vector3(8.0f, -8.0f, -6.0f), 1e-5f);
}

struct SegmentCase {
    Vector3 point;
    float part;
    float distance;
};

class SegmentQueries : public ::testing::TestWithParam<SegmentCase> {};

// The part is how far along a to b the nearest point lies, held within 0 to 1. The point (0, 3, 1)
// is 1 of 4 units along, so 0.25; (0, 4, 7) is held at b, leaving an offset of (0, 4, 3) and a
// distance of 5.
TEST_P(SegmentQueries, NearestPartAndDistance) {
    const Vector3 a(0, 0, 0), b(0, 0, 4);
    EXPECT_NEAR(TrackCurve::NearestPartOfSegment(GetParam().point, a, b), GetParam().part, 1e-6f);
    EXPECT_NEAR(TrackCurve::DistanceFromSegment(GetParam().point, a, b), GetParam().distance, 1e-5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Points, SegmentQueries,
                         ::testing::Values(
                             //          point           part   distance
                             SegmentCase{Vector3(0, 0, -2), 0.0f, 2.0f},   // behind a
                             SegmentCase{Vector3(3, 0, 0), 0.0f, 3.0f},    // level with a
                             SegmentCase{Vector3(0, 3, 1), 0.25f, 3.0f},   // beside
                             SegmentCase{Vector3(0, 0, 4), 1.0f, 0.0f},    // at b
                             SegmentCase{Vector3(0, 4, 7), 1.0f, 5.0f}));
// clang-format on  // past b

TEST(TrackCurve, DegenerateSegmentIsItsStartPoint) {
    Vector3 a(1, 1, 1);
    // With both ends equal there is no length to divide by, so the part must be a plain 0 and the
    // distance is measured to that single point.
    EXPECT_EQ(TrackCurve::NearestPartOfSegment(Vector3(2, 1, 1), a, a), 0.0f);
    EXPECT_NEAR(TrackCurve::DistanceFromSegment(Vector3(2, 1, 1), a, a), 1.0f, 1e-6f);
}
