#include "content/LevelHazards.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "level/CartTriggerCheck.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"

namespace {

std::string Place(const LevelPlaceData& at) {
    return "route \"" + at.route + "\" piece " + std::to_string(at.piece);
}

std::string TriggerWhere(const LevelTriggerData& t, size_t index) {
    return "trigger \"" + t.name + "\" (triggers[" + std::to_string(index) + "]) at " + Place(t.at);
}

std::string Number(float v) {
    std::ostringstream s;
    s << std::round(v);
    return s.str();
}

// Whether the train passes `a` before `b`: along one route by piece and fraction, a main piece before
// the branches leaving at or after it.
bool RiddenBefore(const LevelContent& c, const LevelPlaceData& a, const LevelPlaceData& b) {
    if (a.route == b.route) return a.piece < b.piece || (a.piece == b.piece && a.t < b.t);
    if (a.route == "main")
        for (const auto& br : c.branches)
            if (br.name == b.route) return a.piece <= br.from;
    return false;
}

const LevelRouteData* RouteNamed(const LevelContent& c, const std::string& name) {
    if (name == c.main.name || name == "main") return &c.main;
    for (const auto& b : c.branches)
        if (b.name == name) return &b;
    return nullptr;
}

bool WeakensCoupling(const LevelTriggerData& t, int* strength) {
    if (t.name != "cartPhysicChanger") return false;
    auto bt = t.params.find("breakTorque");
    if (bt == t.params.end() || !bt->is_number_integer()) return false;
    *strength = bt->get<int>();
    return *strength < LevelHazards::couplingStrength;
}

// The commanded speed full throttle reaches under a cap, world units per second.
float FullThrottleSpeed(const SpeedControl::Cap& cap) {
    return std::min(cap.maxSpeed, SpeedControl::TargetSpeedFor(SpeedControl::fullThrottle, cap));
}

}  // namespace

std::vector<LevelHazards::Hazard> LevelHazards::List(const LevelContent& c) {
    std::vector<Hazard> out;
    for (size_t i = 0; i < c.triggers.size(); ++i) {
        const LevelTriggerData& t = c.triggers[i];
        int strength = 0;
        if (t.name == "speedCheck" || t.name == "TiltLeft" || t.name == "TiltRight")
            out.push_back({t.name, TriggerWhere(t, i)});
        else if (WeakensCoupling(t, &strength))
            out.push_back({"coupling", TriggerWhere(t, i)});
        else if (t.name == "station1")
            out.push_back({"station", TriggerWhere(t, i)});
        else if (t.name == "trackCrossedTrigger")
            out.push_back({"switch", TriggerWhere(t, i)});
        else if (t.name == "AiBrakeTrigger")
            out.push_back({"AI cart", TriggerWhere(t, i)});
    }
    for (size_t i = 0; i < c.stations.size(); ++i)
        if (c.stations[i].trigger)
            out.push_back({"station", "station " + std::to_string(i + 1) + " at " + Place(c.stations[i].at)});
    return out;
}

float LevelHazards::CouplingLoadBound(const LevelContent& c, const LevelRouteData& route, int first, int last) {
    float zone = 0.0f;
    auto take = [&](const LevelPieceData& p) {
        float push = p.acceleration.maxForce;
        if (p.kind == LevelPieceData::Kind::Lift) push = std::max(push, liftForce);
        zone = std::max({zone, push, p.brakes.maxForce});
    };
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(route.pieces.size()) - 1);
    for (int i = first; i <= last; ++i) take(route.pieces[i]);
    // The train may run on into any branch leaving the stretch.
    if (&route == &c.main)
        for (const auto& b : c.branches)
            if (b.from >= first && b.from <= last)
                for (const auto& p : b.pieces) take(p);
    // The carts behind a coupling each feel at most zone + weight along the rail, and their share of the
    // whole train's acceleration, bounded the same way: twice that, for the three carts behind the first.
    return 2.0f * static_cast<float>(trainCarts - 1) * (zone + cartMass * gravity);
}

std::vector<std::string> LevelHazards::Dead(const LevelContent& c, const std::vector<std::pair<int, int>>& played) {
    std::vector<std::string> out;
    auto add = [&](const std::string& what) {
        if (std::find(out.begin(), out.end(), what) == out.end()) out.push_back(what);
    };
    // The brake lesson leaves the train capped at a crawl for the rest of the ride.
    auto afterBrakeLesson = [&](const LevelPlaceData& at) {
        return std::any_of(c.triggers.begin(), c.triggers.end(), [&](const LevelTriggerData& t) {
            return t.name == "brakeTrigger" && RiddenBefore(c, t.at, at);
        });
    };
    for (size_t i = 0; i < c.triggers.size(); ++i) {
        const LevelTriggerData& t = c.triggers[i];
        const std::string where = TriggerWhere(t, i) + " can never end the level";
        for (auto [theme, level] : played) {
            const std::string as = " (level " + std::to_string(level) + " of theme " + std::to_string(theme) + ")";
            SpeedControl::Cap cap = SpeedControl::CapFor(theme, level);
            if (afterBrakeLesson(t.at)) cap.maxSpeed = SpeedControl::brakeLessonMaxSpeed;
            const float reach = FullThrottleSpeed(cap);
            const float threshold = cap.maxSpeed - CartTriggerCheck::speedCheckMargin;
            if (t.name == "speedCheck") {
                if (!GameManager::RefreshesMainSpeed(theme)) {
                    // The check compares the main track's speed as the scene set it: the controller's
                    // starting value, the same whatever the player does.
                    const float fixed = GameManager::sceneMainSpeed;
                    if (fixed >= threshold)
                        add(TriggerWhere(t, i) + " wrecks every train" + as + ": in this theme it compares the " +
                            "main track's speed as the scene set it (" + Number(fixed) + " m/s), which nothing " +
                            "refreshes, and that reaches its threshold of " + Number(threshold) + " m/s");
                    else
                        add(where + as + ": in this theme it compares the main track's speed as the scene " +
                            "set it (" + Number(fixed) + " m/s), which nothing refreshes, so it never reaches " +
                            "its threshold of " + Number(threshold) + " m/s");
                } else if (threshold <= 0.0f) {
                    add(TriggerWhere(t, i) + " wrecks every train" + as + ": its threshold is " +
                        Number(threshold) + " m/s, so any speed crashes");
                } else if (reach < threshold) {
                    add(where + as + ": full throttle commands at most " + Number(reach) + " m/s (cap " +
                        Number(cap.maxSpeed) + "), the check fires from " + Number(threshold) + " m/s");
                }
            } else if (t.name == "TiltLeft" && reach < CartTriggerCheck::leftTiltSpeed) {
                add(where + as + ": an untilted train fails a left-tilt section only from " +
                    Number(CartTriggerCheck::leftTiltSpeed) + " m/s and full throttle commands at most " +
                    Number(reach) + " m/s");
            }
        }
        int strength = 0;
        if (WeakensCoupling(t, &strength)) {
            const LevelRouteData* route = RouteNamed(c, t.at.route);
            if (!route) continue;  // the parser has said why
            // The weakened coupling holds from here to the next change on this route, or its end; the
            // cars behind still ride the piece before.
            int last = static_cast<int>(route->pieces.size()) - 1;
            for (const LevelTriggerData& other : c.triggers)
                if (&other != &t && other.name == "cartPhysicChanger" && other.at.route == t.at.route &&
                    RiddenBefore(c, t.at, other.at))
                    last = std::min(last, other.at.piece);
            const float bound = CouplingLoadBound(c, *route, t.at.piece - 1, last);
            if (static_cast<float>(strength) > bound)
                add(where + ": its couplings hold " + std::to_string(strength) + " N, and at full throttle the " +
                    "train pulls at most " + Number(bound) + " N on a coupling through pieces " +
                    std::to_string(std::max(t.at.piece - 1, 0)) + " to " + std::to_string(last));
        }
    }
    return out;
}
