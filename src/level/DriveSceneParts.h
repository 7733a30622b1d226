#pragma once
// The level scene's train and HUD controls, built as one part of the level scene.
struct LevelSceneRefs;

// Builds the carts "Cart1".."CartN" with their couplings and checks, the coaster models, the train
// controller, "Control" with the throttle, and the HUD's driving controls; fills the refs it owns.
void BuildTrainAndHud(LevelSceneRefs& refs);
// Adds BuildTrainAndHud to the level scene's parts.
void RegisterDriveSceneParts();
