/*
 * Builds the two default source meshes in code: a pair of round rails one unit long, and a
 * box-shaped tie. Both go through a small builder that collects vertices and triangles, corrects
 * the winding and moves the arrays into a finished mesh. The rail's layout follows what
 * TrackMeshGenerator expects: side triangles cross z = 0 and end faces stay on one side of it.
 * Registration ties each maker function to the name its mesh carries.
 */
#include "track/TrackSourceMeshes.h"

#include <cmath>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"

namespace TarWhistle::Track {

namespace {

// Collects one mesh. Tri reads positions by index, so its vertices must be added first, and Finish
// moves the arrays out, so a builder serves for a single mesh.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;

    uint32_t Vert(const Vector3& p, const Vector3& n, const Vector2& t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(pos.size() - 1);
    }
    // Front faces wind so that Cross(b - a, c - a) points out of the solid (the mesh convention);
    // `outward` says which way out is, and the order is fixed up to match.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        Vector3 f = Vector3::Cross(pos[b] - pos[a], pos[c] - pos[a]);
        if (Vector3::Dot(f, outward) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // Corners must run around the perimeter, because the face is split along the diagonal from
    // p[0] to p[2]. Either direction works, as Tri sets the winding from n.
    void Quad(const Vector3 (&p)[4], const Vector3& n, const Vector2 (&t)[4]) {
        uint32_t i0 = Vert(p[0], n, t[0]), i1 = Vert(p[1], n, t[1]), i2 = Vert(p[2], n, t[2]),
                 i3 = Vert(p[3], n, t[3]);
        Tri(i0, i1, i2, n);
        Tri(i0, i2, i3, n);
    }
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(pos));
        m->SetNormals(std::move(nrm));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

}  // namespace

std::shared_ptr<Mesh> TrackSourceMeshes::MakeRailProfile() {
    Builder b;
    const int n = railSides;
    for (float side : {-0.5f, 0.5f}) {
        const Vector3 centre(side * railGauge, 0.0f, 0.0f);
        auto ring = [&](int k) {
            float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(n);
            return Vector3(std::cos(a), std::sin(a), 0.0f);
        };
        // Sides: smooth ring vertices at both ends; every side triangle spans z = 0.
        const uint32_t first = static_cast<uint32_t>(b.pos.size());
        // Runs to n inclusive: the last pair repeats the first position with u = 1, so the texture
        // does not run backwards across the closing side.
        for (int k = 0; k <= n; ++k) {
            Vector3 r = ring(k);
            float u = static_cast<float>(k) / static_cast<float>(n);
            b.Vert(centre + r * railRadius + Vector3(0, 0, -0.5f), r, Vector2(u, 0.0f));
            b.Vert(centre + r * railRadius + Vector3(0, 0, 0.5f), r, Vector2(u, 1.0f));
        }
        for (int k = 0; k < n; ++k) {
            // Each ring step added two vertices, back then front, hence the stride of 2. For k = 3
            // the side uses first + 6 to first + 9.
            uint32_t a0 = first + 2 * k, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            // The mean of the two ring directions points out through the middle of the flat side.
            Vector3 out = (ring(k) + ring(k + 1)) * 0.5f;
            b.Tri(a0, a1, b0, out);
            b.Tri(b0, a1, b1, out);
        }
        // Flat end faces, wholly on one side of z = 0.
        for (float z : {-0.5f, 0.5f}) {
            const Vector3 normal(0.0f, 0.0f, z < 0.0f ? -1.0f : 1.0f);
            // End faces get their own vertices, since their flat normals differ from the smooth
            // side normals at the same positions.
            const uint32_t c0 = static_cast<uint32_t>(b.pos.size());
            for (int k = 0; k < n; ++k) {
                Vector3 r = ring(k);
                b.Vert(centre + r * railRadius + Vector3(0, 0, z), normal,
                       Vector2(0.5f + 0.5f * r.x, 0.5f + 0.5f * r.y));
            }
            // A fan from the face's first vertex: n - 2 triangles, so 6 for n = 8.
            for (int k = 1; k + 1 < n; ++k) b.Tri(c0, c0 + k, c0 + k + 1, normal);
        }
    }
    return b.Finish(railProfileName);
}

std::shared_ptr<Mesh> TrackSourceMeshes::MakeTie() {
    Builder b;
    // The tie reaches 0.1 beyond each rail's centre line, and its top touches the underside of the
    // rails. Its origin stays at the height of the rail centres because the generator places it at
    // the curve's pose without any offset. railRadius has to stay below 0.16, or the top would
    // drop beneath the bottom.
    const float hx = 0.5f * railGauge + 0.1f, y0 = -0.16f, y1 = -railRadius, hz = 0.08f;
    const Vector3 lo(-hx, y0, -hz), hi(hx, y1, hz);
    const Vector2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // One quad per face, corners listed around the face.
    b.Quad({{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, Vector3::up, t);
    b.Quad({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}, Vector3::down,
           t);
    b.Quad({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}, Vector3::back,
           t);
    b.Quad({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, Vector3::forward,
           t);
    b.Quad({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}, Vector3::left,
           t);
    b.Quad({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, Vector3::right,
           t);
    return b.Finish(tieName);
}

void RegisterTrackMeshes() {
    Resources::RegisterFactory<Mesh>(TrackSourceMeshes::railProfileName, &TrackSourceMeshes::MakeRailProfile);
    Resources::RegisterFactory<Mesh>(TrackSourceMeshes::tieName, &TrackSourceMeshes::MakeTie);
}

}  // namespace TarWhistle::Track
