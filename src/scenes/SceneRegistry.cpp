#include "scenes/SceneRegistry.h"

#include "platform/core/Core.h"

void RegisterGameScenes() {
    // Until the game's own scenes exist the first scene is an empty stage.
    SceneManager::RegisterScene("Empty", 0, [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
    });
}
