#pragma once
// Procedural poses for the game's figures and moving parts. A person has the children "Head", "Body",
// "ArmL", "ArmR", "LegL", "LegR" (facing +z, y up, limbs hanging down from their joints); a ride part
// has "Rotor"; a gate has "Gate" (or a pair "GateL" and "GateR") hinged about y.
#include <string>
#include <vector>

#include "platform/anim/AnimatorPose.h"

class AnimatorPoses {
public:
    // A pose by name: "Idle", "Walk", "Sit", "SitLook", "Cheer", "Wave", "Die", "Fall", "Spin", "Open",
    // "Closed". Unknown names give an empty pose (everything at rest) and log an error.
    static PoseFunction Get(const std::string& name);
    // Length in seconds of one cycle of a named pose (its natural state length).
    static float Length(const std::string& name);
    // Later poses override the bones of earlier ones ("Sit" legs with "Cheer" arms).
    static PoseFunction Combine(std::vector<PoseFunction> layers);
    // Turns a child about a local axis at a rate (degrees per second at speed 1).
    static PoseFunction Spin(const std::string& bone, const Vector3& axis, float degreesPerSecond);
};
