#include "scenes/SceneRegistry.h"

#include "level/DriveSceneParts.h"
#include "park/MoneyManager.h"
#include "platform/core/Core.h"
#include "presentation/PresentationSceneParts.h"
#include "scenes/FlowScenes.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/RideStatsUI.h"
#include "scenes/ShowcaseScene.h"
#include "services/AdServices.h"
#include "services/OnlineServiceObjects.h"

void RegisterGameScenes() {
    // The first scene plays the splash, then opens build index 1 (the loading screen, which opens the
    // menu). Whatever lives for the whole run is made here too: the ad and online services and the park's
    // earner.
    SceneManager::RegisterScene("Start", 0, [](Scene& scene) {
        CreateAdServices();
        BuildStartScene(scene);
        MoneyManager::CreatePersistent();
        CreateOnlineServices();
    });
    RegisterFlowScenes();
    RegisterLevelScenes();
    RegisterDriveSceneParts();
    RegisterPresentationSceneParts();
    RideStatsUI::RegisterLevelScenePart();
    // Not part of the game's flow; reachable with --scene.
    SceneManager::RegisterScene("Showcase", -1, BuildShowcaseWithPanel);
    SceneManager::RegisterScene("Empty", -1, [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
    });
}
