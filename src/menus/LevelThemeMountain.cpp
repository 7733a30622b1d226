/*
 * Publishes itself in Awake; destruction clears the pointer only if it is still its own.
 */
#include "menus/LevelThemeMountain.h"

LevelThemeMountain::LevelThemeMountain() : ThemeLevelScreen(2, 0.3f) {}

LevelThemeMountain::~LevelThemeMountain() {
    if (_instance == this) _instance = nullptr;
}

void LevelThemeMountain::Awake() {
    _instance = this;
}
