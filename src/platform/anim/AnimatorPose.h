#pragma once
// A pose: rotations (and small offsets) of named child transforms relative to their rest pose.
// Bone names are interned to small ids so sampling a pose allocates nothing.
#include <array>
#include <functional>
#include <string>

#include "platform/math/Math.h"

class AnimatorBones {
public:
    // Id of a child transform name ("Head", "ArmL", ...); the same name always gets the same id.
    static int Id(const std::string& name);
    static const std::string& Name(int id);
    static int Count();
};

struct AnimatorPose {
    struct Entry {
        int bone;
        Quaternion rotation;  // applied after the rest rotation, in the bone's parent space
        Vector3 offset;       // added to the rest local position
    };
    static constexpr int kMaxBones = 16;

    // Sets a bone (replacing an earlier entry for it). Bones past kMaxBones are dropped.
    void Set(int bone, const Quaternion& rotation, const Vector3& offset = Vector3::zero);
    const Entry* Find(int bone) const;
    void Clear() { count = 0; }

    std::array<Entry, kMaxBones> entries{};
    int count = 0;
};

// Samples a pose at a time in seconds since the state began (already scaled by the animator's speed;
// wrapped to the state's length for looping states).
using PoseFunction = std::function<void(float time, AnimatorPose& out)>;
