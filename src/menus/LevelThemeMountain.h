#pragma once
// Theme 2's level screen (mountain theme).
#include "menus/ThemeLevelScreen.h"

class LevelThemeMountain : public ThemeLevelScreen {
public:
    static inline LevelThemeMountain* _instance = nullptr;  // the live screen
    static inline int selectedLevel = 0;  // 1-based level of theme 2 being played; lasts the process

    LevelThemeMountain();
    ~LevelThemeMountain() override;

protected:
    void Awake() override;
};
