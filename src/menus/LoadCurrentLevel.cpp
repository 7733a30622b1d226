/*
 * Stores the tapped level, then opens coaster selection; OnMouseDown goes there directly, while
 * LoadNext passes through the loading screen and stores no level itself.
 */
#include "menus/LoadCurrentLevel.h"

#include "level/PrefKeys.h"
#include "level/ScreenFade.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/FirebaseInit.h"

LoadCurrentLevel::LoadCurrentLevel() {
    SetCallbacks(0);
    REGISTER_METHOD(LoadCurrentLevel, LoadNext);
}

void LoadCurrentLevel::Start() {
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
}

void LoadCurrentLevel::OnMouseDown() {
    MenuClick();
    // The theme's static serves the running process and the preference store keeps its own copy; a
    // theme outside 1 to 3 updates only the latter.
    ThemeLevel::Set(PlayerPrefs::GetInt(PrefKeys::SelectTheme), currentLevel);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, currentLevel);
    FadeOutScreen();
    SceneManager::LoadScene("CoasterSelection");
}

void LoadCurrentLevel::LoadNext() {
    MarlowindLoading::nextlevel = "CoasterSelection";
    SceneManager::LoadScene("Loading");
    if (FirebaseInit* analytics = FirebaseInit::instance) analytics->LevelStart(currentLevel);
}
