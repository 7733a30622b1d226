/*
 * Turns a level's content into the trigger marks and switch choice a driving policy works from.
 * Load settles the switch first, because the branch it picks decides which triggers are kept; it
 * then places each kept trigger in the world and sorts the marks by ride order. Both early returns
 * hand back a map with no marks and no switch preference.
 */
#include "app/AutoplayMap.h"

#include <algorithm>

#include "content/LevelContent.h"
#include "level/GameManager.h"
#include "platform/core/Log.h"

namespace {

// Volumes that end the level when the train reaches them: the routes holding them are wrong turns.
bool IsWrongTurn(const std::string& name) {
    return name == "trackCrossedTrigger" || name == "levelFailedTrigger";
}

}  // namespace

AutoplayMap AutoplayMap::Load(int theme, int level) {
    AutoplayMap map;
    const std::string name = GameManager::ContentName(theme, GameManager::ContentLevel(theme, level));
    if (name.empty()) return map;
    auto content = LevelContent::Load(name);
    if (!content) {
        Log::Warning("Autoplay: no content " + name + " to read; driving without a map");
        return map;
    }

    auto routeHasWrongTurn = [&](const std::string& route) {
        return std::any_of(
            content->triggers.begin(), content->triggers.end(),
            [&](const LevelTriggerData& t) { return t.at.route == route && IsWrongTurn(t.name); });
    };
    std::string takenBranch;  // the branch the switch should send the train down, if any
    if (content->trackSwitch) {
        const auto& alts = content->trackSwitch->alternatives;
        bool anyWrong = false;
        int good = -1;
        for (size_t i = 0; i < alts.size(); ++i) {
            const bool wrong = routeHasWrongTurn(alts[i]);
            anyWrong = anyWrong || wrong;
            if (!wrong && good < 0) good = static_cast<int>(i);
        }
        // A preference needs both a route to avoid and one to take. If each alternative holds a
        // wrong turn, good is still -1 and goodSwitch keeps its default.
        if (anyWrong && good >= 0) {
            map.goodSwitch = good;
            if (alts[good] != "main") takenBranch = alts[good];
        }
    }

    for (const LevelTriggerData& t : content->triggers) {
        float order = static_cast<float>(t.at.piece) + t.at.t;
        if (t.at.route != "main") {
            if (t.at.route != takenBranch) continue;  // a route the train will not ride
            const LevelRouteData* branch = content->Route(t.at.route);
            // Piece numbers restart on a branch, so they are shifted past the piece it leaves
            // from: with from = 4, piece 0 at t = 0.5 becomes 5.5.
            order += static_cast<float>(branch ? branch->from + 1 : 0);
        }
        auto pose = content->PoseAt(t.at);
        if (!pose) continue;
        map.marks.push_back(Mark{t.name, pose->position, pose->rotation * Vector3::forward, order});
    }
    // Marks of equal order keep the sequence the content lists them in.
    std::stable_sort(map.marks.begin(), map.marks.end(),
                     [](const Mark& a, const Mark& b) { return a.order < b.order; });
    return map;
}
