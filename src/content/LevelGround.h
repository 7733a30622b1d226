#pragma once
// The ground under a level, shaped from the ride: rolling hills that give way to a level bed under the
// track and under the places its cameras look from, cut into the plain where the ride runs low. The same
// height field is drawn, collides and is measured by the content check, so what the player sees is what
// the train lands on and what the check reports.
#include <memory>
#include <string>
#include <vector>

#include "content/LevelContent.h"
#include "platform/math/Math.h"

class Mesh;

// One point along a route's rail.
struct RideSample {
    TarWhistle::Track::SimpleTransform pose;  // world pose of the rail (x right, y up, z along)
    std::string route;
    int piece = 0;
    float length = 0.0f;  // world units of rail this sample stands for
    bool tunnel = false;  // on a piece the content marks as a tunnel
};

struct GroundColours {
    Color grass = Color::FromHex(0x6DA544);
    Color grassDark = Color::FromHex(0x4E8A34);
    Color earth = Color::FromHex(0xB89B6A);  // cut banks below the plain
    Color rock = Color::FromHex(0x8C8478);   // steep slopes
};

class LevelGround {
public:
    static constexpr float trackDepth = 0.35f;       // m from the rail down to the ties' underside
    static constexpr float trackClearance = 0.9f;    // m of air kept under the ties
    static constexpr float bedHalfWidth = 4.0f;      // m either side of the rail the bed stays level
    static constexpr float bankSlope = 0.5f;         // m of rise per m beyond the bed
    static constexpr float maxCut = 3.0f;            // m the plain may be cut down for the ride
    static constexpr float cameraClearance = 0.8f;   // m of air kept under a camera's place
    static constexpr float cameraHalfWidth = 1.5f;   // m round a camera's place kept clear
    static constexpr float sampleSpacing = 1.0f;     // world units between ride samples

    // Samples every route's rail about every `spacing` world units.
    static std::vector<RideSample> SampleRide(const LevelContent& c, float spacing = sampleSpacing);
    // Where the ride's cameras stand for each sample (the tilt camera behind the model, the follow
    // camera over the lead cart, the roll view), and along the opening sweep at the start. Samples on
    // tunnel pieces give their cameras' places with `tunnel` set.
    struct CameraPlace {
        Vector3 position;
        bool tunnel = false;
    };
    static std::vector<CameraPlace> CameraPlaces(const LevelContent& c, const std::vector<RideSample>& ride);

    // The ground of a content with `relief` metres of hills (none when the content has no terrain).
    static LevelGround Shape(const LevelContent& c, float relief);
    static LevelGround Shape(const LevelContent& c) { return Shape(c, c.scenery.terrainRelief); }

    bool present() const { return !xs_.empty(); }
    float plainY() const { return plainY_; }
    // Within the patch, `margin` world units in from its edge.
    bool Inside(float x, float z, float margin = 0.0f) const;
    // Height of the drawn surface at (x, z): the mesh's own triangles. Outside the patch: the plain.
    float HeightAt(float x, float z) const;

    // The surface as a mesh in world coordinates, coloured by height and slope.
    std::shared_ptr<Mesh> BuildMesh(const GroundColours& colours, const std::string& name = "TerrainPatch") const;

    int columns() const { return static_cast<int>(xs_.size()); }
    int rows() const { return static_cast<int>(zs_.size()); }

private:
    std::vector<float> xs_, zs_;  // grid lines, world units, increasing
    std::vector<float> h_;        // heights, row by row (z), xs_.size() per row
    std::vector<float> base_;     // the uncut hills, for colouring the cuts
    float plainY_ = 0.0f;
    float H(int i, int j) const { return h_[static_cast<size_t>(j) * xs_.size() + i]; }
};

// Columns from the rail down to the ground, about every `spacing` world units of track that runs above
// it; none inside tunnels, where the rail is upside down or on its side, or where another stretch of
// rail runs below (a loop's inner side, a crossing). Built in one mesh of plain white faces, for the
// theme to colour.
std::shared_ptr<Mesh> BuildTrackSupports(const std::vector<RideSample>& ride, const LevelGround& ground,
                                         float spacing = 7.0f);
// Where BuildTrackSupports stands columns: the rail points they carry.
std::vector<Vector3> TrackSupportPoints(const std::vector<RideSample>& ride, const LevelGround& ground,
                                        float spacing = 7.0f);

// A tunnel's bore, shell and portals for each run of tunnel pieces: the bore and the outer shell in one
// mesh, the lamps along the bore's crown in another (drawn unlit).
struct TunnelMeshes {
    std::shared_ptr<Mesh> structure;  // none when the content has no tunnel
    std::shared_ptr<Mesh> lamps;
};
TunnelMeshes BuildTunnels(const std::vector<RideSample>& ride, const GroundColours& colours);

// Whether a point is inside the bore of some tunnel sample (within the tunnel's outline round the rail).
bool InsideTunnelBore(const std::vector<RideSample>& ride, const Vector3& p);
