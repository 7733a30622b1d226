#pragma once
// Theme 1's level screen. For now only the level number the level scene reads.
#include "platform/core/Behaviour.h"

class MarlowindLevelSelection : public Behaviour {
public:
    static inline int selectedLevel = 0;  // 1-based level of theme 1 being played
};
