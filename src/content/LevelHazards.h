#pragma once
// The hazards a level file places (over-speed checks, tilt sections, weakened couplings, the switch with
// its wrong track, the AI cart: what can end a level; a station stop only costs time) and the ones among them
// that can never end the level: each is judged by the rules the level scripts apply, for every level that
// plays the file, and only called dead when no way of driving could make it bite.
#include <string>
#include <vector>

#include "content/LevelContent.h"

struct LevelHazards {
    // The train the level scene builds, as the analysis assumes it.
    static constexpr int trainCarts = 4;
    static constexpr float cartMass = 1.0f;             // kg
    static constexpr float couplingStrength = 5000.0f;  // N, every coupling as the train is built
    static constexpr float liftForce = 200.0f;          // N, least pull of a "lift" piece
    static constexpr float gravity = 9.81f;             // m/s²
    // m from a cart's centre to its coupling (0.4 up, 1.5 ahead): a coupling's break torque is met about
    // the cart's centre, so its force breaks it from strength / lever on.
    static constexpr float couplingLever = 1.5524175f;
    // What of the pull that holds one cart on a bend reaches a coupling (measured on the shipped rides:
    // about 1.1), and how far the jolts at the piece joins raise the pull of the zones (measured: below 1).
    static constexpr float curvePull = 2.0f;
    static constexpr float jolt = 1.5f;

    // One placed hazard.
    struct Hazard {
        std::string kind;   // "speedCheck", "TiltLeft", "TiltRight", "coupling", "switch", "AI cart"
        std::string where;  // "trigger \"speedCheck\" (triggers[3]) at route \"main\" piece 7"
    };
    static std::vector<Hazard> List(const LevelContent& c);

    // The largest force (N) a coupling can carry on a route's pieces first..last (inclusive) of the train
    // driven at full throttle: every cart pushed or braked by its piece's zones and pulled by gravity, the
    // rest of the train accelerating with it.
    // On curves the couplings also pass on what holds the carts to the rail: the bound adds that pull,
    // at `speed` (world units per second) through the tightest bend of the stretch.
    static float CouplingLoadBound(const LevelContent& c, const LevelRouteData& route, int first, int last,
                                   float speed);
    // The tightest radius of a piece's rail, world units (infinite for a straight piece).
    static float TightestRadius(const LevelPieceData& p);
    // Fastest the train runs under a commanded speed: its brakes hold it to about that on any drop.
    static float TopSpeed(float commanded) { return commanded + 5.0f; }

    // Each hazard that can never end the level, as "<where> can never end the level: <why>"; `played`
    // lists the (theme, level) pairs that play the content.
    static std::vector<std::string> Dead(const LevelContent& c,
                                         const std::vector<std::pair<int, int>>& played);
};
