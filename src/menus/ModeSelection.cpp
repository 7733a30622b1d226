/*
 * Opens theme panels according to the saved "Unlock_Theme", which holds the highest open theme
 * number. Start seeds that value and clears the locks, and SelectLevel compares a tapped theme
 * with it, stores the choice and shows the panel from PanelOf. CheckLevels only ever hides locks,
 * so lowering the saved value does not bring one back on a live screen.
 */
#include "menus/ModeSelection.h"

#include <algorithm>
#include <string>

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

ModeSelection::ModeSelection() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(ModeSelection, CheckLevels);
    REGISTER_METHOD(ModeSelection, LoadOnBack);
}

void ModeSelection::Start() {
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
    // Only a missing key is seeded, so themes opened earlier stay open.
    if (!PlayerPrefs::HasKey(PrefKeys::Unlock_Theme)) PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 1);
    CheckLevels();
}

void ModeSelection::Update() {
    if (Text* t = totalCoinsTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void ModeSelection::CheckLevels() {
    const int unlocked = PlayerPrefs::GetInt(PrefKeys::Unlock_Theme);
    // Keeps the loop inside the list: with 3 locks, a saved 5 hides 3 and a negative value hides
    // none.
    const int n = std::clamp(unlocked, 0, static_cast<int>(lockimages.size()));
    for (int i = 0; i < n; ++i)
        if (GameObject* lock = lockimages[i].get()) lock->SetActive(false);
}

GameObject* ModeSelection::PanelOf(int theme) const {
    switch (theme) {
        case 1:
            return newtheme.get();
        case 2:
            return mountaintheme.get();
        case 3:
            return parktheme.get();
        default:
            return nullptr;
    }
}

void ModeSelection::SelectLevel(int themeno) {
    if (PlayerPrefs::GetInt(PrefKeys::Unlock_Theme) < themeno) {
        Log::Info("Theme " + std::to_string(themeno) + " is locked.", gameObject());
    } else {
        // Stored before the range test, so an unlocked number outside 1 to 3 is recorded but opens
        // no panel and plays no click.
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, themeno);
        if (themeno >= 1 && themeno <= 3) {
            if (GameObject* panel = PanelOf(themeno)) panel->SetActive(true);
            MenuClick();
        }
    }
    CheckLevels();
}

void ModeSelection::LoadOnBack() {
    MenuClick();
    SceneManager::LoadScene("Menu");
}
