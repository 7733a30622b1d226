#include "scenes/SceneRegistry.h"

#include "level/DriveSceneParts.h"
#include "platform/core/Core.h"
#include "presentation/PresentationSceneParts.h"
#include "scenes/FlowScenes.h"
#include "scenes/LevelScene.h"
#include "scenes/ShowcaseScene.h"
#include "services/OnlineServiceObjects.h"

void RegisterGameScenes() {
    // The first scene hands straight over to build index 1 (the loading screen, which opens the menu)
    // until the splash video exists.
    SceneManager::RegisterScene("Start", 0, [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        CreateOnlineServices();
        SceneManager::LoadScene(1);
    });
    RegisterFlowScenes();
    RegisterLevelScenes();
    RegisterDriveSceneParts();
    RegisterPresentationSceneParts();
    // Not part of the game's flow; reachable with --scene.
    SceneManager::RegisterScene("Showcase", -1, BuildShowcaseWithPanel);
    SceneManager::RegisterScene("Empty", -1, [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
    });
}
