#include "content/LevelHazards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "level/CartTriggerCheck.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "track/TrackCurve.h"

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
        else if (t.name == "trackCrossedTrigger")
            out.push_back({"switch", TriggerWhere(t, i)});
        else if (t.name == "AiBrakeTrigger" || t.name == "AiBrakeTrigger1")
            out.push_back({"AI cart", TriggerWhere(t, i)});
    }
    return out;
}

float LevelHazards::TightestRadius(const LevelPieceData& p) {
    constexpr int kSteps = 64;
    const TarWhistle::Track::TrackCurve curve(p.curveType, p.end, p.startStrength, p.endStrength);
    std::vector<Vector3> at;
    at.reserve(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) at.push_back(curve.GetPointAt(static_cast<float>(i) / kSteps).position);
    float tightest = std::numeric_limits<float>::infinity();
    for (int i = 1; i < kSteps; ++i) {
        // The circle through three neighbouring points: abc / 4 area.
        const Vector3 a = at[i] - at[i - 1], b = at[i + 1] - at[i], d = at[i + 1] - at[i - 1];
        const float twiceArea = Vector3::Cross(a, d).magnitude();
        if (twiceArea < 1e-6f) continue;
        tightest = std::min(tightest, a.magnitude() * b.magnitude() * d.magnitude() / (2.0f * twiceArea));
    }
    return tightest;
}

float LevelHazards::CouplingLoadBound(const LevelContent& c, const LevelRouteData& route, int first, int last,
                                      float speed) {
    float zone = 0.0f;
    float radius = std::numeric_limits<float>::infinity();
    auto take = [&](const LevelPieceData& p) {
        float push = p.acceleration.maxForce;
        if (p.kind == LevelPieceData::Kind::Lift) push = std::max(push, liftForce);
        zone = std::max({zone, push, p.brakes.maxForce});
        radius = std::min(radius, TightestRadius(p));
    };
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(route.pieces.size()) - 1);
    for (int i = first; i <= last; ++i) take(route.pieces[i]);
    // The train may run on into any branch leaving the stretch.
    if (&route == &c.main)
        for (const auto& b : c.branches)
            if (b.from >= first && b.from <= last)
                for (const auto& p : b.pieces) take(p);
    // A coupling k carts from the front passes on what the zones and gravity do to the carts on one side
    // against the whole train's acceleration: at most 2 k (n - k) / n of the largest pull on one cart, n / 2
    // at worst; more for the jolts where pieces meet. On a bend it also passes on part of what holds the
    // carts to the rail.
    const float train = static_cast<float>(trainCarts);
    return jolt * train * 0.5f * (zone + cartMass * gravity) + curvePull * cartMass * speed * speed / radius;
}

std::vector<std::string> LevelHazards::Dead(const LevelContent& c,
                                            const std::vector<std::pair<int, int>>& played) {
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
            const std::string as =
                " (level " + std::to_string(level) + " of theme " + std::to_string(theme) + ")";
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
                        add(TriggerWhere(t, i) + " wrecks every train" + as +
                            ": in this theme it compares the " + "main track's speed as the scene set it (" +
                            Number(fixed) + " m/s), which nothing " +
                            "refreshes, and that reaches its threshold of " + Number(threshold) + " m/s");
                    else
                        add(where + as + ": in this theme it compares the main track's speed as the scene " +
                            "set it (" + Number(fixed) +
                            " m/s), which nothing refreshes, so it never reaches " + "its threshold of " +
                            Number(threshold) + " m/s");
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
            // cars behind still ride the piece before, and the couplings still ring from a bend before that.
            int last = static_cast<int>(route->pieces.size()) - 1;
            for (const LevelTriggerData& other : c.triggers)
                if (&other != &t && other.name == "cartPhysicChanger" && other.at.route == t.at.route &&
                    RiddenBefore(c, t.at, other.at))
                    last = std::min(last, other.at.piece);
            float fastest = 0.0f;
            for (auto [theme, level] : played)
                fastest = std::max(fastest, FullThrottleSpeed(SpeedControl::CapFor(theme, level)));
            const int first = std::max(t.at.piece - 2, 0);
            const float bound = CouplingLoadBound(c, *route, first, last, TopSpeed(fastest));
            if (static_cast<float>(strength) > bound * couplingLever)
                add(where + ": its couplings hold " + std::to_string(strength) + " N (" +
                    Number(static_cast<float>(strength) / couplingLever) + " N at the coupling against the " +
                    "break torque), and at full throttle the train pulls at most " + Number(bound) +
                    " N on a coupling through pieces " + std::to_string(first) + " to " +
                    std::to_string(last));
        }
    }
    return out;
}
