// What the ride stands on and runs through: support columns down to the ground and tunnels.
#include <algorithm>
#include <cmath>

#include "content/LevelGround.h"
#include "content/models/MeshBuilder.h"

namespace {

constexpr float kUprightUp = 0.6f;       // the rail's up axis must point this far up to be carried
constexpr float kMinColumn = 0.6f;       // m of column below which the rail sits on its bed
constexpr float kRailBelowGap = 0.8f;    // m: rail this far below the top blocks a column
constexpr float kColumnReach = 2.2f;     // m round a column another rail must keep clear of
constexpr float kFooting = 0.3f;         // m the column sinks into the ground
constexpr float kPortalClear = 3.0f;     // m of rail before a tunnel's headwall left without columns

// The bore's outline in the rail's frame: walls up to the springing line, a round crown over them.
constexpr float kBoreHalf = 3.4f;        // m from the rail to each wall
constexpr float kBoreFloor = -0.8f;      // m below the rail
constexpr float kSpring = 2.4f;          // m above the rail where the crown starts
constexpr float kShellThickness = 1.2f;  // m of earth over the bore
constexpr float kShellFoot = -4.0f;      // m below the rail the shell reaches, into the ground's bed
constexpr float kPortalMargin = 2.5f;    // m of headwall beside the shell
constexpr float kPortalAbove = 2.0f;     // m of headwall over the crown
constexpr float kLampEvery = 8.0f;       // m between lamps

Quaternion Yaw(const Quaternion& q) {
    return Quaternion::Euler(0.0f, q.eulerAngles().y, 0.0f);
}

// The bore's outline, counter-clockwise seen along the rail, from the right floor corner round to the
// left one, with the crown in `crown` segments.
std::vector<Vector2> BoreOutline(float half, float spring, float floor, int crown = 10) {
    std::vector<Vector2> out{Vector2(half, floor)};
    for (int k = 0; k <= crown; ++k) {
        const float a = Mathf::PI * static_cast<float>(k) / crown;
        out.emplace_back(std::cos(a) * half, spring + std::sin(a) * half);
    }
    out.emplace_back(-half, floor);
    return out;
}

Vector3 At(const TarWhistle::Track::SimpleTransform& pose, const Vector2& p) {
    return pose * Vector3(p.x, p.y, 0.0f);
}

// Consecutive tunnel samples of one route and piece run.
std::vector<std::vector<const RideSample*>> TunnelRuns(const std::vector<RideSample>& ride) {
    std::vector<std::vector<const RideSample*>> runs;
    const RideSample* prev = nullptr;
    for (const RideSample& s : ride) {
        if (!s.tunnel) {
            prev = nullptr;
            continue;
        }
        const bool joins = prev && prev->route == s.route && (s.piece == prev->piece || s.piece == prev->piece + 1);
        if (!joins) runs.emplace_back();
        if (!runs.back().empty() &&
            Vector3::Distance(runs.back().back()->pose.position, s.pose.position) < 1e-3f)
            continue;  // a piece's end and the next one's start
        runs.back().push_back(&s);
        prev = &s;
    }
    return runs;
}

void Headwall(MeshBuilder& b, const TarWhistle::Track::SimpleTransform& pose, float facing) {
    const float w = kBoreHalf + kShellThickness + kPortalMargin, top = kSpring + kBoreHalf + kPortalAbove;
    // The opening from the right foot round the crown to the left foot; each point pairs with the
    // headwall's outer edge straight out from the crown's centre, and the crown gets a point aimed at
    // each top corner so no pair cuts a corner off.
    const float corner = std::atan2(top - kSpring, w);
    std::vector<float> angles;
    for (int k = 0; k <= 10; ++k) angles.push_back(Mathf::PI * static_cast<float>(k) / 10.0f);
    angles.push_back(corner);
    angles.push_back(Mathf::PI - corner);
    std::sort(angles.begin(), angles.end());
    std::vector<Vector2> inner{Vector2(kBoreHalf, kShellFoot), Vector2(kBoreHalf, kBoreFloor)};
    for (float a : angles) inner.emplace_back(std::cos(a) * kBoreHalf, kSpring + std::sin(a) * kBoreHalf);
    inner.emplace_back(-kBoreHalf, kBoreFloor);
    inner.emplace_back(-kBoreHalf, kShellFoot);
    auto outer = [&](const Vector2& p) {
        if (p.y <= kSpring + 1e-4f) return Vector2(p.x > 0 ? w : -w, p.y);
        const float dx = p.x, dy = p.y - kSpring;
        const float sx = std::fabs(dx) > 1e-4f ? w / std::fabs(dx) : 1e9f;
        const float s = std::min(sx, (top - kSpring) / dy);
        return Vector2(dx * s, kSpring + dy * s);
    };
    const Vector3 out = pose.forward() * facing;
    for (float depth : {0.0f, 0.7f}) {
        const TarWhistle::Track::SimpleTransform face(pose.position - out * depth, pose.rotation);
        const Vector3 normal = depth == 0.0f ? out : -out;
        for (size_t k = 0; k + 1 < inner.size(); ++k) {
            const Vector2 a = inner[k], c = inner[k + 1];
            b.AddQuad(At(face, a), At(face, c), At(face, outer(c)), At(face, outer(a)), normal);
        }
    }
    // The coping along the top.
    b.SetTransform(pose.position + pose.rotation * Vector3(0.0f, top + 0.2f, 0.0f) - out * 0.35f, pose.rotation);
    b.AddBox(Vector3::zero, Vector3(2.0f * w + 0.4f, 0.4f, 1.1f));
    b.ResetTransform();
}

}  // namespace

std::vector<Vector3> TrackSupportPoints(const std::vector<RideSample>& ride, const LevelGround& ground,
                                        float spacing) {
    std::vector<Vector3> out;
    if (!ground.present()) return out;
    std::vector<Vector3> tunnel;
    for (const RideSample& s : ride)
        if (s.tunnel) tunnel.push_back(s.pose.position);
    float run = spacing * 0.5f;
    const std::string* route = nullptr;
    for (const RideSample& s : ride) {
        if (!route || *route != s.route) route = &s.route, run = spacing * 0.5f;
        run += s.length;
        if (run < spacing || s.tunnel) continue;
        const Vector3 up = s.pose.up();
        if (up.y < kUprightUp) continue;
        const Vector3 top = s.pose.position - up * LevelGround::trackDepth;
        if (!ground.Inside(top.x, top.z, 2.0f)) continue;
        const float gy = ground.HeightAt(top.x, top.z);
        if (top.y - gy < kMinColumn) continue;
        const bool blocked = std::any_of(ride.begin(), ride.end(), [&](const RideSample& r) {
            const Vector3 d = r.pose.position - top;
            return d.y < -kRailBelowGap && r.pose.position.y > gy - 0.5f &&
                   d.x * d.x + d.z * d.z < kColumnReach * kColumnReach;
        });
        const bool atPortal = std::any_of(tunnel.begin(), tunnel.end(), [&](const Vector3& t) {
            return Vector3::Distance(t, s.pose.position) < kPortalClear;
        });
        if (blocked || atPortal) continue;
        out.push_back(top);
        run = 0.0f;
    }
    return out;
}

std::shared_ptr<Mesh> BuildTrackSupports(const std::vector<RideSample>& ride, const LevelGround& ground,
                                         float spacing) {
    MeshBuilder b;
    b.color = Color::white;
    // Yaw of the rail at each column, for its cross beam.
    const auto points = TrackSupportPoints(ride, ground, spacing);
    size_t cursor = 0;
    for (const Vector3& top : points) {
        while (cursor < ride.size() &&
               Vector3::Distance(ride[cursor].pose.position - ride[cursor].pose.up() * LevelGround::trackDepth,
                                 top) > 1e-3f)
            ++cursor;
        const Quaternion yaw = cursor < ride.size() ? Yaw(ride[cursor].pose.rotation) : Quaternion::identity;
        const float gy = ground.HeightAt(top.x, top.z);
        const float height = top.y - gy;
        const float radius = std::clamp(0.18f + 0.012f * height, 0.18f, 0.42f);
        b.ResetTransform();
        b.AddCylinderBetween(top - Vector3(0.0f, 0.15f, 0.0f), Vector3(top.x, gy - kFooting, top.z), radius, 8);
        b.SetTransform(top, yaw);
        b.AddBox(Vector3(0.0f, -0.12f, 0.0f), Vector3(2.0f, 0.24f, 0.4f));
        b.SetTransform(Vector3(top.x, gy, top.z), yaw);
        b.AddBox(Vector3(0.0f, 0.1f, 0.0f), Vector3(radius * 4.0f, 0.4f, radius * 4.0f));
    }
    b.ResetTransform();
    return b.Build("TrackSupports");
}

TunnelMeshes BuildTunnels(const std::vector<RideSample>& ride, const GroundColours& colours) {
    TunnelMeshes out;
    const auto runs = TunnelRuns(ride);
    if (runs.empty()) return out;
    MeshBuilder b, lamps;
    lamps.color = Color::FromHex(0xFFE6A8);
    const auto bore = BoreOutline(kBoreHalf, kSpring, kBoreFloor);
    std::vector<Vector2> bed{bore.back(), bore.front()};  // the floor, left to right
    auto shell = BoreOutline(kBoreHalf + kShellThickness, kSpring, kShellFoot);
    for (const auto& samples : runs) {
        if (samples.size() < 2) continue;
        float sinceLamp = kLampEvery * 0.5f;
        for (size_t k = 0; k + 1 < samples.size(); ++k) {
            const auto& p0 = samples[k]->pose;
            const auto& p1 = samples[k + 1]->pose;
            // Inside: the bore's faces look in towards the rail, the floor up.
            b.color = Color::FromHex(0x9A938A);
            for (size_t m = 0; m + 1 < bore.size(); ++m) {
                const Vector2 a = bore[m], c = bore[m + 1];
                const Vector2 mid = (a + c) * 0.5f;
                const Vector3 inward = p0.rotation * Vector3(-mid.x, kSpring * 0.5f - mid.y, 0.0f);
                b.AddQuad(At(p0, a), At(p0, c), At(p1, c), At(p1, a), inward);
            }
            b.color = Color::FromHex(0x6A645C);
            b.AddQuad(At(p0, bed[0]), At(p0, bed[1]), At(p1, bed[1]), At(p1, bed[0]), p0.up());
            // Outside: earth over the bore.
            b.color = colours.grassDark;
            for (size_t m = 0; m + 1 < shell.size(); ++m) {
                const Vector2 a = shell[m], c = shell[m + 1];
                const Vector2 mid = (a + c) * 0.5f;
                const Vector3 outward = p0.rotation * Vector3(mid.x, mid.y - kSpring * 0.5f, 0.0f);
                b.AddQuad(At(p0, a), At(p0, c), At(p1, c), At(p1, a), outward);
            }
            sinceLamp += Vector3::Distance(p0.position, p1.position);
            if (sinceLamp >= kLampEvery) {
                sinceLamp = 0.0f;
                for (float side : {1.0f, -1.0f}) {
                    lamps.SetTransform(p0 * Vector3(side * (kBoreHalf - 0.08f), 2.0f, 0.0f), p0.rotation);
                    lamps.AddBox(Vector3::zero, Vector3(0.1f, 0.25f, 1.4f));
                }
                lamps.SetTransform(p0 * Vector3(0.0f, kSpring + kBoreHalf - 0.1f, 0.0f), p0.rotation);
                lamps.AddBox(Vector3::zero, Vector3(0.5f, 0.1f, 1.6f));
            }
        }
        b.color = Color::FromHex(0x9A948A);
        Headwall(b, samples.front()->pose, -1.0f);
        Headwall(b, samples.back()->pose, 1.0f);
    }
    out.structure = b.Build("TunnelStructure");
    out.lamps = lamps.Build("TunnelLamps");
    return out;
}

bool InsideTunnelBore(const std::vector<RideSample>& ride, const Vector3& p) {
    for (const RideSample& s : ride) {
        if (!s.tunnel) continue;
        const Vector3 q = Quaternion::Inverse(s.pose.rotation) * (p - s.pose.position);
        if (std::fabs(q.z) > 1.0f || std::fabs(q.x) > kBoreHalf || q.y < kBoreFloor) continue;
        const float crown = kSpring + std::sqrt(std::max(0.0f, kBoreHalf * kBoreHalf - q.x * q.x));
        if (q.y <= crown) return true;
    }
    return false;
}
