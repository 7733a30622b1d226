#pragma once
// Theme 3's level screen (park theme).
#include "menus/ThemeLevelScreen.h"

class LevelthemPark : public ThemeLevelScreen {
public:
    static inline LevelthemPark* _instance = nullptr;  // the live screen
    static inline int selectedLevel = 0;  // 1-based level of theme 3 being played; lasts the process

    LevelthemPark();
    ~LevelthemPark() override;

protected:
    void Awake() override;
};
