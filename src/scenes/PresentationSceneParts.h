#pragma once
// The level scene's cameras, passengers, effects, sounds and the theme's look, built as one part of the
// level scene.
struct LevelSceneRefs;

// Builds the follow camera rig with its pivot on the train, the tilt camera, the opening camera on the
// main camera, the driver camera, weather, praise texts, the effect sounds, passengers, and the theme's
// light, sky, scenery, start station and park; fills the refs it owns (cartcamera, driverCam, maincamera
// when missing, snowparticle, rainPrefab, encouragementTxt, named "AllSounds", "SoundController", "BgSound").
void BuildPresentation(LevelSceneRefs& refs);
// The theme's look alone: sun, sky and fog defaults, trees and rocks along the track, the start station
// and the park at the end of the ride. Part of BuildPresentation.
void BuildPresentationScenery(LevelSceneRefs& refs);
// Adds BuildPresentation to the level scene's parts (after the train and HUD), and gives the trigger
// volumes "RainStart", "RainStop", "Praise" and "Fireworks" their effects when level content builds them.
void RegisterPresentationSceneParts();
