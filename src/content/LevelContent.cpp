/*
 * Turns a level's JSON document into a LevelContent and works out where its track pieces and
 * places lie. Load reads the named file and hands the document to Parse, which first measures the
 * lists, then goes through the sections in an order that matters: zone defaults before pieces,
 * main pieces before branches, and routes before whatever refers to them by name. One Checker
 * travels through the parse; the helpers report a problem to it and carry on, and a single problem
 * at the end discards the whole content. PieceStarts and PoseAt serve finished content, chaining
 * the relative end poses of the pieces from the start pose.
 */
#include "content/LevelContent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/LevelContentBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "track/TrackCurve.h"

using json = nlohmann::json;
namespace tt = TarWhistle::Track;

namespace {

// A prop levels the ground round it at most this far (m): a frozen lake, a cabin's yard.
constexpr float kMaxFlatten = 40.0f;

// Collects every problem of one file, so an author sees them all at once rather than one per run.
struct Checker {
    std::string source;
    // Doubles as the success flag: WithinLimits and Parse take an empty list to mean that nothing
    // went wrong.
    std::vector<std::string> problems;

    void Fail(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    // Writes `out` only on success, so a default the caller put there survives a bad value. The
    // result lets Vec3 and OptColor stop at the first bad component.
    bool Number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) {
            Fail(where, "expected a number");
            return false;
        }
        const auto v = JsonInput::FiniteFloat(j);
        if (!v) {
            Fail(where, JsonInput::AsWritten(j) + " is out of range");
            return false;
        }
        out = *v;
        return true;
    }
    // A missing key is no problem and leaves `out` as it was, so callers preset the default. The
    // result of Number is dropped here because the problem list already records the failure. The
    // other Opt readers follow the same rule.
    void OptNumber(const json& obj, const char* key, const std::string& where, float& out) {
        if (obj.contains(key)) Number(obj[key], where + "." + key, out);
    }
    void OptInt(const json& obj, const char* key, const std::string& where, int& out) {
        // Must come before the indexing: operator[] on a const json object requires the key to
        // exist.
        if (!obj.contains(key)) return;
        const json& j = obj[key];
        // Goes by the JSON type, not the value: 2 passes, while 2.0 is stored as a floating-point
        // number and is refused.
        if (!j.is_number_integer()) {
            Fail(where + "." + key, "expected a whole number");
            return;
        }
        // Checked against the limits of int before the cast below, so 3000000000 is reported
        // instead of wrapping to another number.
        const auto v = JsonInput::WholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!v) {
            Fail(where + "." + key, JsonInput::AsWritten(j) + " is out of range");
            return;
        }
        out = static_cast<int>(*v);
    }
    void OptBool(const json& obj, const char* key, const std::string& where, bool& out) {
        if (!obj.contains(key)) return;
        if (!obj[key].is_boolean()) {
            Fail(where + "." + key, "expected true or false");
            return;
        }
        out = obj[key].get<bool>();
    }
    void OptString(const json& obj, const char* key, const std::string& where, std::string& out) {
        if (!obj.contains(key)) return;
        if (!obj[key].is_string()) {
            Fail(where + "." + key, "expected a text");
            return;
        }
        out = obj[key].get<std::string>();
    }
    // All or nothing: the components go to a local array first, so [1, 2, "x"] leaves `out`
    // untouched rather than half written.
    bool Vec3(const json& j, const std::string& where, Vector3& out) {
        if (!j.is_array() || j.size() != 3) {
            Fail(where, "expected [x, y, z]");
            return false;
        }
        float v[3];
        for (int i = 0; i < 3; ++i)
            if (!Number(j[i], where + "[" + std::to_string(i) + "]", v[i])) return false;
        out = Vector3(v[0], v[1], v[2]);
        return true;
    }
    void OptVec3(const json& obj, const char* key, const std::string& where, Vector3& out) {
        if (obj.contains(key)) Vec3(obj[key], where + "." + key, out);
    }
    void OptColor(const json& obj, const char* key, const std::string& where, Color& out) {
        if (!obj.contains(key)) return;
        const json& j = obj[key];
        const std::string at = where + "." + key;
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
            Fail(at, "expected [r, g, b] or [r, g, b, a] in 0..1");
            return;
        }
        // Alpha starts at 1 and is overwritten only by a fourth entry: [0.2, 0.4, 0.6] becomes an
        // opaque colour.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!Number(j[i], at + "[" + std::to_string(i) + "]", v[i])) return;
        out = Color(v[0], v[1], v[2], v[3]);
    }
    // {"position": [..], "euler": [..]}; both optional.
    bool Pose(const json& j, const std::string& where, tt::SimpleTransform& out) {
        if (!j.is_object()) {
            Fail(where, "expected {\"position\": [x, y, z], \"euler\": [x, y, z]}");
            return false;
        }
        // A part left out, or one that fails to parse, counts as zero. The method still returns
        // true in that case, so true means "was an object", and only the problem list tells
        // whether both vectors were good.
        Vector3 p = Vector3::zero, e = Vector3::zero;
        OptVec3(j, "position", where, p);
        OptVec3(j, "euler", where, e);
        out = tt::SimpleTransform(p, Quaternion::Euler(e));
        return true;
    }
    // The Opt readers find no keys in a value that is not an object and stay silent, so callers
    // ask here first to have the wrong type reported.
    bool Object(const json& j, const std::string& where) {
        if (j.is_object()) return true;
        Fail(where, "expected an object");
        return false;
    }
};

// Names must match exactly, including case. After a problem the fallback is returned so that
// parsing can go on and find further ones.
tt::ActDirection ParseDirection(Checker& c, const json& j, const std::string& where,
                                tt::ActDirection fallback) {
    if (!j.is_string()) {
        c.Fail(where, "expected \"Both\", \"Forward\" or \"Backward\"");
        return fallback;
    }
    const auto s = j.get<std::string>();
    if (s == "Both") return tt::ActDirection::Both;
    if (s == "Forward") return tt::ActDirection::Forward;
    if (s == "Backward") return tt::ActDirection::Backward;
    c.Fail(where, "unknown direction \"" + s + "\"");
    return fallback;
}

// Overwrites only the fields present in the JSON, on top of what `zone` already holds. With a
// level default of targetSpeed 3 and maxForce 60, a piece that gives just targetSpeed 5 ends up
// with 5 and 60.
void ParseZone(Checker& c, const json& j, const std::string& where, tt::SpeedAndForce& zone) {
    if (!c.Object(j, where)) return;
    c.OptNumber(j, "targetSpeed", where, zone.targetSpeed);
    c.OptNumber(j, "maxForce", where, zone.maxForce);
    // Tests the resulting value, whether it was read here or inherited from the defaults.
    if (zone.maxForce < 0) c.Fail(where + ".maxForce", "must not be negative");
    if (j.contains("direction"))
        zone.direction = ParseDirection(c, j["direction"], where + ".direction", zone.direction);
}

// Starting values for the pieces of one level. Parse lays the file's "zones" over them once,
// before any piece is read; afterwards they are only copied from.
struct Defaults {
    tt::SpeedAndForce acceleration{0.0f, 40.0f, tt::ActDirection::Forward};
    tt::SpeedAndForce brakes{0.0f, 40.0f, tt::ActDirection::Both};
    float tieInterval = 2.0f;
};

// Fills one piece on top of the level's defaults. Problems do not stop it, apart from a value that
// is not an object, so one pass reports as many faults of the piece as it can.
void ParsePiece(Checker& c, const json& j, const std::string& where, const Defaults& d, LevelPieceData& p) {
    // Copied before the type check and before the piece's own zones are read, since ParseZone
    // changes only the fields it finds.
    p.acceleration = d.acceleration;
    p.brakes = d.brakes;
    p.tieInterval = d.tieInterval;
    if (!c.Object(j, where)) return;
    c.OptString(j, "name", where, p.name);
    if (!j.contains("end")) {
        c.Fail(where, "missing \"end\" (the end pose relative to the start)");
    } else if (c.Pose(j["end"], where + ".end", p.end)) {
        // A piece needs some length, so an end that only turns is refused. An "end" without a
        // "position" lands here as well, because Pose then yields zero.
        if (p.end.position.magnitude() < 0.01f) c.Fail(where + ".end.position", "the end is at the start");
    }
    // A value that is not a text leaves the local string empty, and the last branch lets an empty
    // string pass, so a wrong type gives one problem and not two. The piece then keeps its default
    // curve type.
    if (j.contains("curve")) {
        std::string curve;
        c.OptString(j, "curve", where, curve);
        if (curve == "HermiteV2")
            p.curveType = tt::CurveType::HermiteV2;
        else if (curve == "Hermite")
            p.curveType = tt::CurveType::Hermite;
        else if (!curve.empty())
            c.Fail(where + ".curve", "unknown curve type \"" + curve + "\" (Hermite or HermiteV2)");
    }
    c.OptNumber(j, "startStrength", where, p.startStrength);
    c.OptNumber(j, "endStrength", where, p.endStrength);
    if (j.contains("acceleration")) ParseZone(c, j["acceleration"], where + ".acceleration", p.acceleration);
    if (j.contains("brakes")) ParseZone(c, j["brakes"], where + ".brakes", p.brakes);
    c.OptNumber(j, "tieInterval", where, p.tieInterval);
    if (j.contains("outOfTrack")) {
        std::string s;
        c.OptString(j, "outOfTrack", where, s);
        if (s == "FallOffTrack")
            p.outOfTrack = tt::EndOfLineBehavior::FallOffTrack;
        else if (s == "ContinueStraight")
            p.outOfTrack = tt::EndOfLineBehavior::ContinueStraight;
        else if (s == "EndStop")
            p.outOfTrack = tt::EndOfLineBehavior::EndStop;
        else
            c.Fail(where + ".outOfTrack",
                   "unknown behaviour \"" + s + "\" (FallOffTrack, ContinueStraight, EndStop)");
    }
    if (j.contains("kind")) {
        std::string s;
        c.OptString(j, "kind", where, s);
        if (s == "normal")
            p.kind = LevelPieceData::Kind::Normal;
        else if (s == "station")
            p.kind = LevelPieceData::Kind::Station;
        else if (s == "lift")
            p.kind = LevelPieceData::Kind::Lift;
        else
            c.Fail(where + ".kind", "unknown kind \"" + s + "\" (normal, station, lift)");
    }
    c.OptNumber(j, "waitTime", where, p.waitTime);
    c.OptBool(j, "tunnel", where, p.tunnel);
}

// Needs route.name to be set beforehand, as the names given to unnamed pieces are built from it.
void ParsePieces(Checker& c, const json& j, const std::string& where, const Defaults& d,
                 LevelRouteData& route) {
    if (!j.is_array() || j.empty()) {
        c.Fail(where, "expected a non-empty list of pieces");
        return;
    }
    // Sized to the file's count before parsing, so a faulty piece still takes its place and later
    // checks of piece indices compare against the real number.
    route.pieces.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ParsePiece(c, j[i], where + "[" + std::to_string(i) + "]", d, route.pieces[i]);
        // Unnamed main pieces become "TrackMain", "Track1", "Track2" and so on; those of a branch
        // called "left" become "left0", "left1".
        if (route.pieces[i].name.empty())
            route.pieces[i].name = route.name == "main" ? (i == 0 ? "TrackMain" : "Track" + std::to_string(i))
                                                        : route.name + std::to_string(i);
    }
    // Index 0 exists here because an empty list returned above. An unnamed first piece has just
    // received the required name, so only an explicit other name fails.
    if (route.name == "main" && route.pieces[0].name != "TrackMain")
        c.Fail(where + "[0].name", "the first main piece must be named \"TrackMain\"");
}

// Checks what can be judged from the place alone. Whether the route and piece exist is left to
// CheckPlace, which needs the routes already parsed.
void ParsePlace(Checker& c, const json& j, const std::string& where, LevelPlaceData& at) {
    if (!c.Object(j, where)) return;
    c.OptString(j, "route", where, at.route);
    if (!j.contains("piece"))
        c.Fail(where, "missing \"piece\"");
    else
        c.OptInt(j, "piece", where, at.piece);
    c.OptNumber(j, "t", where, at.t);
    // Both ends are allowed: 0 and 1 pass, 1.2 is reported.
    if (at.t < 0.0f || at.t > 1.0f) c.Fail(where + ".t", "must be within 0..1");
    c.OptVec3(j, "offset", where, at.offset);
}

// A place must name an existing route and piece.
void CheckPlace(Checker& c, const LevelContent& content, const LevelPlaceData& at, const std::string& where) {
    const LevelRouteData* r = content.Route(at.route);
    if (!r) {
        c.Fail(where + ".route", "no route named \"" + at.route + "\"");
        return;
    }
    // Indices count from 0, so on a route of three pieces 0 to 2 are valid and 3 is reported. The
    // sign is tested separately because the index is a signed int.
    if (at.piece < 0 || at.piece >= static_cast<int>(r->pieces.size()))
        c.Fail(where + ".piece", "route \"" + at.route + "\" has no piece " + std::to_string(at.piece) +
                                     " (it has " + std::to_string(r->pieces.size()) + ")");
}

// Measured on the document before anything is parsed, so an oversized file costs no more than its count.
bool WithinLimits(Checker& c, const json& doc) {
    // Counts a missing key or a value that is not a list as 0; the wrong type is reported later,
    // when Parse reaches that section.
    auto listSize = [](const json& obj, const char* key) -> std::size_t {
        auto it = obj.find(key);
        return it != obj.end() && it->is_array() ? it->size() : 0;
    };
    // Reaching the limit exactly is still allowed; only a larger count is a problem.
    auto limit = [&](const char* what, std::size_t count, std::size_t most) {
        if (count > most)
            c.Fail(what, std::to_string(count) + " in the file, more than the " + std::to_string(most) +
                             " a level may have");
    };
    // The piece limit holds for the level as a whole: a main route of 100 pieces and two branches
    // of 20 count as 140, so pieces cannot escape it by being spread over branches.
    std::size_t pieces = listSize(doc, "pieces");
    if (auto bs = doc.find("branches"); bs != doc.end() && bs->is_array())
        for (const json& b : *bs)
            if (b.is_object()) pieces += listSize(b, "pieces");
    limit("pieces", pieces, LevelContentLimits::pieces);
    limit("branches", listSize(doc, "branches"), LevelContentLimits::branches);
    limit("triggers", listSize(doc, "triggers"), LevelContentLimits::triggers);
    limit("stations", listSize(doc, "stations"), LevelContentLimits::stations);
    limit("props", listSize(doc, "props"), LevelContentLimits::props);
    // Right only while the Checker holds no earlier problems, which is why Parse calls this before
    // any other check.
    return c.problems.empty();
}

// The names the game's parts add, per engine like the parts that add them.
struct ExtraTriggers {
    std::vector<std::string> names;
};
// Hands out the stored list itself, so SetExtraLevelTriggerName changes what Parse later searches.
std::vector<std::string>& ExtraTriggerNames() { return EngineLocal<ExtraTriggers>().names; }

}  // namespace

// Repeating a call changes nothing: a name is stored once however often it is added, so one
// removal forgets it, and removing an unknown name has no effect. The list matters only while
// Parse runs, where a listed name avoids the warning about unknown triggers.
void SetExtraLevelTriggerName(const std::string& name, bool known) {
    auto& extra = ExtraTriggerNames();
    auto it = std::find(extra.begin(), extra.end(), name);
    if (known && it == extra.end()) extra.push_back(name);
    if (!known && it != extra.end()) extra.erase(it);
}

const std::vector<std::string>& KnownLevelTriggerNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Parse compares whole names with case: "TiltLeft" and "TiltLeft_hint" are
    // separate entries.
    static const std::vector<std::string> names = {"Circle_start",
                                                   "Circle_end",
                                                   "Rollup_start",
                                                   "Rolldown_start",
                                                   "Roll_end",
                                                   "brakeTrigger",
                                                   "parkTrigger",
                                                   "FinalLevel",
                                                   "TiltRight_hint",
                                                   "TiltLeft_hint",
                                                   "TiltLeft",
                                                   "TiltRight",
                                                   "TiltCheck",
                                                   "GyroEnable",
                                                   "station1",
                                                   "breakTrigger",
                                                   "trackCrossedTrigger",
                                                   "levelFailedTrigger",
                                                   "AiBrakeTrigger",
                                                   "AiBrakeTrigger1",
                                                   "canSwitch",
                                                   "cannotSwitch",
                                                   "speedCheck",
                                                   "Startsnoweffect",
                                                   "Stopsnoweffect",
                                                   "cartPhysicChanger",
                                                   "exitedAnimOnUpwards",
                                                   "exitedAnimDownUpwards",
                                                   "idleNonLoopTrigger"};
    return names;
}

// Returns a pointer into this object, or null for an unknown name. It must not be kept across a
// change to `branches` or beyond the life of the content. "main" is matched first, so a branch
// could never be reached under that name.
const LevelRouteData* LevelContent::Route(const std::string& routeName) const {
    if (routeName == "main") return &main;
    for (auto& b : branches)
        if (b.name == routeName) return &b;
    return nullptr;
}

// Gives the start pose of each piece of a route, in route order and in the same space as `start`.
// The list is empty for an unknown route and for a branch whose `from` names no main piece.
std::vector<tt::SimpleTransform> LevelContent::PieceStarts(const std::string& routeName) const {
    std::vector<tt::SimpleTransform> out;
    const LevelRouteData* r = Route(routeName);
    if (!r) return out;
    tt::SimpleTransform pose = start;
    // Compares addresses, which works because Route hands out the member itself. The call for
    // "main" inside does not enter this block again, so the recursion is one level deep.
    if (r != &main) {
        auto mainStarts = PieceStarts("main");
        if (r->from < 0 || r->from >= static_cast<int>(main.pieces.size())) return out;
        // A branch begins where the main piece it leaves ends. If every main piece runs 10 along z
        // without turning, from z = 0, a branch with `from` 1 starts at z = 20, which is also
        // where main piece 2 starts.
        pose = mainStarts[r->from] * main.pieces[r->from].end;
    }
    out.reserve(r->pieces.size());
    for (auto& p : r->pieces) {
        // Stored before the pose is advanced, so each entry is a start; the end of the last piece
        // is not in the list.
        out.push_back(pose);
        // The order of the product matters: `end` is relative to the piece's own start, so it goes
        // on the right and turns along with all the pieces before it.
        pose = pose * p.end;
    }
    return out;
}

// Turns a place on a route into a pose, or nothing if the route or piece does not exist. For a
// branch, `from` must be a valid main piece, as Parse ensures, because PieceStarts has no entries
// otherwise. The starts are worked out anew on each call, so the cost grows with the number of
// pieces.
std::optional<tt::SimpleTransform> LevelContent::PoseAt(const LevelPlaceData& at) const {
    const LevelRouteData* r = Route(at.route);
    if (!r || at.piece < 0 || at.piece >= static_cast<int>(r->pieces.size())) return std::nullopt;
    const auto starts = PieceStarts(at.route);
    const LevelPieceData& p = r->pieces[at.piece];
    tt::TrackCurve curve(p.curveType, p.end, p.startStrength, p.endStrength);
    // The curve is laid out from the piece's own start, so its point has to be carried over by the
    // start pose. The clamp matters for places that did not come through ParsePlace, which already
    // refuses a `t` outside 0..1.
    tt::SimpleTransform onRail = starts[at.piece] * curve.GetPointAt(std::clamp(at.t, 0.0f, 1.0f));
    // The offset is applied in the frame of the rail at that point, so it follows bends and
    // slopes. Only the position moves; the rotation stays that of the rail.
    onRail.position = onRail * at.offset;
    return onRail;
}

// Returns content only if the document had no problem at all. `source` becomes the content's name
// and heads each log line.
std::optional<LevelContent> LevelContent::Parse(const json& doc, const std::string& source) {
    Checker c{source, {}};
    LevelContent content;
    content.name = source;
    if (!doc.is_object()) {
        Log::Error("Level content " + source + ": the file is not a JSON object.");
        return std::nullopt;
    }
    // Stops here instead of collecting further problems, since going on would mean parsing the
    // very lists that are too long.
    if (!WithinLimits(c, doc)) {
        for (auto& p : c.problems) Log::Error("Level content " + source + ": " + p);
        return std::nullopt;
    }
    if (doc.contains("start")) c.Pose(doc["start"], "start", content.start);

    // Filled completely before ParsePieces runs, as each piece copies these values when it is
    // read.
    Defaults d;
    if (doc.contains("zones") && c.Object(doc["zones"], "zones")) {
        const json& z = doc["zones"];
        if (z.contains("acceleration")) ParseZone(c, z["acceleration"], "zones.acceleration", d.acceleration);
        if (z.contains("brakes")) ParseZone(c, z["brakes"], "zones.brakes", d.brakes);
        c.OptNumber(z, "tieInterval", "zones", d.tieInterval);
    }

    // Set before the pieces are parsed: ParsePieces recognises the main route by this name, both
    // for naming pieces and for requiring "TrackMain".
    content.main.name = "main";
    if (!doc.contains("pieces"))
        c.Fail("pieces", "missing: a level needs its track pieces");
    else
        ParsePieces(c, doc["pieces"], "pieces", d, content.main);

    if (doc.contains("branches")) {
        const json& bs = doc["branches"];
        if (!bs.is_array()) {
            c.Fail("branches", "expected a list");
        } else {
            for (size_t i = 0; i < bs.size(); ++i) {
                const std::string where = "branches[" + std::to_string(i) + "]";
                if (!c.Object(bs[i], where)) continue;
                LevelRouteData b;
                c.OptString(bs[i], "name", where, b.name);
                if (b.name.empty() || b.name == "main")
                    c.Fail(where + ".name", "a branch needs its own name");
                // Compares with the branches read so far, so of two equal names the later one is
                // reported.
                for (auto& other : content.branches)
                    if (other.name == b.name)
                        c.Fail(where + ".name", "two branches are named \"" + b.name + "\"");
                if (!bs[i].contains("from"))
                    c.Fail(where, "missing \"from\" (the main piece the branch leaves)");
                else
                    c.OptInt(bs[i], "from", where, b.from);
                // Needs the main pieces to be in place already. With four of them, 0 to 3 are
                // accepted.
                if (b.from < 0 || b.from >= static_cast<int>(content.main.pieces.size()))
                    c.Fail(where + ".from", "no main piece " + std::to_string(b.from));
                if (!bs[i].contains("pieces"))
                    c.Fail(where, "missing \"pieces\"");
                else
                    ParsePieces(c, bs[i]["pieces"], where + ".pieces", d, b);
                // Added even when faulty, so that places and switch entries naming this branch do
                // not bring up extra problems about a missing route.
                content.branches.push_back(std::move(b));
            }
        }
    }

    // Read after the branches, because each alternative is looked up by name and its `from`
    // compared with the switch piece.
    if (doc.contains("switch") && c.Object(doc["switch"], "switch")) {
        const json& s = doc["switch"];
        LevelSwitchData sw;
        if (!s.contains("piece"))
            c.Fail("switch", "missing \"piece\"");
        else
            c.OptInt(s, "piece", "switch", sw.piece);
        if (sw.piece < 0 || sw.piece >= static_cast<int>(content.main.pieces.size()))
            c.Fail("switch.piece", "no main piece " + std::to_string(sw.piece));
        if (!s.contains("alternatives") || !s["alternatives"].is_array() || s["alternatives"].size() < 2) {
            c.Fail("switch.alternatives", "expected at least two routes (\"main\" or branch names)");
        } else {
            for (size_t i = 0; i < s["alternatives"].size(); ++i) {
                const json& a = s["alternatives"][i];
                const std::string where = "switch.alternatives[" + std::to_string(i) + "]";
                if (!a.is_string()) {
                    c.Fail(where, "expected a route name");
                    continue;
                }
                const std::string name = a.get<std::string>();
                if (name == "main") {
                    // "main" as an alternative means going on to the next main piece, so the last
                    // one cannot carry it: with five pieces, 3 is accepted and 4 is not. The cast
                    // comes before the subtraction, so that no pieces gives -1 instead of a huge
                    // unsigned number.
                    if (sw.piece >= static_cast<int>(content.main.pieces.size()) - 1)
                        c.Fail(where, "\"main\" needs a main piece after the switch piece");
                } else if (const LevelRouteData* b = content.Route(name); !b) {
                    c.Fail(where, "no branch named \"" + name + "\"");
                } else if (b->from != sw.piece) {
                    // Every branch offered has to start at the end of the switch piece; one
                    // leaving any other piece would not connect there.
                    c.Fail(where, "branch \"" + name + "\" does not leave the switch piece");
                }
                sw.alternatives.push_back(name);
            }
        }
        if (s.contains("side")) {
            std::string side;
            c.OptString(s, "side", "switch", side);
            if (side == "End")
                sw.side = tt::SwitchSide::SwitchEnd;
            else if (side == "Start")
                sw.side = tt::SwitchSide::SwitchStart;
            else
                c.Fail("switch.side", "expected \"End\" or \"Start\"");
        }
        content.trackSwitch = sw;
    }

    if (doc.contains("triggers")) {
        const json& ts = doc["triggers"];
        if (!ts.is_array()) c.Fail("triggers", "expected a list");
        // The list test is part of the loop condition because an object also has a size, and
        // indexing it by number would throw. The station and prop loops do the same.
        for (size_t i = 0; ts.is_array() && i < ts.size(); ++i) {
            const std::string where = "triggers[" + std::to_string(i) + "]";
            if (!c.Object(ts[i], where)) continue;
            LevelTriggerData t;
            c.OptString(ts[i], "name", where, t.name);
            if (t.name.empty()) c.Fail(where + ".name", "a trigger needs the name the level reacts to");
            if (!ts[i].contains("at"))
                c.Fail(where, "missing \"at\" ({\"piece\": n, \"t\": 0..1})");
            else
                ParsePlace(c, ts[i]["at"], where + ".at", t.at);
            c.OptVec3(ts[i], "size", where, t.size);
            // Runs whether or not the file gives a size, so it covers the default as well. A side
            // of exactly 0 is refused.
            if (t.size.x <= 0 || t.size.y <= 0 || t.size.z <= 0)
                c.Fail(where + ".size", "every side must be positive");
            c.OptString(ts[i], "tag", where, t.tag);
            c.OptBool(ts[i], "active", where, t.active);
            if (ts[i].contains("params")) {
                if (ts[i]["params"].is_object()) {
                    // Kept as raw JSON: apart from the range of a numeric breakTorque, nothing in
                    // it is checked here.
                    t.params = ts[i]["params"];
                    // Read as an int by the coupling-strength volume: a value beyond one must not wrap.
                    if (auto bt = t.params.find("breakTorque"); bt != t.params.end() && bt->is_number() &&
                                                                !JsonInput::BoundedInt(*bt))
                        c.Fail(where + ".params.breakTorque", JsonInput::AsWritten(*bt) + " is out of range");
                } else {
                    c.Fail(where + ".params", "expected an object");
                }
            }
            CheckPlace(c, content, t.at, where + ".at");
            const auto& known = KnownLevelTriggerNames();
            // Volumes other parts of the game dress (rain, praise, ...) are reacted to as well.
            const auto& extra = ExtraTriggerNames();
            // Only a warning, so the level still loads. A name passes if it is in the fixed list,
            // has an extension in LevelContentBuilder or was added through
            // SetExtraLevelTriggerName. An empty name is skipped, having been reported as a
            // problem above.
            if (!t.name.empty() && std::find(known.begin(), known.end(), t.name) == known.end() &&
                !LevelContentBuilder::HasTriggerExtension(t.name) &&
                std::find(extra.begin(), extra.end(), t.name) == extra.end())
                Log::Warning("Level content " + source + ": " + where +
                             ": no level script reacts to a trigger named \"" + t.name + "\".");
            content.triggers.push_back(std::move(t));
        }
    }

    if (doc.contains("stations")) {
        const json& ss = doc["stations"];
        if (!ss.is_array()) c.Fail("stations", "expected a list");
        for (size_t i = 0; ss.is_array() && i < ss.size(); ++i) {
            const std::string where = "stations[" + std::to_string(i) + "]";
            if (!c.Object(ss[i], where)) continue;
            LevelStationData s;
            if (!ss[i].contains("at"))
                c.Fail(where, "missing \"at\"");
            else
                ParsePlace(c, ss[i]["at"], where + ".at", s.at);
            c.OptNumber(ss[i], "side", where, s.side);
            c.OptBool(ss[i], "trigger", where, s.trigger);
            // Comes after ParsePlace, which fills in the route and piece looked up here.
            CheckPlace(c, content, s.at, where + ".at");
            content.stations.push_back(s);
        }
    }

    if (doc.contains("props")) {
        const json& ps = doc["props"];
        if (!ps.is_array()) c.Fail("props", "expected a list");
        for (size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
            const std::string where = "props[" + std::to_string(i) + "]";
            if (!c.Object(ps[i], where)) continue;
            LevelPropData p;
            c.OptString(ps[i], "prefab", where, p.prefab);
            if (p.prefab.empty()) c.Fail(where + ".prefab", "a prop needs a prefab name");
            c.OptString(ps[i], "name", where, p.name);
            c.OptString(ps[i], "tag", where, p.tag);
            // Unlike triggers and stations, a prop has its own position instead of a place on a
            // route, so there is no CheckPlace for it.
            c.OptVec3(ps[i], "position", where, p.position);
            c.OptVec3(ps[i], "euler", where, p.euler);
            c.OptVec3(ps[i], "scale", where, p.scale);
            c.OptBool(ps[i], "active", where, p.active);
            c.OptNumber(ps[i], "flatten", where, p.flatten);
            // Written as a negated range so that a NaN would fail too. 0 and 40 are both accepted.
            // The cast in the message makes it read "40" instead of "40.000000".
            if (!(p.flatten >= 0.0f && p.flatten <= kMaxFlatten))
                c.Fail(where + ".flatten", "must be between 0 and " + std::to_string(static_cast<int>(kMaxFlatten)));
            content.props.push_back(std::move(p));
        }
    }

    if (doc.contains("aiCart") && c.Object(doc["aiCart"], "aiCart")) {
        const json& a = doc["aiCart"];
        LevelAiCartData ai;
        if (!a.contains("at"))
            c.Fail("aiCart", "missing \"at\"");
        else
            ParsePlace(c, a["at"], "aiCart.at", ai.at);
        c.OptString(a, "prefab", "aiCart", ai.prefab);
        c.OptVec3(a, "size", "aiCart", ai.size);
        c.OptBool(a, "active", "aiCart", ai.active);
        CheckPlace(c, content, ai.at, "aiCart.at");
        // Set even if a field was bad; the problem recorded for it makes Parse return nothing in
        // the end.
        content.aiCart = ai;
    }

    if (doc.contains("scenery") && c.Object(doc["scenery"], "scenery")) {
        const json& s = doc["scenery"];
        // A reference, so the readers below write straight into the content and a key left out
        // keeps the scenery's default.
        LevelSceneryData& sc = content.scenery;
        c.OptColor(s, "skyTop", "scenery", sc.skyTop);
        c.OptColor(s, "skyHorizon", "scenery", sc.skyHorizon);
        c.OptColor(s, "skyBottom", "scenery", sc.skyBottom);
        c.OptColor(s, "ambient", "scenery", sc.ambient);
        c.OptBool(s, "fog", "scenery", sc.fog);
        c.OptColor(s, "fogColor", "scenery", sc.fogColor);
        c.OptNumber(s, "fogStart", "scenery", sc.fogStart);
        c.OptNumber(s, "fogEnd", "scenery", sc.fogEnd);
        c.OptBool(s, "terrain", "scenery", sc.terrain);
        c.OptNumber(s, "terrainY", "scenery", sc.terrainY);
        c.OptNumber(s, "terrainSize", "scenery", sc.terrainSize);
        c.OptNumber(s, "terrainRelief", "scenery", sc.terrainRelief);
        if (sc.terrainRelief < 0) c.Fail("scenery.terrainRelief", "must not be negative");
        // The sun's values are assigned only when the file has their key, so leaving one out does
        // not overwrite the scenery's own setting with the local starting value.
        if (s.contains("sunEuler")) {
            Vector3 e;
            c.OptVec3(s, "sunEuler", "scenery", e);
            sc.sunEuler = e;
        }
        if (s.contains("sunColor")) {
            Color col;
            c.OptColor(s, "sunColor", "scenery", col);
            sc.sunColor = col;
        }
        if (s.contains("sunIntensity")) {
            float v = 1.0f;
            c.OptNumber(s, "sunIntensity", "scenery", v);
            if (!(v >= 0.0f && v <= 4.0f)) c.Fail("scenery.sunIntensity", "must be between 0 and 4");
            sc.sunIntensity = v;
        }
        c.OptNumber(s, "snowfall", "scenery", sc.snowfall);
        // Checked even when the key is missing, so the default has to lie within 0..4 too.
        if (!(sc.snowfall >= 0.0f && sc.snowfall <= 4.0f)) c.Fail("scenery.snowfall", "must be between 0 and 4");
        c.OptBool(s, "snowAtStart", "scenery", sc.snowAtStart);
    }

    // The one place where collected problems decide the outcome. All of them are logged before the
    // content is dropped, so partly parsed content never reaches a caller.
    if (!c.problems.empty()) {
        for (auto& p : c.problems) Log::Error("Level content " + source + ": " + p);
        return std::nullopt;
    }
    return content;
}

// Each way to fail logs its own message and returns nothing: no such file, a file that cannot be
// read, or, from Parse, faulty content.
std::optional<LevelContent> LevelContent::Load(const std::string& name) {
    if (!Resources::JsonExists(name)) {
        Log::Error("Level content " + name + ": no file levels/" + name + ".json in the resources.");
        return std::nullopt;
    }
    // Passes the size limit along with the name, so the file's length is bounded here and the
    // lengths of its lists afterwards in Parse.
    auto read = Resources::ReadJson(name, LevelContentLimits::fileBytes);
    if (!read) {
        Log::Error("Level content " + name + ": the file is unusable: " + read.error);
        return std::nullopt;
    }
    return Parse(*read.doc, name);
}
