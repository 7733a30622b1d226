#include "scenes/SceneRegistry.h"

#include "platform/core/Core.h"
#include "scenes/ShowcaseScene.h"

void RegisterGameScenes() {
    // Until the game's own scenes exist the showcase opens the game.
    SceneManager::RegisterScene("Showcase", 0, BuildShowcaseWithPanel);
    SceneManager::RegisterScene("Empty", 1, [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
    });
}
