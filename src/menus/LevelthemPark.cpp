/*
 * Registers in Awake and, when destroyed, leaves a newer screen's registration alone.
 */
#include "menus/LevelthemPark.h"

LevelthemPark::LevelthemPark() : ThemeLevelScreen(3, 0.3f) {}

LevelthemPark::~LevelthemPark() {
    if (_instance == this) _instance = nullptr;
}

void LevelthemPark::Awake() {
    _instance = this;
}
