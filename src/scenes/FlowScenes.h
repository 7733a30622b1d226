#pragma once
// The scenes between levels: the loading screen, the result screens, the menus, the selection scenes and
// the park.
struct Scene;

// Registers "Loading" (1), the menu scenes ("Menu" 2, "Settings" 3, "Entro_00" 12), "CoasterSelection" (4),
// "Build" (5), "LevelComplete" (9), "LevelFailed" (10) and "LevelSelection" (11).
void RegisterFlowScenes();

void BuildLoadingScene(Scene& scene);
void BuildLevelCompleteScene(Scene& scene);
void BuildLevelFailedScene(Scene& scene);
