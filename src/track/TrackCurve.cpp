#include "track/TrackCurve.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/Log.h"
#include "track/ArgumentOutOfRangeException.h"

namespace TarWhistle::Track {

namespace {

// Shortest text that reads back as the same float; plain decimals unless very small or large.
std::string FloatText(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const float mag = std::fabs(f);
    const auto format = (mag == 0.0f || (mag >= 1e-5f && mag < 1e7f)) ? std::chars_format::fixed
                                                                      : std::chars_format::scientific;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // Older C++ libraries (the browser build's) cannot write floats with to_chars: the fewest digits
    // that read back as the same float, found by trying each precision.
    const bool fixed = format == std::chars_format::fixed;
    for (int precision = 0; precision < 40; ++precision) {
        std::snprintf(buf, sizeof buf, fixed ? "%.*f" : "%.*e", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::string(buf);
#else
    auto res = std::to_chars(buf, buf + sizeof buf, f, format);
    return std::string(buf, res.ptr);
#endif
}

}  // namespace

TrackCurve::TrackCurve(CurveType curveType, const SimpleTransform& end, float startStrength,
                       float endStrength)
    : curveType_(curveType), end_(end), startStrength_(startStrength), endStrength_(endStrength) {
    if (end_.position.magnitude() < TooSmall)
        throw ArgumentOutOfRangeException("end", "This curve is a point. Move the start and end apart.");
    // Tangents scale with the chord so a scaled piece keeps its shape.
    const float d = end_.position.magnitude();
    startTangent_ = Vector3(0.0f, 0.0f, d * startStrength_);
    endTangent_ = end_.rotation * Vector3(0.0f, 0.0f, d * endStrength_);
    CalculateData();
}

void TrackCurve::CalculateData(int steps) {
    const int n = steps > 0 ? steps : DistanceQuality;
    pathData_.clear();
    pathData_.reserve(static_cast<size_t>(n) + 1);
    pathData_.push_back(PathPoint{0.0f, 0.0f, SimpleTransform()});

    // The up hint is carried from row to row rather than reset to world up, so the frame stays continuous
    // through vertical sections and loops.
    Vector3 up = Vector3::up;
    _length = 0.0f;
    for (int i = 1; i <= n; ++i) {
        float fraction = static_cast<float>(i) / static_cast<float>(n);
        Moment m = GetMoment(fraction);
        _length += Vector3::Distance(m.pos, pathData_.back().pos.position);
        Quaternion rot = Quaternion::LookRotation(m.direction, up);
        pathData_.push_back(PathPoint{fraction, _length, SimpleTransform(m.pos, rot)});
        up = rot * Vector3::up;
    }

    // The carried frame arrives with some roll against the end pose; spread that mismatch over the
    // interior rows in proportion to arc length so the last row meets the end exactly.
    Quaternion diff = Quaternion::Inverse(end_.rotation) * pathData_[n].pos.rotation;
    float z = diff.eulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    for (int j = 1; j < n; ++j) {
        Quaternion& r = pathData_[j].pos.rotation;
        r = Quaternion::AngleAxis(-z * pathData_[j].distance / _length, r * Vector3::forward) * r;
    }
    pathData_[n].pos = end_;
}

Moment TrackCurve::GetMoment(float percent) const {
    Vector3 pos = CalcHermite(Vector3::zero, startTangent_, end_.position, endTangent_, percent);
    Vector3 pos2 = CalcHermite(Vector3::zero, startTangent_, end_.position, endTangent_, percent + 0.001f);
    Vector3 direction = pos2 - pos;
    if (direction.sqrMagnitude() < TooSmall) direction = Vector3::forward;
    return {pos, direction};
}

Quaternion TrackCurve::GetRotation(const Moment& moment, float percent) const {
    if (curveType_ == CurveType::HermiteV2) {
        const size_t count = pathData_.size();
        size_t first = count - 1, second = 0;  // past the end: the last row, re-aimed
        for (size_t i = 1; i < count; ++i) {
            if (pathData_[i].fraction >= percent) {
                first = i - 1;
                second = i;
                break;
            }
        }
        const PathPoint& a = pathData_[first];
        const PathPoint& b = pathData_[second];
        float t = (percent - a.fraction) / (b.fraction - a.fraction);
        Quaternion r = Quaternion::Slerp(a.pos.rotation, b.pos.rotation, t);
        Vector3 up = r * Vector3::up;
        if (moment.direction.sqrMagnitude() < TooSmall || up.sqrMagnitude() < TooSmall)
            return Quaternion::identity;
        return Quaternion::LookRotation(moment.direction, up);
    }
    Quaternion base = Quaternion::LookRotation(moment.direction, Vector3::up);
    float roll = end_.rotation.eulerAngles().z;
    if (roll > 180.0f) roll -= 360.0f;
    return base * Quaternion::AngleAxis(roll * percent, Vector3::forward);
}

SimpleTransform TrackCurve::GetPointAt(float percent) const {
    Moment m = GetMoment(percent);
    return SimpleTransform(m.pos, GetRotation(m, percent));
}

float TrackCurve::GetFraction(const Vector3& position) const {
    // Ten fixed chords instead of an exact projection on the cubic: this runs per cart per physics step.
    // Only the chord ends' positions matter, so neither directions nor rotations are computed.
    float best = Mathf::Infinity;
    float bestFraction = 0.0f;
    Vector3 prev = Vector3::zero;
    for (int k = 1; k <= 10; ++k) {
        Vector3 cur = CalcHermite(Vector3::zero, startTangent_, end_.position, endTangent_,
                                  static_cast<float>(k) / 10.0f);
        // DistanceFromSegment without working out the part a second time.
        float part = NearestPartOfSegment(position, prev, cur);
        float dist = Vector3::Distance(position, prev + (cur - prev) * Mathf::Clamp01(part));
        if (dist < best) {
            best = dist;
            bestFraction = static_cast<float>(k - 1) / 10.0f + part / 10.0f;
        }
        prev = cur;
    }
    if (bestFraction == 0.0f) return -1.0f;
    if (bestFraction == 1.0f) return 2.0f;
    return bestFraction;
}

bool TrackCurve::IntervalEnumerator::MoveNext() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        // Compared in double: a single-precision 0.001 is a hair above the double 0.001 and is accepted.
        if (!(static_cast<double>(interval_) > 0.001)) {
            Log::Warning("Unreasonable distanceInterval " + FloatText(interval_));
            done_ = true;
            return false;
        }
        position_ = offset_;
    } else {
        position_ += interval_;
    }
    const auto& rows = curve_->pathData_;
    while (row_ < rows.size()) {
        const PathPoint& r = rows[row_];
        if (position_ < r.distance) {
            float span = r.distance - lastDistance_;
            float along = Mathf::Clamp01((position_ - lastDistance_) / span);
            current_ = curve_->GetPointAt(lastFraction_ + (r.fraction - lastFraction_) * along);
            return true;
        }
        lastFraction_ = r.fraction;
        lastDistance_ = r.distance;
        ++row_;
    }
    done_ = true;
    return false;
}

Vector3 TrackCurve::CalcHermite(const Vector3& p1, const Vector3& t1, const Vector3& p2, const Vector3& t2,
                                float percent) {
    float t = percent, t2s = t * t, t3 = t2s * t;
    float h00 = 2.0f * t3 - 3.0f * t2s + 1.0f;
    float h10 = t3 - 2.0f * t2s + t;
    float h01 = 3.0f * t2s - 2.0f * t3;
    float h11 = t3 - t2s;
    return p1 * h00 + t1 * h10 + p2 * h01 + t2 * h11;
}

float TrackCurve::NearestPartOfSegment(const Vector3& point, const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    Vector3 proj = Vector3::Project(point - a, d);
    if (Vector3::Dot(d, proj) <= 0.0f) return 0.0f;
    if (proj.sqrMagnitude() > d.sqrMagnitude()) return 1.0f;
    return proj.magnitude() / d.magnitude();
}

float TrackCurve::DistanceFromSegment(const Vector3& point, const Vector3& a, const Vector3& b) {
    float t = Mathf::Clamp01(NearestPartOfSegment(point, a, b));
    return Vector3::Distance(point, a + (b - a) * t);
}

}  // namespace TarWhistle::Track
