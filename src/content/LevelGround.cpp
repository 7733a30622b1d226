/*
 * Samples the rail of the main route and its branches plus the camera places along it, then shapes
 * a height field that starts as noise hills and is cut down where those places need room. Shape
 * does this on a grid that is fine near the ride and coarse beyond, keeping the uncut heights
 * beside the final ones. HeightAt and BuildMesh read that one grid and split its cells along the
 * same diagonal, so a queried height lies on the drawn triangle. Content without terrain yields an
 * empty ground and an empty mesh.
 */
#include "content/LevelGround.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/models/ModelParts.h"
#include "platform/render/Mesh.h"
#include "track/TrackCurve.h"

namespace tt = TarWhistle::Track;

namespace {

constexpr float kFineStep = 3.0f;      // world units between grid lines around the ride
constexpr int kMaxFineLines = 320;     // per axis; longer rides get a coarser fine grid
constexpr float kRideMargin = 60.0f;   // world units of fine grid beyond the ride's extent
constexpr float kCoarseStep = 40.0f;   // out towards the patch's edge

// Cameras relative to the lead cart's rail pose: the tilt camera behind the coaster model, the follow
// camera over its pivot, the roll view behind the roll target.
const Vector3 kCameraOffsets[] = {Vector3(0.0f, 4.5f, -10.0f), Vector3(0.0f, 5.0f, -4.0f),
                                  Vector3(0.0f, 4.6f, -5.0f)};
// The opening sweep, relative to the start pose.
const Vector3 kOpeningFrom(-16.0f, 12.0f, -28.0f), kOpeningTo(-4.5f, 4.0f, -9.0f);

float Hills(float x, float z) {
    const float h = ModelParts::ValueNoise(x * 0.006f, z * 0.006f, 31) * 0.5f + 0.5f +
                    0.35f * ModelParts::ValueNoise(x * 0.02f, z * 0.02f, 32);
    return std::max(0.0f, h);
}
// Upper bound of Hills while ValueNoise peaks at 1: 0.5 + 0.5 + 0.35. Shape limits its carving by
// it, so larger amplitudes in Hills need a larger value here, or high ground would escape the
// cuts.
constexpr float kHillsMax = 1.35f;

// Grid lines from lo to hi: fine over [fineLo, fineHi], coarse outside.
std::vector<float> Lines(float lo, float hi, float fineLo, float fineHi, float fine) {
    std::vector<float> out;
    fineLo = std::clamp(fineLo, lo, hi);
    fineHi = std::clamp(fineHi, lo, hi);
    auto run = [&](float a, float b, float step) {
        // The step is an upper limit, since the run is divided evenly: 100 units at step 40 give
        // three cells of 33.3. The small subtraction stops rounding from adding a cell, so 3.00001
        // steps count as 3.
        const int n = std::max(1, static_cast<int>(std::ceil((b - a) / step - 1e-4f)));
        // The end point b is left to the next run or the final push_back. Adding it here would
        // repeat a line and make a cell of zero width, by which HeightAt would divide.
        for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * static_cast<float>(k) / n);
    };
    if (fineLo > lo) run(lo, fineLo, kCoarseStep);
    if (fineHi > fineLo) run(fineLo, fineHi, fine);
    if (hi > fineHi) run(fineHi, hi, kCoarseStep);
    out.push_back(hi);
    return out;
}

// The largest cell beside each grid line.
std::vector<float> CellSizes(const std::vector<float>& lines) {
    std::vector<float> out(lines.size(), 0.0f);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out[i] = std::max(out[i], lines[i] - lines[i - 1]);
        if (i + 1 < lines.size()) out[i] = std::max(out[i], lines[i + 1] - lines[i]);
    }
    return out;
}

// The pointers refer into c, so they hold only while c lives and its branches are not resized.
std::vector<const LevelRouteData*> Routes(const LevelContent& c) {
    std::vector<const LevelRouteData*> out{&c.main};
    for (const auto& b : c.branches) out.push_back(&b);
    return out;
}

}  // namespace

std::vector<RideSample> LevelGround::SampleRide(const LevelContent& c, float spacing) {
    std::vector<RideSample> out;
    spacing = std::max(0.05f, spacing);
    for (const LevelRouteData* r : Routes(c)) {
        const auto starts = c.PieceStarts(r->name);
        for (size_t i = 0; i < r->pieces.size() && i < starts.size(); ++i) {
            const LevelPieceData& p = r->pieces[i];
            tt::TrackCurve curve(p.curveType, p.end, p.startStrength, p.endStrength);
            // For a curve of 10 units at spacing 3 this gives 4 intervals of 2.5, hence 5 samples.
            // Both ends are sampled, so a joint between two pieces appears once for each.
            const int n = std::max(2, static_cast<int>(std::ceil(curve.Length() / spacing)));
            for (int k = 0; k <= n; ++k) {
                RideSample s;
                s.pose = starts[i] * curve.GetPointAt(static_cast<float>(k) / n);
                s.route = r->name;
                s.piece = static_cast<int>(i);
                // End samples carry half an interval, so the lengths of a piece add up to its
                // curve: 1.25 + 3 * 2.5 + 1.25 = 10.
                s.length = (k == 0 || k == n ? 0.5f : 1.0f) * curve.Length() / n;
                s.tunnel = p.tunnel;
                out.push_back(std::move(s));
            }
        }
    }
    return out;
}

// The offsets go through the full rail pose, so banking and pitch move the cameras with the cart.
// Each place inherits its sample's tunnel flag, which Shape uses to leave it out of the carving.
std::vector<LevelGround::CameraPlace> LevelGround::CameraPlaces(const LevelContent& c,
                                                                const std::vector<RideSample>& ride) {
    std::vector<CameraPlace> out;
    out.reserve(ride.size() * std::size(kCameraOffsets) + 8);
    for (const RideSample& s : ride)
        for (const Vector3& o : kCameraOffsets) out.push_back({s.pose * o, s.tunnel});
    for (int k = 0; k <= 8; ++k)
        out.push_back({c.start * Vector3::Lerp(kOpeningFrom, kOpeningTo, static_cast<float>(k) / 8.0f), false});
    return out;
}

LevelGround LevelGround::Shape(const LevelContent& c, float relief) {
    LevelGround g;
    if (!c.scenery.terrain) return g;
    const float plain = c.scenery.terrainY, half = c.scenery.terrainSize * 0.5f;
    g.plainY_ = plain;
    // The patch is centred on the start pose, not on the middle of the ride.
    const float cx = c.start.position.x, cz = c.start.position.z;

    const auto ride = SampleRide(c);
    const auto cameras = CameraPlaces(c, ride);
    float x0 = cx, x1 = cx, z0 = cz, z1 = cz;
    for (const RideSample& s : ride) {
        x0 = std::min(x0, s.pose.position.x), x1 = std::max(x1, s.pose.position.x);
        z0 = std::min(z0, s.pose.position.z), z1 = std::max(z1, s.pose.position.z);
    }
    for (const CameraPlace& p : cameras) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        z0 = std::min(z0, p.position.z), z1 = std::max(z1, p.position.z);
    }
    x0 -= kRideMargin, x1 += kRideMargin, z0 -= kRideMargin, z1 += kRideMargin;
    // Rides up to 960 units across, margins included, keep the 3 unit step; one of 1200 gets 1200
    // / 320 = 3.75.
    const float fine = std::max(kFineStep, std::max(x1 - x0, z1 - z0) / kMaxFineLines);
    g.xs_ = Lines(cx - half, cx + half, x0, x1, fine);
    g.zs_ = Lines(cz - half, cz + half, z0, z1, fine);
    const size_t nx = g.xs_.size(), nz = g.zs_.size();
    const auto cellX = CellSizes(g.xs_), cellZ = CellSizes(g.zs_);

    g.base_.resize(nx * nz);
    for (size_t j = 0; j < nz; ++j)
        for (size_t i = 0; i < nx; ++i) g.base_[j * nx + i] = plain + relief * Hills(g.xs_[i], g.zs_[j]);
    // Infinity means no cut, so the min operations below leave such a vertex at its base height.
    // Tunnel cuts are kept apart because the depth limit at the end must not apply to them.
    std::vector<float> cut(nx * nz, std::numeric_limits<float>::infinity());
    std::vector<float> tunnelCut = cut;
    const float highest = plain + relief * kHillsMax;

    // Every place to keep clear lowers the grid round it to a level bed with banks rising away. A vertex
    // is lowered as far as the lowest point anywhere in the cells beside it needs, so the triangles
    // drawn between vertices stay under the bed too.
    auto carve = [&](const Vector3& at, float bedY, float halfWidth, std::vector<float>& into) {
        // A bed at or above the highest possible hill cannot lower anything, and would make the
        // bank width in reach negative.
        if (bedY >= highest) return;
        // The widest cell anywhere bounds how far a vertex's own cell shrinks its distance.
        const float reach = halfWidth + 1.415f * kCoarseStep + (highest - bedY) / bankSlope;
        auto first = [](const std::vector<float>& v, float a) {
            return static_cast<size_t>(std::lower_bound(v.begin(), v.end(), a) - v.begin());
        };
        const size_t i0 = first(g.xs_, at.x - reach), i1 = first(g.xs_, at.x + reach);
        const size_t j0 = first(g.zs_, at.z - reach), j1 = first(g.zs_, at.z + reach);
        for (size_t j = j0; j < std::min(j1 + 1, nz); ++j)
            for (size_t i = i0; i < std::min(i1 + 1, nx); ++i) {
                const float dx = g.xs_[i] - at.x, dz = g.zs_[j] - at.z;
                const float d = std::sqrt(dx * dx + dz * dz);
                const float cell = 1.415f * std::max(cellX[i], cellZ[j]);
                // With a half width of 5 and cells of 3 the allowance is 4.245, so a vertex 12
                // units away is treated as 2.755 up the bank. Nearer than 9.245 it is held to the
                // bed level.
                const float bound = bedY + bankSlope * std::max(0.0f, d - halfWidth - cell);
                float& v = into[j * nx + i];
                // Taking the minimum makes the order of carving irrelevant and lets the deepest
                // demand win; a flat prop bed therefore never fills in a track cut beside it.
                v = std::min(v, bound);
            }
    };
    for (const RideSample& s : ride)
        carve(s.pose.position, s.pose.position.y - trackDepth - trackClearance, bedHalfWidth,
              s.tunnel ? tunnelCut : cut);
    for (const CameraPlace& p : cameras)
        if (!p.tunnel) carve(p.position, p.position.y - cameraClearance, cameraHalfWidth, cut);
    // Props that lie flat (a frozen lake, a cabin's yard) keep the plain level under them.
    for (const LevelPropData& p : c.props)
        if (p.flatten > 0.0f && std::fabs(p.position.y - plain) <= 0.5f)
            carve(Vector3(p.position.x, plain, p.position.z), plain, p.flatten, cut);

    g.h_.resize(nx * nz);
    const float floorY = plain - maxCut;
    // Open cuts stop at maxCut below the plain, while tunnel cuts are applied last and may go
    // deeper. If maxCut were 10 on a plain at 0, a demand of -14 would end at -10 in the open and
    // at -14 in a tunnel.
    for (size_t k = 0; k < g.h_.size(); ++k)
        g.h_[k] = std::min(std::max(floorY, std::min(g.base_[k], cut[k])), tunnelCut[k]);
    return g;
}

bool LevelGround::Inside(float x, float z, float margin) const {
    // Must come first, as front() and back() are undefined on the empty grid of a level without
    // terrain.
    if (!present()) return false;
    return x >= xs_.front() + margin && x <= xs_.back() - margin && z >= zs_.front() + margin &&
           z <= zs_.back() - margin;
}

float LevelGround::HeightAt(float x, float z) const {
    if (!Inside(x, z)) return plainY_;
    const int nx = columns(), nz = rows();
    // Finds the last grid line at or before x. On the far edge that is the final line, which
    // starts no cell, so the clamp below steps back one and u becomes 1.
    int i = static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin()) - 1;
    int j = static_cast<int>(std::upper_bound(zs_.begin(), zs_.end(), z) - zs_.begin()) - 1;
    i = std::clamp(i, 0, nx - 2), j = std::clamp(j, 0, nz - 2);
    const float u = Mathf::Clamp01((x - xs_[i]) / (xs_[i + 1] - xs_[i]));
    const float v = Mathf::Clamp01((z - zs_[j]) / (zs_[j + 1] - zs_[j]));
    // Only three corners count, depending on the side of the diagonal. With a = 0, b = 2, c = 4, d
    // = 4 at u = 0.25, v = 0.75 the result is 0 + 0 * 0.25 + 4 * 0.75 = 3, where bilinear blending
    // would give 3.125 and miss the drawn surface.
    const float a = H(i, j), b = H(i + 1, j), c = H(i, j + 1), d = H(i + 1, j + 1);
    // The quad is split along a-d, as BuildMesh lays its triangles.
    return v >= u ? a + (d - c) * u + (c - a) * v : a + (b - a) * u + (d - b) * v;
}

std::shared_ptr<Mesh> LevelGround::BuildMesh(const GroundColours& colours, const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    if (!present()) return mesh;
    const int nx = columns(), nz = rows();
    std::vector<Vector3> verts, normals;
    std::vector<Color> cols;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> tris;
    const size_t n = static_cast<size_t>(nx) * nz;
    verts.reserve(n), normals.reserve(n), cols.reserve(n), uvs.reserve(n);
    tris.reserve(static_cast<size_t>(nx - 1) * (nz - 1) * 6);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Clamped neighbours give a central difference inside the grid and a one-sided one on
            // its border. Dividing by the real distance keeps slopes right where fine and coarse
            // cells meet.
            const int il = std::max(0, i - 1), ir = std::min(nx - 1, i + 1);
            const int jl = std::max(0, j - 1), jr = std::min(nz - 1, j + 1);
            const float sx = (H(ir, j) - H(il, j)) / std::max(1e-3f, xs_[ir] - xs_[il]);
            const float sz = (H(i, jr) - H(i, jl)) / std::max(1e-3f, zs_[jr] - zs_[jl]);
            const Vector3 nrm = Vector3(-sx, 1.0f, -sz).normalized();
            const float x = xs_[i], z = zs_[j], y = H(i, j);
            const float patch = ModelParts::ValueNoise(x * 0.12f, z * 0.12f, 5) * 0.5f + 0.5f;
            Color col = Color::Lerp(colours.grass, colours.grassDark, patch);
            // Earth shows from 1 m of cut and reaches its full 45 % share at 3 m; a 2 m cut gets
            // 22.5 %.
            const float cutDepth = base_[static_cast<size_t>(j) * nx + i] - y;
            col = Color::Lerp(col, colours.earth, Mathf::Clamp01((cutDepth - 1.0f) / 2.0f) * 0.45f);
            // Blended last, so steep rock covers grass and earth alike. It starts at a normal y of
            // 0.85 and is complete at 0.65; a 45 degree bank, at 0.707, is about 71 % rock.
            col = Color::Lerp(col, colours.rock, Mathf::Clamp01((0.85f - nrm.y) * 5.0f));
            verts.emplace_back(x, y, z);
            normals.push_back(nrm);
            cols.push_back(col);
            // Texture coordinates come from world position, one unit per 4 world units, so the
            // change of cell size does not stretch them.
            uvs.emplace_back(x * 0.25f, z * 0.25f);
        }
    // Seen from above, (i, j) -> (i, j+1) -> (i+1, j+1) turns clockwise (+X right, +Z up the screen).
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // Indices rely on the row by row vertex order above; a and d are the ends of the
            // diagonal HeightAt assumes, so both must change together.
            const uint32_t a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(cols));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}
