#pragma once
// Every model the game draws, made in code: meshes registered by name (Resources::Load<Mesh>) and
// composite objects registered as prefabs (Resources::Instantiate). Models face +Z, stand on y = 0 and
// are in metres. Spinning parts are a child named "Rotor" that turns about its own local Y axis.
//
// Prefabs: "Coaster1".."Coaster5" (a coaster car each), "Person" (children Head, Body, ArmL, ArmR, LegL,
// LegR, each pivoting at its joint), "Station", "TreePine", "TreeRound", "Rock", "TerrainPatch", the theme
// scenery "TreePineSnow", "Mountain" (a snow-capped peak), "Cabin", "SkiLift" (72 m along Z), "FrozenLake"
// (28 m across), "LampPost", "Bunting", "Kiosk", the theme stations
// "StationSnow" and "StationPark", and the
// attractions "Jintwheel", "Ferriswheel", "Train", "Roll", "RolateSwing", "PetsRing", "Foun", "WaterHouse".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

class GameObject;
class Mesh;
class Transform;

// Registers the meshes (built on first load) and the prefabs. Safe to call again.
void RegisterProceduralModels();

// Names of every prefab RegisterProceduralModels adds.
const std::vector<std::string>& ProceduralPrefabNames();

struct TerrainSettings {
    float size = 200.0f;  // metres along X and Z, centred on the origin
    int resolution = 96;  // quads per side
    // Height in metres at (x, z); none: gentle rolling hills, flattened near the centre.
    std::function<float(float x, float z)> height;
    Color grass = Color::FromHex(0x6DA544);
    Color grassDark = Color::FromHex(0x4E8A34);
    Color sand = Color::FromHex(0xD8C58C);
    Color rock = Color::FromHex(0x8C8478);
    float sandBelow = 0.15f;  // metres: lower ground reads as sand
};

// A height-field ground mesh with colours by height and slope.
std::shared_ptr<Mesh> BuildTerrainPatch(const TerrainSettings& settings = {});
// The default hills, as used by the "TerrainPatch" mesh.
float DefaultTerrainHeight(float x, float z);

// Builders used by the prefabs, exposed for scenes that want one-off variants.
std::shared_ptr<Mesh> BuildCoasterCarMesh(int design);  // design 1..5
GameObject* BuildPerson(const Color& shirt, const Color& trousers, const Color& skin, Transform* parent = nullptr);
