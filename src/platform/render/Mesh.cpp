/*
 * Holds a mesh's vertex arrays and triangle indices together with the box around its vertices.
 * Setters, Clear and RecalculateNormals raise version_, which GpuCache compares to decide whether
 * to upload again. Vertices must be set before triangles, because indices are checked against the
 * vertex list of that moment, and normals are computed from both.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Swapping with empty vectors gives the memory back, where clear() would keep the capacity. The
// counts are taken first, and a second call returns early so it can't overwrite them with zeros.
// version_ stays put, so a GPU copy already uploaded isn't replaced by empty arrays.
void Mesh::ReleaseArrays() {
    if (released_) return;
    releasedVertices_ = static_cast<int>(vertices_.size());
    releasedTriangles_ = static_cast<int>(triangles_.size() / 3);
    released_ = true;
    for (auto* v : {&vertices_, &normals_}) std::vector<Vector3>().swap(*v);
    std::vector<Vector2>().swap(uv_);
    std::vector<Color>().swap(colors_);
    std::vector<uint32_t>().swap(triangles_);
}

void Mesh::Clear() {
    released_ = false;
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    released_ = false;
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    released_ = false;
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    released_ = false;
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    released_ = false;
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> tris) {
    released_ = false;
    // Indices past the vertex list would read out of bounds in every consumer: drop the whole list.
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    // With 4 vertices, index 3 passes and index 4 empties the list. An empty list passes as well.
    if (tris.size() % 3 != 0 || std::any_of(tris.begin(), tris.end(), [n](uint32_t i) { return i >= n; })) {
        triangles_.clear();
    } else {
        triangles_ = std::move(tris);
    }
    ++version_;
}

// Each cross product is as long as twice its triangle's area, so larger triangles weigh more in
// the normal of a shared vertex. Scaling to unit length must wait until every face is added.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Vector3& a = vertices_[triangles_[i]];
        const Vector3& b = vertices_[triangles_[i + 1]];
        const Vector3& c = vertices_[triangles_[i + 2]];
        // Clockwise front faces in a left-handed frame.
        Vector3 f = Vector3::Cross(b - a, c - a);
        n[triangles_[i]] += f;
        n[triangles_[i + 1]] += f;
        n[triangles_[i + 2]] += f;
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values of
    // 4 and 10 give centre 7 and extent 3.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}
