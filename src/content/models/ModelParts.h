#pragma once
// Shared pieces for the procedural model files: materials, part objects and the mesh cache by name.
#include <functional>
#include <memory>
#include <string>

#include "content/models/MeshBuilder.h"
#include "platform/math/Math.h"

class GameObject;
class Mesh;
class Transform;
struct Material;

namespace ModelParts {

// One material per look, shared by every model part that uses it.
std::shared_ptr<Material> Painted(float smoothness = 0.25f);  // vertex colours
std::shared_ptr<Material> Glass(const Color& tint);           // transparent, glossy
std::shared_ptr<Material> Glow();                             // vertex colours, unlit (lamps)

// The mesh registered under name, building and registering it first if needed.
std::shared_ptr<::Mesh> SharedMesh(const std::string& name, const std::function<void(MeshBuilder&)>& build);

// A child object drawing mesh with material.
GameObject* Part(const std::string& name, Transform* parent, const std::shared_ptr<::Mesh>& mesh,
                 const std::shared_ptr<Material>& material, const Vector3& localPosition = Vector3::zero,
                 const Quaternion& localRotation = Quaternion::identity);

// Small deterministic noise in [-1, 1] for rocks and terrain.
float Hash(int x, int y, int seed = 0);
float ValueNoise(float x, float y, int seed = 0);

// A pine of three cone tiers on a trunk, with `sides` around each tier (a far copy has fewer and an
// uncapped trunk); snow, when given, lies on each tier's upper half.
void AddPineTiers(MeshBuilder& b, const Color& trunk, const Color (&greens)[3], int sides, int trunkSides,
                  bool trunkCaps, const Color* snow = nullptr);

// Shades a colour: f < 1 darker, f > 1 lighter.
inline Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

}  // namespace ModelParts
