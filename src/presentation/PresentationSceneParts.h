#pragma once
// The level scene's cameras, passengers, effects, sounds and the theme's look, built as one part of the
// level scene.
struct LevelSceneRefs;

// Builds the follow camera rig with its pivot on the train, the tilt camera, the opening camera on the
// main camera, the driver camera, weather, praise texts, the effect sounds, passengers, and the theme's
// ground, sky, light, scenery, stations and park; fills the refs it owns.
void BuildPresentation(LevelSceneRefs& refs);
// Adds BuildPresentation to the level scene's parts (after the train and HUD).
void RegisterPresentationSceneParts();
