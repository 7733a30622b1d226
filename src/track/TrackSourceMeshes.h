#pragma once
// The source meshes track pieces are built from, made in code and registered as resources:
//   "TrackRailProfile": two round rails (gauge 1, radius 0.06, centre line at y = 0) one unit long along
//                       +Z from z = -0.5 to +0.5, with flat end faces;
//   "TrackTie":         a flat box across both rails, just below them.
#include <memory>
#include <string>

class Mesh;

namespace TarWhistle::Track {

struct TrackSourceMeshes {
    static inline const std::string railProfileName = "TrackRailProfile";
    static inline const std::string tieName = "TrackTie";

    static constexpr float railGauge = 1.0f;    // distance between the rails' centres, world units
    static constexpr float railRadius = 0.06f;  // world units
    static constexpr int railSides = 8;

    static std::shared_ptr<Mesh> MakeRailProfile();
    static std::shared_ptr<Mesh> MakeTie();
};

// Registers both meshes under their names (made on first load).
void RegisterTrackMeshes();

}  // namespace TarWhistle::Track
