/*
 * Collects geometry in per-vertex arrays that grow in step, plus a list of triangle indices, and
 * copies both into a mesh at the end. The shapes all come down to two calls: AddVertex, which
 * applies the current transform and colour, and AddIndexedTriangle, which joins vertices already
 * stored. Winding is decided there from the stored normals, so shape code can list corners in
 * either order as long as its normals point outwards. Transform and colour are state that affects
 * later vertices, so set them before adding a shape. Building leaves the collected geometry in
 * place, ready to be extended or built again.
 */
#include "content/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>

// The matrix must be invertible. Normals need the inverse transpose to stay perpendicular under
// uneven scale: with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right
// angles to the stretched edge (2, -1, 0).
void MeshBuilder::SetTransform(const Matrix4& m) {
    xf_ = m;
    nxf_ = m.inverse().transpose();
}

// Drops the geometry only: the current colour and transform stay in force for whatever is added
// next.
void MeshBuilder::Clear() {
    positions_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();
}

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    positions_.push_back(xf_.MultiplyPoint3x4(p));
    // Scale in the matrix changes the length of a normal, so it is brought back to unit length
    // after the transform.
    normals_.push_back(nxf_.MultiplyVector(n).normalized());
    colors_.push_back(color);
    uvs_.push_back(uv);
    return static_cast<uint32_t>(positions_.size() - 1);
}

// The indices must come from earlier AddVertex calls; they are not range-checked. A rejected
// triangle leaves its vertices in the arrays, so vertexCount still includes them.
void MeshBuilder::AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 &pa = positions_[a], &pb = positions_[b], &pc = positions_[c];
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // The cross product is twice the area as a vector, so this drops areas below about 5e-8. The
    // shapes rely on it where a quad collapses to a triangle, as at the first ring of a sphere.
    if (face.sqrMagnitude() < 1e-14f) return;  // degenerate: draws nothing, confuses normals
    // Only the direction of the sum matters, so it isn't averaged. For a = (0,0,0), b = (1,0,0), c
    // = (0,0,1) the cross product is (0,-1,0); with normals pointing up the dot product is
    // negative and b and c swap. Positions and normals are both already transformed, so a
    // mirroring transform also keeps its faces outwards.
    Vector3 want = normals_[a] + normals_[b] + normals_[c];
    // Clockwise seen from the front means Cross(b - a, c - a) points outwards.
    if (Vector3::Dot(face, want) < 0.0f) std::swap(b, c);
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Makes three new vertices on each call, so neighbouring faces share no normals and their edge
// stays sharp.
void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    uint32_t ia = AddVertex(a, outward, Vector2(0, 0)), ib = AddVertex(b, outward, Vector2(1, 0)),
             ic = AddVertex(c, outward, Vector2(0, 1));
    AddIndexedTriangle(ia, ib, ic);
}

// The corners must follow one another around the edge, in either direction, because the quad is
// split along the diagonal from a to c. If two neighbouring corners coincide, one half is dropped
// and the other still draws.
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector3& outward) {
    uint32_t ia = AddVertex(a, outward, Vector2(0, 0)), ib = AddVertex(b, outward, Vector2(1, 0)),
             ic = AddVertex(c, outward, Vector2(1, 1)), id = AddVertex(d, outward, Vector2(0, 1));
    AddIndexedTriangle(ia, ib, ic);
    AddIndexedTriangle(ia, ic, id);
}

void MeshBuilder::AddBox(const Vector3& c, const Vector3& s) { AddTaperedBox(c, s, 0, 0, 0); }

void MeshBuilder::AddTaperedBox(const Vector3& c, const Vector3& s, float taperX, float taperZ, float topShiftZ) {
    const float hx = s.x * 0.5f, hy = s.y * 0.5f, hz = s.z * 0.5f;
    // A size of 2 with taper 0.25 gives a half width of 1 below and 0.75 above. A negative taper
    // widens the top: -0.12 makes it 12 percent wider than the bottom.
    const float tx = hx * (1 - taperX), tz = hz * (1 - taperZ);
    // Bottom corners b0..b3 and top corners t0..t3, counter-clockwise seen from above.
    Vector3 b[4] = {c + Vector3(-hx, -hy, -hz), c + Vector3(hx, -hy, -hz), c + Vector3(hx, -hy, hz),
                    c + Vector3(-hx, -hy, hz)};
    Vector3 t[4] = {c + Vector3(-tx, hy, -tz + topShiftZ), c + Vector3(tx, hy, -tz + topShiftZ),
                    c + Vector3(tx, hy, tz + topShiftZ), c + Vector3(-tx, hy, tz + topShiftZ)};
    AddQuad(t[0], t[1], t[2], t[3], Vector3::up);
    AddQuad(b[0], b[1], b[2], b[3], Vector3::down);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        // Built from the slanted edge and the bottom edge, so the normal tilts with the taper. The
        // top edge would not do, since it has no length when the top shrinks to a point.
        Vector3 n = Vector3::Cross(t[i] - b[i], b[j] - b[i]);
        Vector3 mid = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
        // The cross product may point either way; comparing it with the direction from the box
        // centre to the middle of the side turns it outwards.
        if (Vector3::Dot(n, mid - c) < 0) n = -n;
        AddQuad(b[i], b[j], t[j], t[i], n.normalized());
    }
}

void MeshBuilder::AddCone(const Vector3& base, float radius, float height, int segments, float topRadius) {
    segments = std::max(3, segments);
    // Upward part of the side normal for a horizontal part of 1. Radius 1 to 0 over height 2 gives
    // 0.5, and (1, 0.5) is perpendicular to the side's direction (-1, 2). The lower bound on
    // height avoids a division by zero.
    const float slope = (radius - topRadius) / std::max(height, 1e-4f);
    std::vector<uint32_t> ring0, ring1;
    // Runs one step past the last side, so the seam has two vertices in the same place, one with u
    // = 0 and one with u = 1. Sharing one would squeeze the whole texture backwards into the last
    // side.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * i / segments;
        Vector3 dir(std::cos(a), 0, std::sin(a));
        Vector3 n = (dir + Vector3(0, slope, 0)).normalized();
        float u = static_cast<float>(i) / segments;
        ring0.push_back(AddVertex(base + dir * radius, n, Vector2(u, 0)));
        ring1.push_back(AddVertex(base + dir * topRadius + Vector3(0, height, 0), n, Vector2(u, 1)));
    }
    for (int i = 0; i < segments; ++i) {
        // With a top radius of 0 the upper ring is a single point, so one triangle per side is
        // enough. The tip still has one vertex per side, each with its own slanted normal.
        if (topRadius > 0) {
            AddIndexedTriangle(ring0[i], ring0[i + 1], ring1[i + 1]);
            AddIndexedTriangle(ring0[i], ring1[i + 1], ring1[i]);
        } else {
            AddIndexedTriangle(ring0[i], ring0[i + 1], ring1[i]);
        }
    }
    // Bottom cap and, for a frustum, the top cap.
    uint32_t cb = AddVertex(base, Vector3::down);
    // The caps get their own rim vertices, because the side vertices carry slanted normals and
    // would shade the flat cap as if it were rounded.
    std::vector<uint32_t> cap;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * Mathf::PI * i / segments;
        cap.push_back(AddVertex(base + Vector3(std::cos(a), 0, std::sin(a)) * radius, Vector3::down));
    }
    // The caps have no texture seam, so the rim holds exactly one vertex per segment and the
    // modulo joins the last one to the first.
    for (int i = 0; i < segments; ++i) AddIndexedTriangle(cb, cap[i], cap[(i + 1) % segments]);
    if (topRadius > 0) {
        Vector3 top = base + Vector3(0, height, 0);
        uint32_t ct = AddVertex(top, Vector3::up);
        cap.clear();
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            cap.push_back(AddVertex(top + Vector3(std::cos(a), 0, std::sin(a)) * topRadius, Vector3::up));
        }
        for (int i = 0; i < segments; ++i) AddIndexedTriangle(ct, cap[i], cap[(i + 1) % segments]);
    }
}

void MeshBuilder::AddCylinder(const Vector3& base, float radius, float height, int segments, bool caps) {
    segments = std::max(3, segments);
    std::vector<uint32_t> ring0, ring1;
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * i / segments;
        Vector3 dir(std::cos(a), 0, std::sin(a));
        float u = static_cast<float>(i) / segments;
        // The wall is vertical, so the outward direction itself serves as the normal at both ends.
        ring0.push_back(AddVertex(base + dir * radius, dir, Vector2(u, 0)));
        ring1.push_back(AddVertex(base + dir * radius + Vector3(0, height, 0), dir, Vector2(u, 1)));
    }
    for (int i = 0; i < segments; ++i) {
        AddIndexedTriangle(ring0[i], ring0[i + 1], ring1[i + 1]);
        AddIndexedTriangle(ring0[i], ring1[i + 1], ring1[i]);
    }
    if (!caps) return;
    for (int side = 0; side < 2; ++side) {
        Vector3 c = base + Vector3(0, side ? height : 0, 0), n = side ? Vector3::up : Vector3::down;
        uint32_t ci = AddVertex(c, n);
        std::vector<uint32_t> cap;
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            cap.push_back(AddVertex(c + Vector3(std::cos(a), 0, std::sin(a)) * radius, n));
        }
        for (int i = 0; i < segments; ++i) AddIndexedTriangle(ci, cap[i], cap[(i + 1) % segments]);
    }
}

// Builds an upright cylinder in a temporary frame whose origin is a and whose Y axis points at b.
// Both points are in the caller's current space, and the caller's scale also affects the radius.
void MeshBuilder::AddCylinderBetween(const Vector3& a, const Vector3& b, float radius, int segments, bool caps) {
    Vector3 d = b - a;
    float len = d.magnitude();
    // Points this close give no usable direction to divide out, so nothing is added.
    if (len < 1e-5f) return;
    Matrix4 saved = xf_;
    Quaternion rot = Quaternion::FromToRotation(Vector3::up, d / len);
    // The saved matrix stands on the left, so the cylinder is first placed between a and b and
    // then moved by the caller's transform.
    SetTransform(saved * Matrix4::TRS(a, rot, Vector3::one));
    AddCylinder(Vector3::zero, radius, len, segments, caps);
    // Goes through SetTransform rather than assigning the matrix, so that the normal matrix is
    // restored too.
    SetTransform(saved);
}

void MeshBuilder::AddSphere(const Vector3& center, float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Shapes may already be in the builder, so the grid indices below start from this offset.
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings, phi = v * Mathf::PI;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments, theta = u * 2.0f * Mathf::PI;
            // The minus sign on the cosine starts the rows at the bottom pole, so v rises from 0
            // at the bottom to 1 at the top.
            Vector3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(center + n * radius, n, Vector2(u, v));
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Corners of one grid cell. With 16 segments a row holds 17 vertices, so for first =
            // 0, r = 1, s = 2 they are 19, 20, 36 and 37.
            uint32_t i0 = first + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            AddIndexedTriangle(i0, i1, i3);
            AddIndexedTriangle(i0, i3, i2);
        }
}

void MeshBuilder::AddTorus(const Vector3& center, float R, float r, int majorSegments, int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    for (int i = 0; i <= majorSegments; ++i) {
        float a = 2.0f * Mathf::PI * i / majorSegments;
        Vector3 dir(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= minorSegments; ++j) {
            float b = 2.0f * Mathf::PI * j / minorSegments;
            // Goes around the tube: b = 0 points away from the ring's axis, a quarter turn points
            // up and a half turn points back at the axis.
            Vector3 n = dir * std::cos(b) + Vector3(0, std::sin(b), 0);
            AddVertex(center + dir * R + n * r, n,
                      Vector2(static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments));
        }
    }
    const uint32_t row = static_cast<uint32_t>(minorSegments + 1);
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) {
            uint32_t i0 = first + i * row + j, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            AddIndexedTriangle(i0, i1, i3);
            AddIndexedTriangle(i0, i3, i2);
        }
}

void MeshBuilder::AddLathe(const std::vector<Vector2>& profile, int segments) {
    if (profile.size() < 2) return;
    segments = std::max(3, segments);
    // Each profile segment makes its own two rings, even where it meets the previous one, which
    // keeps the crease between them sharp.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vector2 p0 = profile[k], p1 = profile[k + 1];
        // Outward normal of this profile segment in the (radius, height) plane.
        Vector2 t(p1.x - p0.x, p1.y - p0.y);
        // The segment direction turned a quarter to the right. From (1,0) up to (1,2) it gives
        // (2,0), away from the axis; a flat run outwards from (0,0) to (1,0) gives (0,-1), facing
        // down.
        Vector2 n2(t.y, -t.x);
        float len = std::sqrt(n2.x * n2.x + n2.y * n2.y);
        // Repeated profile points have no direction and would divide by zero below.
        if (len < 1e-6f) continue;
        n2 = Vector2(n2.x / len, n2.y / len);
        // Faces point away from the axis unless the profile runs downwards (then they face inwards, as
        // the inside of a bowl should).
        std::vector<uint32_t> r0, r1;
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            Vector3 dir(std::cos(a), 0, std::sin(a));
            Vector3 n = (dir * n2.x + Vector3(0, n2.y, 0)).normalized();
            r0.push_back(AddVertex(dir * p0.x + Vector3(0, p0.y, 0), n));
            r1.push_back(AddVertex(dir * p1.x + Vector3(0, p1.y, 0), n));
        }
        for (int i = 0; i < segments; ++i) {
            AddIndexedTriangle(r0[i], r0[i + 1], r1[i + 1]);
            AddIndexedTriangle(r0[i], r1[i + 1], r1[i]);
        }
    }
}

void MeshBuilder::AddExtrusion(const std::vector<Vector2>& outline, float depth) {
    const size_t n = outline.size();
    if (n < 3) return;
    const float hz = depth * 0.5f;
    Vector2 mid(0, 0);
    for (auto& p : outline) mid = Vector2(mid.x + p.x / n, mid.y + p.y / n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        Vector3 e(b.x - a.x, b.y - a.y, 0);
        Vector3 nrm(e.y, -e.x, 0);
        Vector2 m((a.x + b.x) * 0.5f - mid.x, (a.y + b.y) * 0.5f - mid.y);
        // Flips the normal if it points towards the centre, so the outline may run either way
        // round. For the edge (0,0) to (1,0) with centre (0.5,0.5), (0,-1) is kept; the reversed
        // edge gives (0,1) and is flipped.
        if (nrm.x * m.x + nrm.y * m.y < 0) nrm = -nrm;
        AddQuad(Vector3(a.x, a.y, -hz), Vector3(b.x, b.y, -hz), Vector3(b.x, b.y, hz), Vector3(a.x, a.y, hz),
                nrm.normalized());
    }
    // Each end is a fan around the averaged centre, which covers the outline correctly because it
    // is convex.
    for (int side = 0; side < 2; ++side) {
        float z = side ? hz : -hz;
        Vector3 nz = side ? Vector3::forward : Vector3::back;
        uint32_t c = AddVertex(Vector3(mid.x, mid.y, z), nz);
        std::vector<uint32_t> ring;
        for (auto& p : outline) ring.push_back(AddVertex(Vector3(p.x, p.y, z), nz));
        for (size_t i = 0; i < n; ++i) AddIndexedTriangle(c, ring[i], ring[(i + 1) % n]);
    }
}

// Whatever the mesh held before is replaced. The triangles go last, since their indices refer to
// the vertices set before them.
void MeshBuilder::BuildInto(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(positions_);
    mesh.SetNormals(normals_);
    mesh.SetColors(colors_);
    mesh.SetUVs(uvs_);
    mesh.SetTriangles(indices_);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    BuildInto(*mesh);
    return mesh;
}
