#pragma once
// The scenes between levels: the loading screen, the two result screens, and stand-ins for the park and
// coaster selection until those screens exist.
struct Scene;

// Registers "Loading" (1), the menu scenes ("Menu" 2, "Settings" 3, "Entro_00" 12), "CoasterSelection" (4), "Build" (5), "LevelComplete" (9) and
// "LevelFailed" (10).
void RegisterFlowScenes();

void BuildLoadingScene(Scene& scene);
void BuildLevelCompleteScene(Scene& scene);
void BuildLevelFailedScene(Scene& scene);
// A screen that shows its name and leads back into the level flow.
void BuildCoasterSelectionPlaceholder(Scene& scene);
void BuildBuildPlaceholder(Scene& scene);
