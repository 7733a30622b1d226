#pragma once
// What the careful policy knows of a level before it drives it, read from the level's content file: the
// trigger volumes along the track in ride order, and which alternative of the track switch avoids the
// wrong track.
#include <string>
#include <vector>

#include "platform/math/Math.h"

struct AutoplayMap {
    struct Mark {
        std::string name;  // the trigger's dispatch name ("speedCheck", "TiltRight", ...)
        Vector3 position;  // world
        Vector3 forward;   // world direction of travel at the mark
        float order = 0;   // ride order along its route
    };
    std::vector<Mark> marks;  // sorted by order
    int goodSwitch = -1;      // alternative to choose at the switch; -1: no switch or no preference

    // The map of a theme's level from its content file; empty (logged) when there is none.
    static AutoplayMap Load(int theme, int level);
};
