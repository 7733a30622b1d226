#pragma once
// The splash, the main menu, settings and the theme intro.
#include <string>
#include <vector>

#include "platform/math/Math.h"

struct Scene;

// Registers "Menu" (2), "Settings" (3) and "Entro_00" (12).
void RegisterMenuScenes();

// The first scene (build index 0): the splash video, then build index 1.
void BuildStartScene(Scene& scene);
void BuildMenuScene(Scene& scene);
void BuildSettingsScene(Scene& scene);
void BuildIntroScene(Scene& scene);

// Centre line of the intro's ride, world metres, about one metre apart.
std::vector<Vector3> IntroRidePath();
