#pragma once
// The cubic Hermite curve of one track piece, in the piece's local frame: it starts at the origin heading
// +Z with +Y up and ends at `end`. Built once by its constructor (the piece throws it away and makes a
// new one when its shape changes), tabulated by arc length in a small table of rows.
#include <vector>

#include "track/CurveType.h"
#include "track/Moment.h"
#include "track/PathPoint.h"
#include "track/SimpleTransform.h"

namespace TarWhistle::Track {

class TrackCurve {
public:
    static constexpr int DistanceQuality = 10;  // table steps when none are asked for
    static constexpr float TooSmall = 0.000001f;
    static constexpr float sqrt2 = 1.4142135f;

    // Throws ArgumentOutOfRangeException("end") when the end is (nearly) at the start: a curve of zero
    // length has no direction to follow.
    TrackCurve(CurveType curveType, const SimpleTransform& end, float startStrength, float endStrength);

    // Rebuilds the table with `steps` rows after the first (0 or less: DistanceQuality).
    void CalculateData(int steps = -1);

    CurveType curveType() const { return curveType_; }
    const SimpleTransform& end() const { return end_; }
    float startStrength() const { return startStrength_; }
    float endStrength() const { return endStrength_; }
    const std::vector<PathPoint>& pathData() const { return pathData_; }
    // Summed chord length of the table, local units.
    float Length() const { return _length; }

    Moment GetMoment(float percent) const;
    Quaternion GetRotation(const Moment& moment, float percent) const;
    // Pose of the rail at a curve fraction; fractions outside 0..1 extrapolate the position.
    SimpleTransform GetPointAt(float percent) const;
    // Fraction of the nearest point to a local position from a ten-chord search. Exactly 0 comes back
    // as -1 (before the start) and exactly 1 as 2 (past the end).
    float GetFraction(const Vector3& position) const;

    // Walks poses at regular arc-length steps, lazily. The curve must outlive the enumerator.
    class IntervalEnumerator {
    public:
        IntervalEnumerator(const TrackCurve* curve, float offset, float interval)
            : curve_(curve), offset_(offset), interval_(interval) {}
        // Advances to the next pose; false once the table is exhausted (or the interval is unreasonable).
        bool MoveNext();
        const SimpleTransform& Current() const { return current_; }

    private:
        const TrackCurve* curve_;
        float offset_, interval_;
        float position_ = 0.0f, lastFraction_ = 0.0f, lastDistance_ = 0.0f;
        size_t row_ = 1;
        bool started_ = false, done_ = false;
        SimpleTransform current_;
    };

    // A range over IntervalEnumerator for range-for loops. Nothing is computed until it is iterated.
    class IntervalSequence {
    public:
        IntervalSequence(const TrackCurve* curve, float offset, float interval)
            : curve_(curve), offset_(offset), interval_(interval) {}
        IntervalEnumerator GetEnumerator() const { return {curve_, offset_, interval_}; }

        struct Sentinel {};
        class Iterator {
        public:
            explicit Iterator(IntervalEnumerator e) : e_(e) { more_ = e_.MoveNext(); }
            const SimpleTransform& operator*() const { return e_.Current(); }
            Iterator& operator++() {
                more_ = e_.MoveNext();
                return *this;
            }
            bool operator==(Sentinel) const { return !more_; }

        private:
            IntervalEnumerator e_;
            bool more_ = false;
        };
        Iterator begin() const { return Iterator(GetEnumerator()); }
        Sentinel end() const { return {}; }

    private:
        const TrackCurve* curve_;
        float offset_, interval_;
    };

    // Poses every `interval` units of arc length from `offset`; arc length is inverted by linear
    // interpolation between table rows. An interval of 0.001 or less (or NaN) logs a warning when
    // iterated and yields nothing.
    IntervalSequence GetIntervals(float offset, float interval) const { return {this, offset, interval}; }

    // Not clamped: values outside 0..1 extrapolate the cubic.
    static Vector3 CalcHermite(const Vector3& p1, const Vector3& t1, const Vector3& p2, const Vector3& t2,
                               float percent);
    // How far along a->b (0..1) the point nearest to `point` lies.
    static float NearestPartOfSegment(const Vector3& point, const Vector3& a, const Vector3& b);
    static float DistanceFromSegment(const Vector3& point, const Vector3& a, const Vector3& b);

private:
    CurveType curveType_;
    SimpleTransform end_;
    float startStrength_;
    float endStrength_;
    std::vector<PathPoint> pathData_;
    float _length = 0.0f;
    // Hermite tangents at the start and end: the curve never changes after construction.
    Vector3 startTangent_, endTangent_;
};

}  // namespace TarWhistle::Track
