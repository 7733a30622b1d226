// The controller's calls into other level parts (throttle, cameras, banners, loading screen), kept apart
// so the core flow reads without them.
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/core/Core.h"

void GameManager::HandTracksToSpeedControl() {}

void GameManager::SetTiltEnabled(bool /*on*/) {}

void GameManager::SwitchFollowCamera(int /*index*/) {}

void GameManager::ShowBanner(CrashPopupHandler* /*banner*/) {}

void GameManager::LoadThroughLoading(const std::string& scene) {
    (void)scene;
    SceneManager::LoadScene("Loading");
}
