#pragma once
// Theme 2's level screen. For now only the level number the level scene reads.
#include "platform/core/Behaviour.h"

class LevelThemeMountain : public Behaviour {
public:
    static inline int selectedLevel = 0;  // 1-based level of theme 2 being played
};
