#pragma once
// The park scene "Build": the player's amusement park with its eight plots, the camera that flies to
// each one and the buy and upgrade panels.
struct Scene;

void BuildBuildScene(Scene& scene);
