/*
 * Assembles a track piece's mesh by placing copies of small source meshes at poses read from the
 * piece's curve. SetMeshes comes first: it sorts the rail profile's triangles into a part to
 * stretch and a part that closes the ends. GenerateMesh then appends rail segments, end caps and
 * ties to one shared set of buffers, removes the object's scale from the result and hands the
 * arrays to the mesh. Every section offsets its indices by the number of vertices already in the
 * buffers, so the sections stay independent of each other.
 */
#include "track/TrackMeshGenerator.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "track/ListExtensions.h"
#include "track/Track.h"

namespace TarWhistle::Track {

namespace {

// Adds a source triangle to a part, sharing vertices already copied into that part.
void AddTriangle(MiniMesh& part, std::unordered_map<uint32_t, int>& map, const Mesh& src,
                 const uint32_t* idx) {
    const auto& pos = src.vertices();
    const auto& nrm = src.normals();
    const auto& uv = src.uv();
    for (int k = 0; k < 3; ++k) {
        uint32_t s = idx[k];
        // The candidate index is the part's current vertex count, which is where the push below
        // puts the vertex if the source index is new to this part.
        auto [it, fresh] = map.try_emplace(s, static_cast<int>(part.verts.size()));
        if (fresh) {
            part.verts.push_back(
                Vertex{pos[s], s < nrm.size() ? nrm[s] : Vector3::zero, s < uv.size() ? uv[s] : Vector2()});
        }
        part.tris.push_back(it->second);
    }
}

// Output arrays shared by the rail, cap and tie sections. Add grows the three vertex arrays
// together, so vertices.size() is the index of the next vertex in all of them.
struct Buffers {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> tris;

    void Reserve(size_t verts, size_t indices) {
        ListExtensions::EnsureSpace(vertices, verts);
        ListExtensions::EnsureSpace(normals, verts);
        ListExtensions::EnsureSpace(uvs, verts);
        ListExtensions::EnsureSpace(tris, indices);
    }
    void Add(const SimpleTransform& pose, const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back(pose * p);
        normals.push_back(pose.rotation * n);
        uvs.push_back(uv);
    }
};

}  // namespace

// Meshes are compared by pointer, so a rail mesh edited in place is not split again. The tie is
// stored before that check and changes even when the rail does not.
void TrackMeshGenerator::SetMeshes(const std::shared_ptr<Mesh>& sourceRailMesh,
                                   const std::shared_ptr<Mesh>& tieMesh) {
    tieMesh_ = tieMesh;
    if (sourceRailMesh == sourceRailMesh_) return;
    sourceRailMesh_ = sourceRailMesh;
    if (!sourceRailMesh) return;

    auto rail = std::make_unique<MiniMesh>();
    auto cap = std::make_unique<MiniMesh>();
    // One map per part, because a source vertex used by both a side and an end face needs a
    // separate index in each.
    std::unordered_map<uint32_t, int> railMap, capMap;
    const auto& tris = sourceRailMesh->triangles();
    const auto& verts = sourceRailMesh->vertices();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // Corners at z = -0.5, -0.5 and 0.5 give 2, a side to stretch; three corners at 0.5 give
        // 0, an end face. A corner exactly on z = 0 counts as below.
        int below = 0;
        for (int k = 0; k < 3; ++k)
            if (verts[tris[i + k]].z <= 0.0f) ++below;
        // Wholly on one side of z = 0: an end face; crossing it: a side that is stretched.
        if (below == 3 || below == 0)
            AddTriangle(*cap, capMap, *sourceRailMesh, &tris[i]);
        else
            AddTriangle(*rail, railMap, *sourceRailMesh, &tris[i]);
    }
    // An empty part is stored as null, which is what GenerateMesh tests before using it.
    railMesh_ = rail->tris.empty() ? nullptr : std::move(rail);
    capMesh_ = cap->tris.empty() ? nullptr : std::move(cap);
}

// With resolution 2 and length 3.6 the product 7.2 rounds to 7 segments, giving 8 fractions from 0
// to 1. The result has at least two entries, so the rail has a segment even on a very short piece.
std::vector<float> TrackMeshGenerator::GetSteps(Track& track) {
    float wanted = Mathf::Round(track.resolution * track.Curve().Length());
    // Limited in float first: a huge or NaN product must not reach the integer conversion.
    int n = wanted >= 1.0f ? static_cast<int>(Mathf::Min(wanted, static_cast<float>(MaxSegments))) : 1;
    std::vector<float> steps(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) steps[i] = static_cast<float>(i) / static_cast<float>(n);
    return steps;
}

void TrackMeshGenerator::GenerateMesh(Mesh& mesh, Track& track) {
    if (!railMesh_ && !capMesh_ && !tieMesh_) {
        mesh.Clear();
        return;
    }
    TrackCurve& curve = track.Curve();
    Buffers out;

    if (railMesh_) {
        const std::vector<float> steps = GetSteps(track);
        const MiniMesh& rail = *railMesh_;
        out.Reserve((steps.size() - 1) * rail.verts.size(), (steps.size() - 1) * rail.tris.size());
        SimpleTransform last;
        for (size_t s = 0; s < steps.size(); ++s) {
            SimpleTransform pose = curve.GetPointAt(steps[s]);
            // The first sample only sets `last`; a segment needs a pose at both of its ends.
            if (s > 0) {
                // The back half of the profile is bent onto the previous sample and the front half onto
                // this one, so neighbouring segments share their seam positions.
                const uint32_t base = static_cast<uint32_t>(out.vertices.size());
                for (const Vertex& v : rail.verts) {
                    // A vertex at z = -0.5 lands in the plane of the previous sample and one at
                    // 0.5 in the plane of this one. The shift is a fixed half unit, so only
                    // vertices at the profile's ends meet the neighbouring segment exactly.
                    if (v.pos.z < 0.0f)
                        out.Add(last, Vector3(v.pos.x, v.pos.y, v.pos.z + 0.5f), v.normal, v.uv);
                    else
                        out.Add(pose, Vector3(v.pos.x, v.pos.y, v.pos.z - 0.5f), v.normal, v.uv);
                }
                for (int i : rail.tris) out.tris.push_back(base + static_cast<uint32_t>(i));
            }
            last = pose;
        }
    }

    const bool hasPrev = track.PrevTrack() != nullptr;
    const bool hasNext = track.NextTrack() != nullptr;
    // An end that joins another piece gets no cap unless forceEndCaps is set.
    if (capMesh_ && (track.forceEndCaps || !(hasPrev && hasNext))) {
        const MiniMesh& cap = *capMesh_;
        // The default pose serves as the curve's start, which lies at the local origin heading +Z.
        const SimpleTransform start;
        const SimpleTransform end = curve.GetPointAt(1.0f);
        out.Reserve(cap.tris.size(), cap.tris.size());
        for (size_t t = 0; t + 2 < cap.tris.size(); t += 3) {
            // One corner decides for the whole triangle, since SetMeshes keeps triangles that
            // cross z = 0 out of this part.
            const bool startCap = cap.verts[cap.tris[t]].pos.z < 0.0f;
            if (startCap && hasPrev && !track.forceEndCaps) continue;
            if (!startCap && hasNext && !track.forceEndCaps) continue;
            const SimpleTransform& pose = startCap ? start : end;
            const float shift = startCap ? 0.5f : -0.5f;
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = cap.verts[cap.tris[t + k]];
                // The index is taken before Add appends the vertex it refers to. Cap corners are
                // not shared, hence equal vertex and index counts in the Reserve above.
                out.tris.push_back(static_cast<uint32_t>(out.vertices.size()));
                out.Add(pose, Vector3(v.pos.x, v.pos.y, v.pos.z + shift), v.normal, v.uv);
            }
        }
    }

    if (tieMesh_) {
        const float length = curve.Length();
        // Length 10 with tieInterval 3 gives 3 ties, each in a stretch of 3.33, at about 1.67, 5
        // and 8.33. Rounding down widens the spacing instead of squeezing in another tie. A zero
        // or negative interval gives no ties.
        const float wanted = track.tieInterval > 0.0f ? std::floor(length / track.tieInterval) : 0.0f;
        const int count =
            wanted >= 1.0f ? static_cast<int>(Mathf::Min(wanted, static_cast<float>(MaxTiesCount))) : 0;
        if (count > 0) {
            const auto& tv = tieMesh_->vertices();
            const auto& tn = tieMesh_->normals();
            const auto& tu = tieMesh_->uv();
            const auto& ti = tieMesh_->triangles();
            out.Reserve(static_cast<size_t>(count) * tv.size(), static_cast<size_t>(count) * ti.size());
            // Ties at the middles of `count` equal stretches.
            const float stretch = length / static_cast<float>(count);
            auto poses = curve.GetIntervals(stretch * 0.5f, stretch).GetEnumerator();
            for (int i = 0; i < count; ++i) {
                // Also reached when the stretch is 0.001 or less, because the enumerator then
                // yields nothing.
                if (!poses.MoveNext()) {
                    Log::Warning("Tie count didn't match up", &track);
                    break;
                }
                const SimpleTransform& pose = poses.Current();
                const uint32_t base = static_cast<uint32_t>(out.vertices.size());
                // A tie is placed rigidly at a single pose, unlike the rail, which is bent between
                // two.
                for (size_t v = 0; v < tv.size(); ++v)
                    out.Add(pose, tv[v], v < tn.size() ? tn[v] : Vector3::zero,
                            v < tu.size() ? tu[v] : Vector2());
                for (uint32_t idx : ti) out.tris.push_back(base + idx);
            }
        }
    }

    // The curve frame has the object's scale baked into its end, while renderers and colliders scale the
    // mesh by the object's scale again: undo that here so the drawn rail is the rail the carts follow.
    const Vector3 scale = track.transform()->lossyScale();
    // A zero on any axis cannot be divided out, so the vertices then stay as they are.
    if (scale != Vector3::one && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f) {
        for (Vector3& v : out.vertices) v = Vector3(v.x / scale.x, v.y / scale.y, v.z / scale.z);
        // Normals transform by the inverse transpose. Dividing positions by the scale therefore
        // means multiplying normals by it, then restoring unit length.
        for (Vector3& n : out.normals) n = Vector3::Scale(n, scale).normalized();
    }

    mesh.Clear();
    mesh.SetVertices(std::move(out.vertices));
    mesh.SetNormals(std::move(out.normals));
    mesh.SetUVs(std::move(out.uvs));
    mesh.SetTriangles(std::move(out.tris));
}

}  // namespace TarWhistle::Track
