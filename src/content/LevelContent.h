#pragma once
// A level's content as plain data: the file format of resources/levels/*.json parsed and checked, before
// anything is built (LevelContentBuilder turns it into objects). resources/levels/FORMAT.md describes
// the file.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "track/CurveType.h"
#include "track/EndOfLineBehavior.h"
#include "track/SimpleTransform.h"
#include "track/SpeedAndForce.h"
#include "track/TrackSwitcher.h"

struct LevelPieceData {
    enum class Kind { Normal, Station, Lift };

    std::string name;                        // object name; piece 0 of the main route is "TrackMain"
    TarWhistle::Track::SimpleTransform end;  // end pose relative to the piece's start
    TarWhistle::Track::CurveType curveType = TarWhistle::Track::CurveType::HermiteV2;
    float startStrength = 1.4142135f;  // tangent scale, in chord lengths
    float endStrength = 1.4142135f;
    TarWhistle::Track::SpeedAndForce acceleration;
    TarWhistle::Track::SpeedAndForce brakes;
    TarWhistle::Track::EndOfLineBehavior outOfTrack = TarWhistle::Track::EndOfLineBehavior::FallOffTrack;
    Kind kind = Kind::Normal;
    float waitTime = 6.0f;     // station pieces: s the track station holds a cart
    float tieInterval = 2.0f;  // world units
    bool tunnel = false;       // runs through the ground: drawn with portals and a lit bore, no supports
};

// A route: the main chain, or a branch leaving the end of a main piece.
struct LevelRouteData {
    std::string name;  // "main" for the main chain
    int from = -1;     // branches: index of the main piece whose end the branch starts at
    std::vector<LevelPieceData> pieces;
};

// A spot on the track: a fraction along one piece's curve of a route, plus a local offset.
struct LevelPlaceData {
    std::string route = "main";
    int piece = 0;
    float t = 0.0f;                  // 0..1 of the curve
    Vector3 offset = Vector3::zero;  // in the rail's frame at that point (x right, y up, z forward)
};

struct LevelSwitchData {
    int piece = 0;                          // main piece carrying the switch
    std::vector<std::string> alternatives;  // "main" (the next main piece) or a branch name, in order
    TarWhistle::Track::SwitchSide side = TarWhistle::Track::SwitchSide::SwitchEnd;
};

struct LevelTriggerData {
    std::string name;  // dispatch name: "parkTrigger", "station1", "speedCheck", ...
    LevelPlaceData at;
    Vector3 size = Vector3(6.0f, 5.0f, 1.0f);  // world units, box across the track
    std::string tag;                           // empty: "Untagged"
    bool active = true;
    nlohmann::json params = nlohmann::json::object();  // extra settings read by trigger extensions
};

struct LevelStationData {
    LevelPlaceData at;
    float side = 3.5f;    // world units to the right of the rail where the platform stands
    bool trigger = true;  // add the "station1" stop trigger and a "stop1" marker
};

struct LevelPropData {
    std::string prefab;  // a registered prefab ("TreePine", "Station", "Coaster2", ...)
    std::string name;    // empty: the prefab's name
    std::string tag;
    Vector3 position = Vector3::zero;
    Vector3 euler = Vector3::zero;  // degrees
    Vector3 scale = Vector3::one;
    bool active = true;
    float flatten = 0.0f;  // m round a prop on the plain where the ground is kept level with the plain
};

struct LevelAiCartData {
    LevelPlaceData at;
    std::string prefab = "Coaster2";
    Vector3 size = Vector3(1.2f, 1.2f, 2.6f);  // collider, world units
    bool active = false;                       // shown by the AI triggers
};

struct LevelSceneryData {
    Color skyTop = Color(0.30f, 0.55f, 0.90f, 1.0f);
    Color skyHorizon = Color(0.78f, 0.87f, 0.96f, 1.0f);
    Color skyBottom = Color(0.55f, 0.60f, 0.55f, 1.0f);
    Color ambient = Color(0.45f, 0.48f, 0.55f, 1.0f);
    bool fog = true;
    Color fogColor = Color(0.72f, 0.82f, 0.92f, 1.0f);
    float fogStart = 120.0f;  // world units
    float fogEnd = 600.0f;
    bool terrain = true;         // a ground object named "Terrain"
    float terrainY = -2.0f;      // world height of the ground's top
    float terrainSize = 600.0f;  // world units, square, centred under the track's start
    float terrainRelief = 4.0f;  // metres of hills away from the track; the theme may choose its own
    // The level's light and weather; unset ones keep the theme's.
    std::optional<Vector3> sunEuler;  // degrees: the sun's rotation, it shines along its forward
    std::optional<Color> sunColor;
    std::optional<float> sunIntensity;
    float snowfall = 1.0f;     // how thick the snow falls when it snows: 0 none, 1 the theme's, up to 4
    bool snowAtStart = false;  // it is already snowing when the level opens
};

// Sizes no real level comes near (the largest has 77 pieces, 49 triggers and 241 props in 52 KB). A file
// beyond any of them is refused whole: it would take minutes and gigabytes to build.
struct LevelContentLimits {
    static constexpr std::size_t fileBytes = 1024 * 1024;
    static constexpr std::size_t pieces = 1000;  // on every route together
    static constexpr std::size_t branches = 100;
    static constexpr std::size_t triggers = 1000;
    static constexpr std::size_t stations = 100;
    static constexpr std::size_t props = 2000;  // scenery objects
};

struct LevelContent {
    std::string name;                          // resource name, "level1n"
    TarWhistle::Track::SimpleTransform start;  // world pose of the main route's start
    LevelRouteData main;
    std::vector<LevelRouteData> branches;
    std::optional<LevelSwitchData> trackSwitch;
    std::vector<LevelTriggerData> triggers;
    std::vector<LevelStationData> stations;
    std::vector<LevelPropData> props;
    std::optional<LevelAiCartData> aiCart;
    LevelSceneryData scenery;

    // Checks and converts a parsed file. Every problem is logged as an error naming `source` and where
    // in the file it is; any problem gives none.
    static std::optional<LevelContent> Parse(const nlohmann::json& doc, const std::string& source);
    // Reads "levels/<name>.json" from the resources and parses it; none (logged) when missing, larger
    // than LevelContentLimits::fileBytes, not JSON or bad.
    static std::optional<LevelContent> Load(const std::string& name);

    const LevelRouteData* Route(const std::string& routeName) const;
    // World pose of a place on the track, from the content's own layout (no objects needed).
    std::optional<TarWhistle::Track::SimpleTransform> PoseAt(const LevelPlaceData& at) const;
    // World start pose of every piece of a route, in order.
    std::vector<TarWhistle::Track::SimpleTransform> PieceStarts(const std::string& routeName) const;
};

// Trigger names the level scripts react to; others still build, with a warning.
const std::vector<std::string>& KnownLevelTriggerNames();
// Names some other part of the game reacts to (trigger extensions); these load without a warning too.
void SetExtraLevelTriggerName(const std::string& name, bool known);
