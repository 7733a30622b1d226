/*
 * Interns bone names in one table shared by the whole process, and keeps a pose as a short
 * unsorted list searched from the start. Ids are positions in the name list, so names are never
 * removed.
 */
#include "platform/anim/AnimatorPose.h"

#include <unordered_map>
#include <vector>

namespace {
struct BoneTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on first call, so static initialisers elsewhere can intern names too.
BoneTable& Table() {
    static BoneTable t;
    return t;
}
}  // namespace

int AnimatorBones::Id(const std::string& name) {
    BoneTable& t = Table();
    // The size before the insert becomes the new id, so the first name gets 0.
    auto [it, added] = t.ids.try_emplace(name, static_cast<int>(t.names.size()));
    if (added) t.names.push_back(name);
    return it->second;
}

const std::string& AnimatorBones::Name(int id) {
    static const std::string kNone;
    const BoneTable& t = Table();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : kNone;
}

int AnimatorBones::Count() {
    return static_cast<int>(Table().names.size());
}

void AnimatorPose::Set(int bone, const Quaternion& rotation, const Vector3& offset) {
    for (int i = 0; i < count; ++i)
        if (entries[i].bone == bone) {
            entries[i].rotation = rotation;
            entries[i].offset = offset;
            return;
        }
    // A full pose still accepts changes to bones it already holds.
    if (count < kMaxBones) entries[count++] = Entry{bone, rotation, offset};
}

const AnimatorPose::Entry* AnimatorPose::Find(int bone) const {
    for (int i = 0; i < count; ++i)
        if (entries[i].bone == bone) return &entries[i];
    return nullptr;
}
