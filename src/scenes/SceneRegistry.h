#pragma once

// Registers every scene of the game with its name and build index.
void RegisterGameScenes();
