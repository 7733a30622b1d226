/*
 * Drives the strip of level tiles: opens the tiles the player has reached, scrolls page by page
 * and leads back to the theme selection. Start raises an unlock count of 0 to 1 before CheckLocks
 * reads it. The paging buttons change page, which ScrollToPage turns into a strip position through
 * StripXForPage. Going back takes two steps: LoadMenu fades out, then LoadOnBack swaps the panels
 * after a delay.
 */
#include "menus/MarloWindMainMenu.h"
#include "menus/ThemeLevelScreen.h"

#include <algorithm>
#include <string>

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "level/ScreenFade.h"
#include "menus/LoadCurrentLevel.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "presentation/BgFade.h"

ThemeLevelScreen::ThemeLevelScreen(int theme, float backDelay) : theme_(theme), backDelay_(backDelay) {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(ThemeLevelScreen, CheckLocks);
    REGISTER_METHOD(ThemeLevelScreen, LoadMenu);
    REGISTER_METHOD(ThemeLevelScreen, LoadOnBack);
    REGISTER_METHOD(ThemeLevelScreen, MoreGames);
    REGISTER_METHOD(ThemeLevelScreen, nextLevels);
    REGISTER_METHOD(ThemeLevelScreen, preLevels);
}

void ThemeLevelScreen::Start() {
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
    // Has to precede CheckLocks, which opens no tile for a count of 0; this way level 1 can be
    // played on the first visit.
    if (const char* key = PrefKeys::UnlockKeyForTheme(theme_))
        if (PlayerPrefs::GetInt(key) == 0) PlayerPrefs::SetInt(key, 1);
    CheckLocks();
    MarloWindMainMenu::currentSceneLoaded = "LevelSelection";
}

void ThemeLevelScreen::Update() {
    if (Text* t = totalCoinsTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void ThemeLevelScreen::CheckLocks() {
    const char* key = PrefKeys::UnlockKeyForTheme(theme_);
    if (!key) return;
    // Capped at the tile count: a stored 12 with ten tiles opens tiles 0 to 9. The loop only ever
    // opens, so later tiles keep the state they already had.
    const int unlocked = std::min(PlayerPrefs::GetInt(key), static_cast<int>(levels.size()));
    for (int i = 0; i < unlocked; ++i) {
        if (i < static_cast<int>(levelsL.size()))
            if (GameObject* lock = levelsL[i].get()) lock->SetActive(false);
        GameObject* tile = levels[i].get();
        if (!tile) continue;
        if (auto* tap = tile->GetComponent<LoadCurrentLevel>()) tap->SetEnabled(true);
        if (auto* box = tile->GetComponent<BoxCollider>()) box->SetEnabled(true);
    }
}

void ThemeLevelScreen::LoadMenu() {
    MenuClick();
    FadeOutScreen();
    Invoke("LoadOnBack", backDelay_);
}

void ThemeLevelScreen::LoadOnBack() {
    MenuClick();
    if (GameObject* m = modeselection.get()) m->SetActive(true);
    if (GameObject* p = parktheme.get()) p->SetActive(false);
    if (GameObject* p = mountaintheme.get()) p->SetActive(false);
    if (theme_ == 1)
        if (GameObject* p = newtheme.get()) p->SetActive(false);
    // The back button faded the screen out, but the scene stays: bring the theme selection back into view.
    if (BgFade* fade = BgFade::mee) fade->FadeIn();
}

void ThemeLevelScreen::MoreGames() {
    MenuClick();
}

// With ten tiles, four in view and a spacing of 3, maxFirst is 6. Page 1 starts at tile 3 (x =
// origin - 9), and pages 2 to 4 all start at tile 6 (x = origin - 18).
float ThemeLevelScreen::StripXForPage(int p) const {
    const int maxFirst = std::max(0, static_cast<int>(levels.size()) - tilesInView);
    const int first = std::clamp(p * kTilesPerPage, 0, maxFirst);
    return stripOrigin.x - tileSpacing * static_cast<float>(first);
}

void ThemeLevelScreen::nextLevels() {
    MenuClick();
    page = std::min(page + 1, kLastPage);
    ScrollToPage();
}

void ThemeLevelScreen::preLevels() {
    MenuClick();
    page = std::max(page - 1, 0);
    ScrollToPage();
}

void ThemeLevelScreen::ScrollToPage() {
    // The target comes from page, not from where the strip is now, so a press during a running
    // scroll still aims at an exact page position.
    if (GameObject* strip = allLevels.get())
        Tween::MoveLocalX(strip, StripXForPage(page), 0.35f).SetEase(EaseType::easeOutCubic);
}
