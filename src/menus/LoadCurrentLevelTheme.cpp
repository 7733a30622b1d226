/*
 * Stores the level at once on a tap and leaves the scene change to a delayed LoadNext.
 */
#include "menus/LoadCurrentLevelTheme.h"

#include "level/ScreenFade.h"
#include "menus/LevelThemeMountain.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

LoadCurrentLevelTheme::LoadCurrentLevelTheme() {
    SetCallbacks(0);
    REGISTER_METHOD(LoadCurrentLevelTheme, LoadNext);
}

void LoadCurrentLevelTheme::Start() {
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
}

void LoadCurrentLevelTheme::OnMouseDown() {
    MenuClick();
    LevelThemeMountain::selectedLevel = currentLevel;
    FadeOutScreen();
    // The 0.3 s wait gives the fade time to show before the scene changes; the name must match the
    // one registered in the constructor.
    Invoke("LoadNext", 0.3f);
}

void LoadCurrentLevelTheme::LoadNext() {
    MarlowindLoading::nextlevel = "CoasterSelection";
    SceneManager::LoadScene("Loading");
}
