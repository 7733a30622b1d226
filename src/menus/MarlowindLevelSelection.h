#pragma once
// Theme 1's level screen (classic theme).
#include "menus/ThemeLevelScreen.h"

class MarlowindLevelSelection : public ThemeLevelScreen {
public:
    static inline MarlowindLevelSelection* _instance = nullptr;  // the live screen
    static inline int selectedLevel = 0;  // 1-based level of theme 1 being played; lasts the process

    MarlowindLevelSelection();
    ~MarlowindLevelSelection() override;

protected:
    void Awake() override;
    void Start() override;
};
