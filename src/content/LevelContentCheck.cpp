/*
 * Checks level files without playing them and writes one report line for each. Every file is read
 * and parsed, with the parser's logged errors becoming the report's problems; content that parses
 * goes through checks on the data alone. The rails are sampled once and shared by the checks that
 * measure distances. The checks add to a common list of problems instead of stopping at the first,
 * so one run shows as much as possible. Only content with no problem so far is really built, to
 * follow the links between its pieces, and then destroyed. An autoplay log can add notes on how
 * runs of the level went.
 */
#include "content/LevelContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "content/LevelContentBuilder.h"
#include "content/LevelGround.h"
#include "content/LevelHazards.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/MarlowindTimer.h"
#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "track/Track.h"
#include "track/TrackCurve.h"

namespace tt = TarWhistle::Track;

namespace {

constexpr int kRailSamples = 16;  // points per piece when measuring and searching the rail

// The route and piece travel with each point so that DistanceToRail can tell where one piece's
// samples stop and the next one's begin.
struct RailPoint {
    std::string route;
    int piece;
    Vector3 position;
};

// Whole metres (dropping the fraction) for a report; a distance beyond any int (a far-off offset, an
// endless rail) is written as the number it is, never cast.
std::string Metres(float m) {
    // NaN and infinity fail the first test and huge values the second, so the cast only sees
    // numbers that fit: 12.9 gives "12", infinity goes to the stream.
    if (std::isfinite(m) && std::abs(m) < 1e9f) return std::to_string(static_cast<long long>(m));
    std::ostringstream s;
    s << m;
    return s.str();
}

std::string Where(const LevelPlaceData& at) {
    return "route \"" + at.route + "\" piece " + std::to_string(at.piece);
}

// Looks at names only, so a trigger that starts inactive counts as present.
bool Has(const LevelContent& c, const std::string& triggerName) {
    return std::any_of(c.triggers.begin(), c.triggers.end(),
                       [&](const LevelTriggerData& t) { return t.name == triggerName; });
}

// The pointers lead into c and hold only while it lives unchanged. The main route comes first, and
// callers recognise it by comparing with &c.main.
std::vector<const LevelRouteData*> Routes(const LevelContent& c) {
    std::vector<const LevelRouteData*> out{&c.main};
    for (const auto& b : c.branches) out.push_back(&b);
    return out;
}

// Samples every route's rail; adds each main piece's length to `length`.
std::vector<RailPoint> SampleRails(const LevelContent& c, float& length) {
    std::vector<RailPoint> out;
    length = 0.0f;
    for (const LevelRouteData* r : Routes(c)) {
        const auto starts = c.PieceStarts(r->name);
        for (size_t i = 0; i < r->pieces.size() && i < starts.size(); ++i) {
            const LevelPieceData& p = r->pieces[i];
            // Takes the same four values the builder gives the Track component, so what is
            // measured here is the shape that gets built.
            tt::TrackCurve curve(p.curveType, p.end, p.startStrength, p.endStrength);
            // Branches are sampled for the distance checks but do not count towards the reported
            // length.
            if (r == &c.main) length += curve.Length();
            // Both ends are included, giving 17 points per piece at 0, 1/16 and so on up to 1. A
            // joint therefore appears as the last point of one piece and the first of the next,
            // and no segment is needed between them.
            for (int s = 0; s <= kRailSamples; ++s)
                out.push_back(
                    {r->name, static_cast<int>(i),
                     (starts[i] * curve.GetPointAt(static_cast<float>(s) / kRailSamples)).position});
        }
    }
    return out;
}

// Distance to the rail's polyline: consecutive samples of one piece form its segments.
float DistanceToRail(const std::vector<RailPoint>& rail, const Vector3& p) {
    // With no samples the result stays infinite, which reads as far from the track.
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < rail.size(); ++i) {
        best = std::min(best, Vector3::Distance(rail[i].position, p));
        // The piece number alone is not enough: when the main route has a single piece, its last
        // sample is followed by piece 0 of the first branch, and a segment between them would
        // bridge rails that need not touch.
        if (i + 1 < rail.size() && rail[i + 1].piece == rail[i].piece && rail[i + 1].route == rail[i].route)
            best = std::min(best,
                            tt::TrackCurve::DistanceFromSegment(p, rail[i].position, rail[i + 1].position));
    }
    return best;
}

// The level numbers that play a content, per theme, as the level controller picks it.
std::vector<std::pair<int, int>> PlayedAs(const std::string& name) {
    // Tries all 30 pairs of theme and level. Several levels may play one content, so the list can
    // hold many entries, or none when no level uses it.
    std::vector<std::pair<int, int>> out;
    for (int theme = 1; theme <= 3; ++theme)
        for (int level = 1; level <= 10; ++level)
            if (GameManager::ContentName(theme, GameManager::ContentLevel(theme, level)) == name)
                out.emplace_back(theme, level);
    return out;
}

// The sharpest bend between neighbouring stretches of a piece's rail, in degrees.
float SharpestBend(const LevelPieceData& p) {
    constexpr int kSteps = 48;
    tt::TrackCurve curve(p.curveType, p.end, p.startStrength, p.endStrength);
    float worst = 0.0f;
    Vector3 prev = curve.GetPointAt(0.0f).position, prevDir = Vector3::zero;
    for (int s = 1; s <= kSteps; ++s) {
        const Vector3 cur = curve.GetPointAt(static_cast<float>(s) / kSteps).position;
        const Vector3 d = cur - prev;
        // prev stays where it was, so tiny steps add up until they are long enough to give a
        // direction. This also keeps the division below away from zero.
        if (d.magnitude() < 1e-4f) continue;  // a stall in the parameter, not a bend
        const Vector3 dir = d / d.magnitude();
        // A zero prevDir means that no direction is known yet, so the first stretch is compared
        // with nothing.
        if (prevDir != Vector3::zero) worst = std::max(worst, Vector3::Angle(prevDir, dir));
        prevDir = dir;
        prev = cur;
    }
    return worst;
}

void CheckPieces(const LevelContent& c, std::vector<std::string>& problems) {
    // A half turn spread evenly over the 47 joints between 48 stretches bends about 3.8 degrees at
    // each, far below this limit; a curve that doubles back turns by up to 180 at one joint.
    constexpr float kKinkDegrees = 30.0f;  // a smooth hairpin bends a few degrees per stretch
    for (const LevelRouteData* r : Routes(c))
        for (size_t i = 0; i < r->pieces.size(); ++i)
            if (SharpestBend(r->pieces[i]) > kKinkDegrees)
                problems.push_back("route \"" + r->name + "\" piece " + std::to_string(i) +
                                   " folds back on itself: the rail would kink");
    // Needs at least one main piece; Check returns before calling this when there is none.
    const LevelPieceData& last = c.main.pieces.back();
    const bool branchGoesOn = std::any_of(c.branches.begin(), c.branches.end(), [&](const LevelRouteData& b) {
        return b.from == static_cast<int>(c.main.pieces.size()) - 1;
    });
    // A branch leaving the last main piece carries the train on, so that piece's own end behaviour
    // does not matter then.
    if (!branchGoesOn && last.outOfTrack == tt::EndOfLineBehavior::FallOffTrack)
        problems.push_back("the main route's last piece lets the train fall off its end (use EndStop)");

    // Ends of pieces that are not neighbours must not meet: two rails would share a joint.
    struct End {
        std::string route;
        int piece;
        Vector3 position;
    };
    // Only ends are gathered. A piece starts where the one before it ends, so adding the starts
    // would make every ordinary joint coincide with itself.
    std::vector<End> ends;
    for (const LevelRouteData* r : Routes(c)) {
        const auto starts = c.PieceStarts(r->name);
        for (size_t i = 0; i < r->pieces.size() && i < starts.size(); ++i)
            ends.push_back({r->name, static_cast<int>(i), (starts[i] * r->pieces[i].end).position});
    }
    // Compares each pair once by starting b after a: five ends make ten comparisons. The work
    // grows with the square of the number of pieces.
    for (size_t a = 0; a < ends.size(); ++a)
        for (size_t b = a + 1; b < ends.size(); ++b)
            if (Vector3::Distance(ends[a].position, ends[b].position) < LevelContentCheck::coincidentEnds)
                problems.push_back("the ends of route \"" + ends[a].route + "\" piece " +
                                   std::to_string(ends[a].piece) + " and route \"" + ends[b].route +
                                   "\" piece " + std::to_string(ends[b].piece) + " coincide");
}

void CheckPlaces(const LevelContent& c, const std::vector<RailPoint>& rail,
                 std::vector<std::string>& problems) {
    auto nearRail = [&](const LevelPlaceData& at, const std::string& what) {
        auto pose = c.PoseAt(at);
        if (!pose) return;  // the parser has said why
        // The pose includes the place's offset, and that offset is what can carry it away from the
        // rail. The distance is to the nearest rail of any route, not just the one the place
        // names.
        const float d = DistanceToRail(rail, pose->position);
        if (d > LevelContentCheck::nearTrack)
            problems.push_back(what + " at " + Where(at) + " stands " + Metres(d) +
                               " m off the track");
    };
    const auto& known = KnownLevelTriggerNames();
    for (size_t i = 0; i < c.triggers.size(); ++i) {
        const LevelTriggerData& t = c.triggers[i];
        const std::string what = "trigger \"" + t.name + "\" (triggers[" + std::to_string(i) + "])";
        // A name passes if it is in the known list or has an extension. Extensions from other
        // parts must therefore be registered before the check runs, or their triggers may be
        // reported.
        if (std::find(known.begin(), known.end(), t.name) == known.end() &&
            !LevelContentBuilder::HasTriggerExtension(t.name))
            problems.push_back(what + ": no level script reacts to this name");
        // The key is tested first because operator[] on a const object needs it to exist. A text
        // or a fraction such as 5.0 is refused. The build itself skips a value it cannot use
        // without a word, so this is where it shows up.
        if (t.name == "cartPhysicChanger" &&
            !(t.params.contains("breakTorque") && t.params["breakTorque"].is_number_integer()))
            problems.push_back(what + ": needs params.breakTorque, a whole number");
        nearRail(t.at, what);
    }
    for (size_t i = 0; i < c.stations.size(); ++i) {
        const std::string what = "station " + std::to_string(i + 1);
        nearRail(c.stations[i].at, what);
        const float side = c.stations[i].side;
        // A negative side, which would put the platform to the left of the rail, is also below 1.5
        // and is reported.
        if (side < 1.5f || side > 10.0f)
            problems.push_back(what + ": its platform stands " + Metres(side) +
                               " m beside the rail, not next to it (1.5 to 10)");
    }
    if (c.aiCart) nearRail(c.aiCart->at, "the AI cart");
}

// Scenery standing where the train runs: a trunk through the rails, a rock on the track. Stations and
// coaster models are placed by the track on purpose and are left out.
void CheckPropsClearOfRail(const LevelContent& c, const std::vector<RailPoint>& rail,
                           std::vector<std::string>& problems) {
    for (size_t i = 0; i < c.props.size(); ++i) {
        const LevelPropData& p = c.props[i];
        // rfind from position 0 tests for a prefix, so every prefab whose name begins with these
        // words is left out.
        if (p.prefab.rfind("Station", 0) == 0 || p.prefab.rfind("Coaster", 0) == 0) continue;
        // A wider prop needs more room, but a shrunken one is still given the unscaled clearance:
        // scale 3 triples it, scale 0.5 leaves it as it is.
        const float clearance = LevelContentCheck::propClearance * std::max(1.0f, std::max(p.scale.x, p.scale.z));
        for (const RailPoint& r : rail) {
            const Vector3 d = r.position - p.position;
            const float above = d.y;
            // Only rail from 1 below the prop's base up to its height matters, so track passing
            // high over a low bush is not reported.
            if (above < -1.0f || above > LevelContentCheck::propHeight * std::max(1.0f, p.scale.y)) continue;
            if (Vector2(d.x, d.z).magnitude() < clearance) {
                problems.push_back("props[" + std::to_string(i) + "] (" + p.prefab + ") stands on the track");
                // One near point is enough; without this a prop would be reported once for every
                // sample close to it.
                break;
            }
        }
    }
}

void CheckReferences(const LevelContent& c, std::vector<std::string>& problems) {
    if (!Has(c, "parkTrigger")) problems.push_back("no \"parkTrigger\": the ride can never be completed");
    if (c.trackSwitch && !Has(c, "canSwitch"))
        problems.push_back("the switch can never be thrown: no \"canSwitch\" trigger");
    if (!c.aiCart && (Has(c, "AiBrakeTrigger") || Has(c, "AiBrakeTrigger1")))
        problems.push_back("an AI trigger shows an AI cart the level does not have");
    // A hidden cart needs just one of the two AI triggers to be shown; the report comes only when
    // both are missing.
    if (c.aiCart && !c.aiCart->active && !Has(c, "AiBrakeTrigger") && !Has(c, "AiBrakeTrigger1"))
        problems.push_back("the AI cart is hidden and no AI trigger ever shows it");
    if (c.aiCart && !Resources::HasPrefab(c.aiCart->prefab))
        problems.push_back("the AI cart's prefab \"" + c.aiCart->prefab + "\" does not exist");
    // Build stops at the first missing prefab, while this names every one, so they can all be
    // corrected in one go.
    for (size_t i = 0; i < c.props.size(); ++i)
        if (!Resources::HasPrefab(c.props[i].prefab))
            problems.push_back("props[" + std::to_string(i) + "]: no prefab named \"" + c.props[i].prefab +
                               "\"");

    const auto played = PlayedAs(c.name);
    if (played.empty())
        problems.push_back("no level of any theme plays this content, so it has no time limit");
    // Every level that plays the content is checked, under the content's level number, since
    // different levels can map to the same one.
    for (auto [theme, level] : played)
        if (!MarlowindTimer::HasLimit(GameManager::ContentLevel(theme, level)))
            problems.push_back("level " + std::to_string(level) + " of theme " + std::to_string(theme) +
                               " has no time limit of its own");
}

bool SamePlace(const tt::SimpleTransform& a, const tt::SimpleTransform& b) {
    constexpr float kGap = 0.05f;        // world units
    constexpr float kTwistDot = 0.999f;  // |cos| of half the allowed turn between the two rotations
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the turn, so 0.999 allows about 5 degrees.
    return Vector3::Distance(a.position, b.position) < kGap &&
           std::abs(Quaternion::Dot(a.rotation, b.rotation)) > kTwistDot;
}

// Builds the content and follows the built rails: each piece must start where the one before it ends and
// be linked to it (but for the switch's routes, which the switch links).
void CheckBuilt(const LevelContent& c, std::vector<std::string>& problems) {
    LogCapture quiet;  // the build's own complaints are reported as one problem
    GameObject* root = LevelContentBuilder::Build(c);
    if (!root) {
        problems.push_back("the content does not build");
        return;
    }
    auto* manager = root->GetComponent<LevelManager>();
    if (!manager || !manager->mainTrack || manager->mainTrack->gameObject()->name != "TrackMain")
        problems.push_back("the built level has no main track named \"TrackMain\"");
    // Finds a piece by its object name inside the "Track" group the builder makes, so pieces are
    // told apart by name alone.
    auto piece = [&](const std::string& name) -> tt::Track* {
        Transform* t = root->transform()->Find("Track/" + name);
        return t ? t->gameObject()->GetComponent<tt::Track>() : nullptr;
    };
    const int switchPiece = c.trackSwitch ? c.trackSwitch->piece : -1;
    for (const LevelRouteData* r : Routes(c)) {
        // A branch begins with the main piece it leaves as its predecessor, so its first joint is
        // checked like any other. The main route begins with none.
        tt::Track* prev = r == &c.main ? nullptr : piece(c.main.pieces[r->from].name);
        for (size_t i = 0; i < r->pieces.size(); ++i) {
            tt::Track* cur = piece(r->pieces[i].name);
            const std::string where = "route \"" + r->name + "\" piece " + std::to_string(i);
            // Later pieces of this route would have no predecessor to compare with, so the route
            // is left here and the next one goes on.
            if (!cur) {
                problems.push_back(where + " was not built");
                break;
            }
            if (prev && !SamePlace(prev->TrackAbsoluteEnd(), cur->TrackAbsoluteStart()))
                problems.push_back(where + " does not start where the piece before it ends");
            // The switch links whichever route it is set to; a branch's first piece only looks back.
            const bool afterSwitch = switchPiece >= 0 && prev == piece(c.main.pieces[switchPiece].name);
            const bool branchStart = r != &c.main && i == 0;
            // The backward link is required everywhere else. The forward one is not asked of a
            // branch's start, because the main piece it leaves may lead on along the main route.
            if (prev && !afterSwitch &&
                (cur->PrevTrack() != prev || (!branchStart && prev->NextTrack() != cur)))
                problems.push_back(where + " is not linked to the piece before it");
            prev = cur;
        }
    }
    // The level was built only to be inspected; destroying it at once keeps it out of the scene
    // when the next content is built.
    Object::DestroyImmediate(root);
}

// The rail under the drawn ground (outside tunnels) and the ride's cameras inside it.
void CheckGround(const LevelContent& c, LevelContentReport& r) {
    const LevelGround ground = LevelGround::Shape(c);
    if (!ground.present()) return;
    // Sampled at the checker's own spacing, while the camera places further down come from the
    // default sampling.
    const auto ride = LevelGround::SampleRide(c, LevelContentCheck::groundSpacing);
    for (const RideSample& s : ride) {
        const Vector3& p = s.pose.position;
        if (s.tunnel || !ground.Inside(p.x, p.z)) continue;
        // Compares the ground with the underside of the track, not with the rail itself: ground at
        // 2.0 over an underside at 1.6 is 0.4 m too high. Zero or less means the track is clear.
        const float over = ground.HeightAt(p.x, p.z) - (p.y - LevelGround::trackDepth);
        if (over <= 0.0f) continue;
        // The whole stretch a sample stands for is counted, so the total is as fine as the sample
        // spacing.
        r.buried += s.length;
        r.deepest = std::max(r.deepest, over);
    }
    const auto cameras = LevelGround::CameraPlaces(c, LevelGround::SampleRide(c));
    for (const auto& cam : cameras) {
        const Vector3& p = cam.position;
        // A camera in a tunnel is excused only while it is within the bore; one that strays
        // outside it is tested against the ground like the rest.
        if (!ground.Inside(p.x, p.z) || (cam.tunnel && InsideTunnelBore(ride, p))) continue;
        // The camera has to clear the ground by cameraNear, so one hovering just over the surface
        // counts as inside it.
        if (ground.HeightAt(p.x, p.z) > p.y - LevelContentCheck::cameraNear) ++r.camerasInGround;
    }
    // Scenery a camera would pass through: a prop's trunk or crown, as a standing cylinder.
    for (size_t i = 0; i < c.props.size(); ++i) {
        const LevelPropData& prop = c.props[i];
        if (prop.prefab.rfind("Station", 0) == 0 || prop.prefab.rfind("Coaster", 0) == 0) continue;
        // Here a small prop really is thinner: scale 0.5 halves the radius, whereas the check
        // against the rail never goes below the unscaled clearance.
        const float radius = LevelContentCheck::propClearance * std::max(prop.scale.x, prop.scale.z);
        const float top = prop.position.y + LevelContentCheck::propHeight * prop.scale.y;
        const bool hit = std::any_of(cameras.begin(), cameras.end(), [&](const LevelGround::CameraPlace& cam) {
            const Vector3 d = cam.position - prop.position;
            // The cylinder reaches from 1 below the prop's base to its top. Squared distances are
            // compared, which saves a square root for each camera and prop.
            return d.y < top - prop.position.y && d.y > -1.0f && d.x * d.x + d.z * d.z < radius * radius;
        });
        if (hit)
            r.problems.push_back("props[" + std::to_string(i) + "] (" + prop.prefab +
                                 ") stands where the ride's cameras pass");
    }
    if (r.buried > 0.0f) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(1);
        s << r.buried << " m of track run under the ground outside tunnels (deepest " << r.deepest << " m)";
        r.problems.push_back(s.str());
    }
    if (r.camerasInGround > 0)
        r.problems.push_back(std::to_string(r.camerasInGround) + " camera places along the ride are inside the ground");
}

}  // namespace

std::string LevelContentReport::Line() const {
    std::ostringstream s;
    if (ok()) {
        s.setf(std::ios::fixed);
        s.precision(1);
        // Metres drops the fraction, so adding 0.5 rounds the length to the nearest metre: 812.6
        // is shown as 813.
        s << name << " ok " << Metres(length + 0.5f) << " m, " << pieces << " pieces, " << triggers
          << " triggers, " << hazards << " hazards, " << buried << " m under ground (deepest " << deepest << " m), " << camerasInGround
          << " cameras in ground";
        for (const std::string& c : careful) s << ", " << c;
        return s.str();
    }
    s << name << " FAILED:";
    // Problems quote the file (trigger names, prefab names): one report stays one line.
    for (size_t i = 0; i < problems.size(); ++i) s << (i ? "; " : " ") << Log::Escape(problems[i]);
    for (const std::string& c : careful) s << "; " << c;
    return s.str();
}

LevelContentReport LevelContentCheck::Check(const LevelContent& c) {
    LevelContentReport r;
    r.name = c.name;
    r.triggers = static_cast<int>(c.triggers.size());
    for (const LevelRouteData* route : Routes(c)) r.pieces += static_cast<int>(route->pieces.size());
    // The checks below read the last main piece, so content without any ends here with this single
    // problem.
    if (c.main.pieces.empty()) {
        r.problems.push_back("no track pieces");
        return r;
    }
    const auto rail = SampleRails(c, r.length);
    CheckPieces(c, r.problems);
    CheckPlaces(c, rail, r.problems);
    CheckPropsClearOfRail(c, rail, r.problems);
    CheckReferences(c, r.problems);
    r.hazards = static_cast<int>(LevelHazards::List(c).size());
    for (std::string& dead : LevelHazards::Dead(c, PlayedAs(c.name))) r.problems.push_back(std::move(dead));
    CheckGround(c, r);
    // Building is the costliest check and relies on valid references. After a missing prefab, for
    // example, it would only add a vaguer second complaint.
    if (r.ok()) CheckBuilt(c, r.problems);
    return r;
}

LevelContentReport LevelContentCheck::CheckDocument(const nlohmann::json& doc, const std::string& name) {
    std::optional<LevelContent> content;
    std::vector<std::string> parseErrors;
    {
        // The capture is limited to this block, so only messages from the parser are collected,
        // and of these only errors; warnings do not fail a level.
        LogCapture capture;
        content = LevelContent::Parse(doc, name);
        for (const LogLine& l : capture.lines())
            if (l.level == LogLevel::Error) parseErrors.push_back(l.message);
    }
    if (!content) {
        LevelContentReport r;
        r.name = name;
        // A refusal without a logged error still gets a problem text, so it cannot pass for a good
        // level.
        r.problems = parseErrors.empty() ? std::vector<std::string>{"the file does not parse"} : parseErrors;
        return r;
    }
    return Check(*content);
}

std::vector<LevelContentReport> LevelContentCheck::CheckAll() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(Resources::Root() / "levels", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            names.push_back(it->path().stem().string());
    // A directory is listed in no particular order, so sorting keeps the reports in the same order
    // from run to run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // level2n before level10n
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<LevelContentReport> out;
    for (const std::string& name : names) {
        auto read = Resources::ReadJson(name, LevelContentLimits::fileBytes);
        // An unreadable, oversized or malformed file gets a report of its own, and the remaining
        // files are still checked.
        if (!read) {
            LevelContentReport r;
            r.name = name;
            r.problems.push_back("the file is unusable: " + read.error);
            out.push_back(r);
            continue;
        }
        out.push_back(CheckDocument(*read.doc, name));
    }
    return out;
}

std::map<std::pair<int, int>, nlohmann::json> LevelContentCheck::CarefulRuns(std::istream& log) {
    std::map<std::pair<int, int>, nlohmann::json> out;
    std::string text;
    while (std::getline(log, text)) {
        if (text.empty() || text.front() != '{') continue;  // the run's other output
        // With exceptions turned off, text that is not JSON gives a discarded value, which is no
        // object and is skipped on the next line; a line cut short does not stop the reading.
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        const auto theme = line.find("theme"), level = line.find("level"), policy = line.find("policy");
        if (theme == line.end() || level == line.end() || !theme->is_number_integer() || !level->is_number_integer())
            continue;
        // Lines from before the policy was written came from the default driver, the careful one.
        if (policy != line.end() && *policy != "careful") continue;
        // A later line for the same theme and level replaces the earlier one, so the last careful
        // run in the log counts.
        out[{theme->get<int>(), level->get<int>()}] = line;
    }
    return out;
}

std::string LevelContentCheck::CarefulSummary(int theme, int level, const nlohmann::json& line) {
    const std::string which = "level " + std::to_string(level) + " of theme " + std::to_string(theme);
    const auto result = line.value("result", std::string());
    const auto stats = line.find("stats");
    const bool timed = stats != line.end() && stats->is_object() && stats->contains("time_s") &&
                       (*stats)["time_s"].is_number();
    // A spare share needs both a completed ride and a numeric time. Anything else is described by
    // its result and, when given, its cause.
    if (result != "complete" || !timed) {
        std::string why = result.empty() ? "no result" : result;
        if (line.contains("cause") && line["cause"].is_string()) why += " (" + line["cause"].get<std::string>() + ")";
        return "careful " + why + " on " + which;
    }
    const double ride = (*stats)["time_s"].get<double>();
    const int limit = GameManager::TimeLimitSeconds(theme, level);
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(0);
    // The share of the limit left over: a ride of 90 s under a limit of 120 gives 25 %, shown as
    // "90.0 of 120 s". A ride longer than the limit gives a negative number.
    s << "careful spare " << 100.0 * (limit - ride) / limit << " % (" << which << ": ";
    s.precision(1);
    s << ride << " of " << limit << " s)";
    return s.str();
}

int LevelContentCheck::Run(std::ostream& out, const std::string& autoplayLog) {
    auto reports = CheckAll();
    // Finding no level at all counts as a failure, so a wrong resources folder does not pass
    // unnoticed.
    bool allOk = !reports.empty();
    if (reports.empty()) out << "no level content in " << (Resources::Root() / "levels").string() << "\n";
    if (!autoplayLog.empty()) {
        std::ifstream log(autoplayLog);
        // An unreadable log fails the run, yet the reports are still printed: reading from the
        // failed stream simply gives no runs.
        if (!log) {
            out << "the autoplay log " << autoplayLog << " cannot be read\n";
            allOk = false;
        }
        const auto runs = CarefulRuns(log);
        for (auto& r : reports)
            for (auto [theme, level] : PlayedAs(r.name))
                if (auto it = runs.find({theme, level}); it != runs.end())
                    r.careful.push_back(CarefulSummary(theme, level, it->second));
    }
    for (const auto& r : reports) {
        // Each line is written before its result is taken into account, so a failing level does
        // not hide the ones after it.
        out << r.Line() << "\n";
        allOk = allOk && r.ok();
    }
    // Meant as a process exit status: 0 when every level passed, 1 otherwise.
    return allOk ? 0 : 1;
}
