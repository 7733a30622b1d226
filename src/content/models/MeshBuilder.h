#pragma once
// Builds triangle meshes from primitives: boxes, cylinders, cones, spheres, tori, lathed and extruded
// profiles. Every face is given with its outward direction and the builder fixes the winding to the
// engine's (clockwise seen from the front), so shapes cannot come out inside-out. Colours go into the
// vertices; models draw with one vertex-coloured material.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

class MeshBuilder {
public:
    Color color = Color::white;  // colour of the vertices added next

    // Geometry added next is moved by this matrix (rotation, translation, uniform or non-uniform scale).
    void SetTransform(const Matrix4& m);
    void SetTransform(const Vector3& position, const Quaternion& rotation = Quaternion::identity,
                      const Vector3& scale = Vector3::one) {
        SetTransform(Matrix4::TRS(position, rotation, scale));
    }
    void ResetTransform() { SetTransform(Matrix4::identity); }

    // Flat-shaded box.
    void AddBox(const Vector3& center, const Vector3& size);
    // Box whose top face is shrunk by `taper` (0: straight, 1: a point) and shifted along Z by topShiftZ.
    void AddTaperedBox(const Vector3& center, const Vector3& size, float taperX, float taperZ, float topShiftZ = 0);
    // Upright cylinder (along +Y from base), smooth sides, flat caps.
    void AddCylinder(const Vector3& base, float radius, float height, int segments = 16, bool caps = true);
    // Cylinder from a to b.
    void AddCylinderBetween(const Vector3& a, const Vector3& b, float radius, int segments = 8, bool caps = true);
    // Upright cone (frustum when topRadius > 0).
    void AddCone(const Vector3& base, float radius, float height, int segments = 16, float topRadius = 0.0f);
    void AddSphere(const Vector3& center, float radius, int segments = 16, int rings = 10);
    // Ring around the Y axis in the XZ plane.
    void AddTorus(const Vector3& center, float majorRadius, float minorRadius, int majorSegments = 24,
                  int minorSegments = 8);
    // Revolves a profile of (radius, height) points around the Y axis; smooth around, faceted along.
    void AddLathe(const std::vector<Vector2>& profile, int segments = 20);
    // Extrudes a convex outline in the XY plane along Z from -depth/2 to +depth/2, with end caps.
    void AddExtrusion(const std::vector<Vector2>& outline, float depth);
    // Single faces, with their outward normal.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    void Clear();
    // Makes the mesh (normals, colours, simple UVs, bounds).
    std::shared_ptr<Mesh> Build(const std::string& name) const;
    // Appends the geometry into an existing mesh, replacing its contents.
    void BuildInto(Mesh& mesh) const;

    // Reserve before bulk appends.
    void Reserve(size_t vertices, size_t indices) {
        positions_.reserve(vertices);
        normals_.reserve(vertices);
        colors_.reserve(vertices);
        uvs_.reserve(vertices);
        indices_.reserve(indices);
    }
    // Low-level: adds a vertex in local space (transformed) and returns its index.
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv = Vector2(0, 0));
    // Adds a triangle of existing vertices; swaps winding if it faces against its vertex normals.
    void AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c);

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    Matrix4 xf_ = Matrix4::identity;
    Matrix4 nxf_ = Matrix4::identity;  // inverse transpose, for normals
};
