#pragma once
// CPU-side triangle mesh: positions, normals, one UV set, 32-bit indices (one sub-mesh). Renderers and
// mesh colliders watch `version()` to know when to re-upload or rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void Encapsulate(const Vector3& p);
    bool Contains(const Vector3& p) const;
};

class Mesh {
public:
    std::string name;

    void Clear();
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    void SetTriangles(std::vector<uint32_t> tris);
    void RecalculateNormals();
    void RecalculateBounds();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return released_ ? releasedVertices_ : static_cast<int>(vertices_.size()); }
    int triangleCount() const { return released_ ? releasedTriangles_ : static_cast<int>(triangles_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    bool empty() const { return vertexCount() == 0 || triangleCount() == 0; }

    // A mesh only a drawing backend reads (merged scenery): once its GPU copy is made, the backend may drop
    // the arrays with ReleaseArrays(). Counts, bounds and version stay, so it is not uploaded again; the
    // headless backend never drops them. Setting an array afterwards makes it an ordinary mesh again.
    bool gpuOnly = false;
    void ReleaseArrays();
    bool arraysReleased() const { return released_; }
    // A coarser copy for drawing from afar (merged static scenery, when the renderer's detail saving is on),
    // and the most its surface departs from this one's, in this mesh's own units.
    std::shared_ptr<Mesh> far;
    float farError = 0.0f;
    // Bumped on every change.
    uint64_t version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
    bool released_ = false;
    int releasedVertices_ = 0, releasedTriangles_ = 0;
};
