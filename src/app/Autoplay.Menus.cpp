// The autoplay driver's way into a level through the menus, by taps alone: the splash plays, Play, the
// theme's card, the strip paged until the level's tile is in view, the tile, continue on the coaster
// on display, and the intro's skip when it shows. It reads what a player sees (which screen is up,
// which locks show) and writes no preference of its own.
#include "app/Autoplay.h"

#include <cmath>
#include <iostream>
#include <string>

#include "level/GameManager.h"
#include "level/ThemeLevel.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Camera.h"
#include "scenes/LevelScene.h"
#include "scenes/SelectionScenes.h"

namespace {

constexpr int kSettledFrames = 6;       // frames a control must stand still before it is tapped
constexpr int kRetapFrames = 60;        // frames between taps on a control that is still there
constexpr int kLookFrames = 10;         // frames a screen is given to set its locks before they are read
constexpr float kLeaveSeconds = 30.0f;  // real s of trying the pause page before going home directly

const char* const kThemeButtons[] = {"ClassicBtn", "MountainBtn", "ParkBtn"};
const char* const kThemePanels[] = {"newtheme", "mountaintheme", "parktheme"};

bool Shown(const std::string& name) {
    return GameObject::Find(name) != nullptr;
}

bool IsLevelScene(const std::string& scene) {
    for (int t = 1; t <= 3; ++t)
        if (scene == ThemeLevel::Scene(t)) return true;
    return false;
}

// Whether the named tile lies off the left edge of the view (the strip then pages back).
bool TileLeftOfView(const std::string& tile) {
    GameObject* go = GameObject::Find(tile);
    Camera* cam = Camera::current();
    return go && cam && cam->WorldToScreenPoint(go->transform()->position()).x < 0.0f;
}

}  // namespace

void AutoplayDriver::StartMenuRoute() {
    phase_ = Phase::Menus;
    framesInPhase_ = 0;
    levelScene_ = ThemeLevel::Scene(options_.theme);
    GameManager::contentProblem.clear();
    routeScene_.clear();
    routePanel_.clear();
    sceneFrames_ = panelFrames_ = 0;
    tappedTile_ = false;
    routeSeconds_ = inLevelSeconds_ = 0.0f;
    settleName_.clear();
    continued_ = false;
}

bool AutoplayDriver::TapWhenSettled(ScriptedInputBackend& input, const std::string& name) {
    const auto p = ScriptedInputBackend::ScreenPointOf(name);
    if (name != settleName_ || !p) {
        settleName_ = p ? name : std::string();
        settleFrames_ = 0;
        sinceTap_ = kRetapFrames;
        if (p) settleX_ = p->x, settleY_ = p->y;
        return false;
    }
    const bool still = std::abs(p->x - settleX_) < 0.5f && std::abs(p->y - settleY_) < 0.5f;
    settleFrames_ = still ? settleFrames_ + 1 : 0;
    settleX_ = p->x;
    settleY_ = p->y;
    ++sinceTap_;
    if (settleFrames_ < kSettledFrames || sinceTap_ < kRetapFrames) return false;
    sinceTap_ = 0;
    return input.Tap(name);
}

bool AutoplayDriver::AnswerDialog(ScriptedInputBackend& input) {
    // As a player would: accept consent, decline a rating, dismiss an update prompt, close an ad.
    for (auto [dialog, answer] :
         {std::pair{"PermissionDialog", "PermissionAllow"}, std::pair{"ConsentForm", "ConsentAccept"},
          std::pair{"RatePopUp", "CloseRateBtn"},
          std::pair{"AppUpdatePopup", "CloseUpdateBtn"}, std::pair{"AdCloseButton", "AdCloseButton"}})
        if (Shown(dialog) && Shown(answer)) {
            TapWhenSettled(input, answer);
            return true;
        }
    return false;
}

void AutoplayDriver::RouteThroughMenus() {
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene != routeScene_) {
        routeScene_ = scene;
        sceneFrames_ = 0;
        settleName_.clear();
    }
    ++sceneFrames_;
    routeSeconds_ += Time::unscaledDeltaTime;
    if (routeSeconds_ > options_.menuSecondsLimit) {
        Report("stuck", 0, "the menus did not lead into the level (left in \"" + scene + "\")");
        return;
    }
    ScriptedInputBackend* input = Scripted();
    if (!input) return;

    if (scene == levelScene_ && tappedTile_) {
        BeginPlaying();
        return;
    }
    if (IsLevelScene(scene)) {
        LeaveLevel(*input);  // an earlier level that was left standing
        return;
    }
    inLevelSeconds_ = 0.0f;
    if (sceneFrames_ < kLookFrames) return;  // let the screen start and lay itself out
    if (AnswerDialog(*input)) return;
    if (scene == "Menu")
        TapWhenSettled(*input, "LoadOnPlay");
    else if (scene == "LevelSelection")
        RouteInLevelSelection(*input);
    else if (scene == "CoasterSelection")
        TapWhenSettled(*input, "continueBtn");  // the coaster on display is owned: the first one is
    else if (scene == "Entro_00")
        TapWhenSettled(*input, "Skip");  // shows after a while
    else if (scene == "LevelComplete" || scene == "LevelFailed")
        TapWhenSettled(*input, "homeBtn");
    else if (scene == "Build")
        TapWhenSettled(*input, "Back");
    else if (scene == "Settings")
        TapWhenSettled(*input, "LoadBack");
    // The splash and the loading screen lead on by themselves.
}

void AutoplayDriver::RouteInLevelSelection(ScriptedInputBackend& input) {
    const int theme = options_.theme, level = currentLevel();
    std::string panel;
    if (Shown("modeselection"))
        panel = "modeselection";
    else
        for (const char* p : kThemePanels)
            if (Shown(p)) panel = p;
    if (panel != routePanel_) {
        routePanel_ = panel;
        panelFrames_ = 0;
    }
    if (++panelFrames_ < kLookFrames) return;  // a panel sets its locks when it first shows

    if (panel == "modeselection") {
        if (Shown("lock" + std::to_string(theme))) {
            const std::string why = "theme " + std::to_string(theme) + " is not unlocked yet";
            std::cerr << "coaster: autoplay: " << why << "\n";
            Report("locked", 0, why);
            return;
        }
        TapWhenSettled(input, kThemeButtons[theme - 1]);
        return;
    }
    if (panel != kThemePanels[theme - 1]) {
        if (!panel.empty()) TapWhenSettled(input, "LevelBack");
        return;
    }
    if (Shown("Lock" + std::to_string(level))) {
        const std::string why =
            "level " + std::to_string(level) + " of theme " + std::to_string(theme) + " is not unlocked yet";
        std::cerr << "coaster: autoplay: " << why << "\n";
        Report("locked", 0, why);
        return;
    }
    const std::string tile = "Level" + std::to_string(level);
    if (!LevelTileScreenPoint(level)) {
        // Off the strip's visible part: page towards it.
        TapWhenSettled(input, TileLeftOfView(tile) ? "preLevels" : "nextLevels");
        return;
    }
    if (TapWhenSettled(input, tile)) tappedTile_ = true;
}

void AutoplayDriver::LeaveLevel(ScriptedInputBackend& input) {
    // As a player would: pause, then home. A level whose pause button never shows (a lesson holding the
    // screen) goes home as that button would.
    inLevelSeconds_ += Time::unscaledDeltaTime;
    if (inLevelSeconds_ > kLeaveSeconds) {
        Log::Info("Autoplay: the pause page did not lead home; going to the menu as its home button does");
        Time::timeScale = 1.0f;
        SceneManager::LoadScene("Menu");
        inLevelSeconds_ = 0.0f;
        return;
    }
    if (Shown(LevelHud::pausePage))
        TapWhenSettled(input, "homeBtn");
    else
        TapWhenSettled(input, LevelHud::pauseButton);
}
