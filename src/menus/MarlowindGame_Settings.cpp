/*
 * Applies each setting at once and stores it in PlayerPrefs, so the choice survives the scene and
 * the run. Sound is kept as a flag where 0 means on, and the two music buttons are shown in turn
 * to match it. Quality goes straight to the engine and is read back by ApplySavedQuality. Both
 * ways out fade the screen and end in LoadMenu.
 */
#include "menus/MarlowindGame_Settings.h"

#include "level/PrefKeys.h"
#include "level/ScreenFade.h"
#include "menus/MenuMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdController.h"

MarlowindGame_Settings::MarlowindGame_Settings() {
    SetCallbacks(0);
    REGISTER_METHOD(MarlowindGame_Settings, CheckButtons);
    REGISTER_METHOD(MarlowindGame_Settings, MusicOff);
    REGISTER_METHOD(MarlowindGame_Settings, MusicOn);
    REGISTER_METHOD(MarlowindGame_Settings, OnLow);
    REGISTER_METHOD(MarlowindGame_Settings, OnMedium);
    REGISTER_METHOD(MarlowindGame_Settings, OnHigh);
    REGISTER_METHOD(MarlowindGame_Settings, LoadBack);
    REGISTER_METHOD(MarlowindGame_Settings, LoadHome);
    REGISTER_METHOD(MarlowindGame_Settings, LoadMenu);
}

MarlowindGame_Settings::~MarlowindGame_Settings() {
    // Cleared just when this object is still the registered one, so a newer screen keeps its
    // pointer.
    if (_instance == this) _instance = nullptr;
}

void MarlowindGame_Settings::Start() {
    _instance = this;
    CheckButtons();
    if (auto* ads = AdController::instance) {
        ads->ShowMediumBannerAd();
        ads->ShowBannerAd();
    }
}

void MarlowindGame_Settings::CheckButtons() {
    const bool soundOn = PlayerPrefs::GetInt(PrefKeys::soundKey) == 0;
    // With soundKey at 1 the sound is off, so music_On is offered and music_Off is hidden.
    if (GameObject* on = music_On.get()) on->SetActive(!soundOn);
    if (GameObject* off = music_Off.get()) off->SetActive(soundOn);
}

void MarlowindGame_Settings::SetMenuMusicMuted(bool muted) {
    // The music object is looked up by name because it is not part of this screen. If it or its
    // source is absent, the stored flag is still set.
    if (GameObject* music = GameObject::Find(MenuMusic::kObjectName))
        if (auto* source = music->GetComponent<AudioSource>()) source->mute = muted;
}

void MarlowindGame_Settings::MusicOff() {
    // The faces are swapped directly, giving the same picture CheckButtons would draw for a
    // soundKey of 1.
    if (GameObject* on = music_On.get()) on->SetActive(true);
    if (GameObject* off = music_Off.get()) off->SetActive(false);
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    SetMenuMusicMuted(true);
}

void MarlowindGame_Settings::MusicOn() {
    if (GameObject* on = music_On.get()) on->SetActive(false);
    if (GameObject* off = music_Off.get()) off->SetActive(true);
    PlayerPrefs::SetInt(PrefKeys::soundKey, 0);
    SetMenuMusicMuted(false);
}

void MarlowindGame_Settings::ChooseQuality(int level) {
    QualitySettings::SetQualityLevel(level, true);
    // Saved beside the engine call so that ApplySavedQuality can restore the level, which it
    // accepts from 2 to 4.
    PlayerPrefs::SetInt(PrefKeys::cdQuality, level);
}

void MarlowindGame_Settings::ApplySavedQuality() {
    // Tested separately because a missing key must leave the engine's own default in place instead
    // of being read as a level.
    if (!PlayerPrefs::HasKey(PrefKeys::cdQuality)) return;
    const int level = PlayerPrefs::GetInt(PrefKeys::cdQuality);
    if (level < kLow || level > kHigh) return;  // a hand-edited store must not reach the renderer
    QualitySettings::SetQualityLevel(level, true);
}

void MarlowindGame_Settings::OnLow() {
    ChooseQuality(kLow);
}
void MarlowindGame_Settings::OnMedium() {
    ChooseQuality(kMedium);
}
void MarlowindGame_Settings::OnHigh() {
    ChooseQuality(kHigh);
}

void MarlowindGame_Settings::LoadBack() {
    FadeOutScreen();
    // The quarter second lets the fade be seen before the scene changes; LoadHome uses the same
    // path with no delay.
    Invoke("LoadMenu", 0.25f);
}

void MarlowindGame_Settings::LoadHome() {
    FadeOutScreen();
    Invoke("LoadMenu", 0.0f);
}

void MarlowindGame_Settings::LoadMenu() {
    SceneManager::LoadScene("Menu");
    // Takes down the medium banner that Start put up; the ordinary banner is left showing.
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}
