#pragma once
// The scenes between levels: the loading screen, the two result screens, the selection scenes, and
// stand-ins for the menu and the park until those screens exist.
struct Scene;

// Registers "Loading" (1), "Menu" (2), "CoasterSelection" (4), "Build" (5), "LevelComplete" (9),
// "LevelFailed" (10) and "LevelSelection" (11).
void RegisterFlowScenes();

void BuildLoadingScene(Scene& scene);
void BuildLevelCompleteScene(Scene& scene);
void BuildLevelFailedScene(Scene& scene);
// A screen that shows its name and leads back into the level flow.
void BuildMenuPlaceholder(Scene& scene);
void BuildBuildPlaceholder(Scene& scene);
