#pragma once
// The settings screen: sound on and off, graphics quality low / medium / high, back to the menu.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class MarlowindGame_Settings : public Behaviour {
public:
    static inline MarlowindGame_Settings* _instance = nullptr;
    // Quality levels the three buttons pick.
    static constexpr int kLow = 2, kMedium = 3, kHigh = 4;

    MarlowindGame_Settings();
    ~MarlowindGame_Settings() override;

    // Each face shows the action it performs: music_On turns sound on, music_Off turns it off.
    Ref<GameObject> music_On;
    Ref<GameObject> music_Off;

    void CheckButtons();
    void MusicOff();
    void MusicOn();
    void OnLow();
    void OnMedium();
    void OnHigh();
    void LoadBack();
    void LoadHome();
    void LoadMenu();

    // Puts the engine at the quality level kept from an earlier run; nothing kept or a value no button
    // offers leaves the engine's default. Called once when the game starts.
    static void ApplySavedQuality();

protected:
    void Start() override;

private:
    static void SetMenuMusicMuted(bool muted);
    static void ChooseQuality(int level);
};
