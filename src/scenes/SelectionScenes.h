#pragma once
// The selection scenes: "LevelSelection" (theme, then level) and "CoasterSelection".
//
// Object names (tap them by name through ScriptedInputBackend):
//   LevelSelection, theme panel "modeselection": "ClassicBtn", "MountainBtn", "ParkBtn" (theme buttons,
//     locks "lock1".."lock3"), "backBtn" (to the menu), coin text "totalCoinsTxt".
//   Each theme's level panel ("newtheme", "mountaintheme", "parktheme"; one shown at a time):
//     3D tiles "Level1".."Level10" (box colliders; tappable once unlocked), lock overlays "Lock1".."Lock10",
//     "LevelBack" (back to the themes), "preLevels", "nextLevels" (paging: three tiles a page, four in
//     view), coin text "totalCoinsTxt".
//   CoasterSelection: "prevBtn", "nextBtn" (carousel arrows), "buyBtn", "continueBtn",
//     "watchVideoToUnlockBtn", "backBtn", "homeBtn", "addCoinsBtn" (opens the coins popup), coins popup
//     "watchVideoObj" with panel "watchVideoPopUp", "watchVideoForCoinsBtn" and "closeCoinsBtn"; models
//     "CoasterDisplay1".."CoasterDisplay5" with lock icons "CoasterLock1".."CoasterLock5".
#include <optional>

#include "platform/math/Math.h"

struct Scene;

inline constexpr int kLevelSelectionBuildIndex = 11;
inline constexpr int kCoasterSelectionBuildIndex = 4;

// Registers "LevelSelection" (11) and "CoasterSelection" (4).
void RegisterSelectionScenes();

void BuildLevelSelectionScene(Scene& scene);
void BuildCoasterSelectionScene(Scene& scene);

// Where level tile `level` of the panel now shown is on screen (pixels, origin bottom-left), locked or
// not; none when no panel is shown or the tile is off screen. A tap there reaches the tile as a
// player's would.
std::optional<Vector2> LevelTileScreenPoint(int level);
