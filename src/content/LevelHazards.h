#pragma once
// The hazards a level file places (over-speed checks, tilt sections, weakened couplings, station stops, the
// switch with its wrong track, the AI cart) and the ones among them that can never end the level: each
// is judged by the rules the level scripts apply, for every level that plays the file, and only called
// dead when no way of driving could make it bite.
#include <string>
#include <vector>

#include "content/LevelContent.h"

struct LevelHazards {
    // The train the level scene builds, as the analysis assumes it.
    static constexpr int trainCarts = 4;
    static constexpr float cartMass = 1.0f;                 // kg
    static constexpr float couplingStrength = 5000.0f;      // N, every coupling as the train is built
    static constexpr float liftForce = 200.0f;              // N, least pull of a "lift" piece
    static constexpr float gravity = 9.81f;                 // m/s²

    // One placed hazard.
    struct Hazard {
        std::string kind;   // "speedCheck", "TiltLeft", "TiltRight", "coupling", "station", "switch", "AI cart"
        std::string where;  // "trigger \"speedCheck\" (triggers[3]) at route \"main\" piece 7"
    };
    static std::vector<Hazard> List(const LevelContent& c);

    // The largest force a coupling can carry on a route's pieces first..last (inclusive) of the train
    // driven at full throttle: every cart pushed or braked by its piece's zones and pulled by gravity, the
    // rest of the train accelerating with it; twice the share of the carts behind the coupling.
    static float CouplingLoadBound(const LevelContent& c, const LevelRouteData& route, int first, int last);

    // Each hazard that can never end the level, as "<where> can never end the level: <why>"; `played`
    // lists the (theme, level) pairs that play the content.
    static std::vector<std::string> Dead(const LevelContent& c, const std::vector<std::pair<int, int>>& played);
};
