#pragma once
// The level number of each theme lives in that theme's level screen (a static that lasts the process);
// the screens between levels read and write it by theme number.
#include <string>

#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"

struct ThemeLevel {
    // The static selectedLevel of theme 1, 2 or 3's level screen; 0 for any other theme.
    static int Get(int theme) {
        switch (theme) {
            case 1:
                return MarlowindLevelSelection::selectedLevel;
            case 2:
                return LevelThemeMountain::selectedLevel;
            case 3:
                return LevelthemPark::selectedLevel;
            default:
                return 0;
        }
    }
    // Sets it; other themes have none and nothing changes.
    static void Set(int theme, int level) {
        switch (theme) {
            case 1:
                MarlowindLevelSelection::selectedLevel = level;
                break;
            case 2:
                LevelThemeMountain::selectedLevel = level;
                break;
            case 3:
                LevelthemPark::selectedLevel = level;
                break;
            default:
                break;
        }
    }
    // The theme's level scene, empty for any other theme.
    static std::string Scene(int theme) {
        switch (theme) {
            case 1:
                return "InGame1";
            case 2:
                return "InGame2";
            case 3:
                return "InGame";
            default:
                return {};
        }
    }
};
