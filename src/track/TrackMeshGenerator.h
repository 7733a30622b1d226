#pragma once
// Builds a track piece's mesh from two small source meshes: a rail profile (one unit long along +Z,
// centred on z = 0) whose triangles crossing z = 0 are stretched along the curve and whose other
// triangles close the ends, and a tie repeated at regular distances. The output is piece-local.
#include <memory>
#include <vector>

#include "track/MiniMesh.h"

class Mesh;

namespace TarWhistle::Track {

class Track;

class TrackMeshGenerator {
public:
    static constexpr int MaxTiesCount = 800;
    static constexpr int MaxSegments = 300;

    // Splits the rail profile into its stretchable and cap parts, once per distinct rail mesh. A null
    // rail mesh keeps the parts prepared before.
    void SetMeshes(const std::shared_ptr<Mesh>& sourceRailMesh, const std::shared_ptr<Mesh>& tieMesh);
    // Rebuilds `mesh` for the piece from scratch.
    void GenerateMesh(Mesh& mesh, Track& track);
    // Curve fractions at which the rail is sampled: round(resolution x length) segments (halves to
    // even), limited to 1..MaxSegments, evenly spaced in fraction.
    static std::vector<float> GetSteps(Track& track);

    const std::shared_ptr<Mesh>& sourceRailMesh() const { return sourceRailMesh_; }
    const std::shared_ptr<Mesh>& tieMesh() const { return tieMesh_; }
    const MiniMesh* railMesh() const { return railMesh_.get(); }
    const MiniMesh* capMesh() const { return capMesh_.get(); }

private:
    std::shared_ptr<Mesh> sourceRailMesh_;
    std::shared_ptr<Mesh> tieMesh_;
    std::unique_ptr<MiniMesh> railMesh_;
    std::unique_ptr<MiniMesh> capMesh_;
};

}  // namespace TarWhistle::Track
