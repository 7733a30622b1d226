#pragma once
// The game's part of starting a run: what it registers with every new engine (procedural models, the
// synthesised clips, the track's source meshes). The engine itself knows nothing of the game.

// Registers the game's content with the current engine's resources; what is there already is kept.
// Headless: sounds are made when first read (nobody hears them).
void RegisterGameContent(bool headless = false);
// Makes every Platform created from now on register the game's content as it starts.
void InstallGameStartup();
