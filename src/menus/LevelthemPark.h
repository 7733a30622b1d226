#pragma once
// Theme 3's level screen. For now only the level number the level scene reads.
#include "platform/core/Behaviour.h"

class LevelthemPark : public Behaviour {
public:
    static inline int selectedLevel = 0;  // 1-based level of theme 3 being played
};
