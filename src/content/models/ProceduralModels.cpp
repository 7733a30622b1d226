/*
 * Registers the procedural models by name, so that the rest of the program can ask Resources for
 * them. A single-mesh model gets two entries under one name: a factory that builds the mesh, and a
 * prefab that loads that mesh and wraps it in an object. People and attractions are registered as
 * prefabs only, since their build functions return whole objects. RegisterProceduralModels stores
 * closures and builds no geometry itself.
 */
#include "content/models/ProceduralModels.h"

#include <memory>

#include "content/models/AttractionModels.h"
#include "content/models/ModelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"

using namespace ModelParts;

// Scenery builders (SceneryModels.cpp).
void BuildStationMesh(MeshBuilder& b);
void BuildPineMesh(MeshBuilder& b);
void BuildRoundTreeMesh(MeshBuilder& b);
void BuildPineFarMesh(MeshBuilder& b);
void BuildRoundTreeFarMesh(MeshBuilder& b);
void BuildSnowPineFarMesh(MeshBuilder& b);
void BuildRockMesh(MeshBuilder& b);
// Theme scenery (ThemeSceneryModels.cpp).
void BuildSnowPineMesh(MeshBuilder& b);
void BuildMountainMesh(MeshBuilder& b);
void BuildLampPostMesh(MeshBuilder& b);
void BuildBuntingMesh(MeshBuilder& b);
void BuildKioskMesh(MeshBuilder& b);
void BuildSnowStationMesh(MeshBuilder& b);
void BuildParkStationMesh(MeshBuilder& b);
void BuildCabinMesh(MeshBuilder& b);
void BuildSkiLiftMesh(MeshBuilder& b);
void BuildFrozenLakeMesh(MeshBuilder& b);

namespace {

// Wraps a plain build function as a mesh factory. Each run of the closure starts with an empty
// builder, so nothing carries over from one mesh to the next.
std::function<std::shared_ptr<Mesh>()> FromBuilder(const std::string& name, void (*build)(MeshBuilder&)) {
    return [name, build] {
        MeshBuilder b;
        build(b);
        return b.Build(name);
    };
}

// A mesh carrying a coarser copy for afar; `error`: how far the copy's surface strays, model units.
std::function<std::shared_ptr<Mesh>()> WithFar(const std::string& name, void (*build)(MeshBuilder&),
                                               void (*buildFar)(MeshBuilder&), float error) {
    // Both detail levels are built in the same run of the factory, so the far copy is attached
    // before the mesh is handed out. Its name is the main name with Far added.
    return [name, build, buildFar, error] {
        auto mesh = FromBuilder(name, build)();
        mesh->far = FromBuilder(name + "Far", buildFar)();
        mesh->farError = error;
        return mesh;
    };
}

// A single-mesh model as a prefab: a root object drawing the named mesh.
void RegisterSingleMeshPrefab(const std::string& name) {
    // The mesh is looked up when the prefab is instantiated, not here. Its factory must be
    // registered under the same name by then.
    Resources::RegisterPrefab(name, [name] {
        // The rfind call with position 0 tests for a prefix: names that begin with Coaster get the
        // glossy look. The others ask for 0.15, which is not below Painted's first limit and so
        // gives satin.
        return Part(name, nullptr, Resources::Load<Mesh>(name), Painted(name.rfind("Coaster", 0) == 0 ? 0.6f : 0.15f));
    });
}

// The lengths of these three tables are repeated as modulo values in the Person prefab, so change
// both together.
const Color kShirts[6] = {Color::FromHex(0xE63946), Color::FromHex(0x457B9D), Color::FromHex(0xF4A261),
                          Color::FromHex(0x2A9D8F), Color::FromHex(0x9B5DE5), Color::FromHex(0xF6F6F6)};
const Color kTrousers[3] = {Color::FromHex(0x264653), Color::FromHex(0x3D3D3D), Color::FromHex(0x6C584C)};
const Color kSkins[4] = {Color::FromHex(0xF1C27D), Color::FromHex(0xE0AC69), Color::FromHex(0xC68642),
                         Color::FromHex(0x8D5524)};

}  // namespace

// The list is built on the first call and then reused. Its fixed names are written out by hand, so
// a model added to RegisterProceduralModels must be added here too.
const std::vector<std::string>& ProceduralPrefabNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Coaster1", "Coaster2", "Coaster3", "Coaster4", "Coaster5", "Person",
                                      "Station",  "TreePine", "TreeRound", "Rock",    "TerrainPatch",
                                      "TreePineSnow", "Mountain", "LampPost", "Bunting", "Kiosk",
                                      "StationSnow", "StationPark", "Cabin", "SkiLift", "FrozenLake"};
        // Attractions come from their own list, the same one the registration loop uses, so a new
        // attraction needs no change here.
        for (auto& a : AttractionNames()) n.push_back(a);
        return n;
    }();
    return names;
}

// Fills in mesh factories first and then the prefabs that draw from them; the coaster cars get
// both in one loop because they differ only by number.
void RegisterProceduralModels() {
    for (int i = 1; i <= 5; ++i) {
        std::string name = "Coaster" + std::to_string(i);
        // The number is captured by value, since the loop is long over when the factory runs.
        Resources::RegisterFactory<Mesh>(name, [i] { return BuildCoasterCarMesh(i); });
        RegisterSingleMeshPrefab(name);
    }
    Resources::RegisterFactory<Mesh>("Station", FromBuilder("Station", BuildStationMesh));
    // Tiers of 6 sides for 10 stray about 0.2 m at the rim; crowns of 7x5 for 12x8 about 0.15 m.
    Resources::RegisterFactory<Mesh>("TreePine", WithFar("TreePine", BuildPineMesh, BuildPineFarMesh, 0.25f));
    Resources::RegisterFactory<Mesh>("TreeRound", WithFar("TreeRound", BuildRoundTreeMesh, BuildRoundTreeFarMesh, 0.25f));
    Resources::RegisterFactory<Mesh>("Rock", FromBuilder("Rock", BuildRockMesh));
    // The terrain patch comes as a finished mesh instead of being drawn into a builder, so it
    // needs no FromBuilder wrapper.
    Resources::RegisterFactory<Mesh>("TerrainPatch", [] { return BuildTerrainPatch(); });
    Resources::RegisterFactory<Mesh>("TreePineSnow",
                                     WithFar("TreePineSnow", BuildSnowPineMesh, BuildSnowPineFarMesh, 0.25f));
    Resources::RegisterFactory<Mesh>("Mountain", FromBuilder("Mountain", BuildMountainMesh));
    Resources::RegisterFactory<Mesh>("LampPost", FromBuilder("LampPost", BuildLampPostMesh));
    Resources::RegisterFactory<Mesh>("Bunting", FromBuilder("Bunting", BuildBuntingMesh));
    Resources::RegisterFactory<Mesh>("Kiosk", FromBuilder("Kiosk", BuildKioskMesh));
    Resources::RegisterFactory<Mesh>("StationSnow", FromBuilder("StationSnow", BuildSnowStationMesh));
    Resources::RegisterFactory<Mesh>("StationPark", FromBuilder("StationPark", BuildParkStationMesh));
    Resources::RegisterFactory<Mesh>("Cabin", FromBuilder("Cabin", BuildCabinMesh));
    Resources::RegisterFactory<Mesh>("SkiLift", FromBuilder("SkiLift", BuildSkiLiftMesh));
    Resources::RegisterFactory<Mesh>("FrozenLake", FromBuilder("FrozenLake", BuildFrozenLakeMesh));
    // Each name here needs a mesh factory above. The coaster cars are left out because their loop
    // has already registered their prefabs.
    for (const char* name : {"Station", "TreePine", "TreeRound", "Rock", "TerrainPatch", "TreePineSnow", "Mountain",
                             "LampPost", "Bunting", "Kiosk", "StationSnow", "StationPark", "Cabin", "SkiLift",
                             "FrozenLake"})
        RegisterSingleMeshPrefab(name);

    // Riders get varied clothes, the same sequence in every run.
    // The count lives with the prefab, which lives with its engine: each run starts the sequence anew.
    Resources::RegisterPrefab("Person", [next = std::make_shared<int>(0)] {
        // The counter sits behind a shared pointer, so copies of this closure continue one
        // sequence, and the closure can advance it without being mutable.
        int k = (*next)++;
        // The indices advance at different rates to mix the clothes. Person 3 gets shirt 3,
        // trousers 3 / 2 = 1 and skin 21 / 3 = 7, which wraps to 3. The first twelve people all
        // differ, then the sequence repeats.
        return BuildPerson(kShirts[k % 6], kTrousers[(k / 2) % 3], kSkins[(k * 7 / 3) % 4]);
    });
    // Each closure keeps its own copy of the name, because the loop variable is only a reference.
    for (const auto& name : AttractionNames())
        Resources::RegisterPrefab(name, [name] { return BuildAttraction(name); });
}
