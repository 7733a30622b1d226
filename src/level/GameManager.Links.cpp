// The controller's calls into other level parts (throttle, cameras, banners, loading screen), kept apart
// so the core flow reads without them.
#include "level/GameManager.h"

#include "level/CrashPopupHandler.h"
#include "level/LevelManager.h"
#include "level/SpeedControl.h"
#include "menus/MarlowindLoading.h"
#include "platform/core/Core.h"
#include "presentation/CameraTilt.h"
#include "presentation/SmoothFollow.h"

// Needs mainTrack to be set already. Only the first course receives it, and tSwitcher keeps its
// value when the level has no switch track.
void GameManager::HandTracksToSpeedControl() {
    SpeedControl* sc = speedControl.get();
    if (!sc) return;
    if (!sc->courses.empty()) sc->courses.front().track = mainTrack;
    if (LevelManager* lm = levelManager.get(); lm && lm->switchTrack) sc->tSwitcher = lm->switchTrack;
}

void GameManager::SetTiltEnabled(bool on) {
    if (CameraTilt* tilt = CameraTilt::instance) tilt->Enable_Tilt = on;
}

void GameManager::SwitchFollowCamera(int index) {
    if (SmoothFollow* follow = SmoothFollow::_instance) follow->SwitchCamera(index);
}

// Activating an inactive banner runs its OnEnable, which starts the slide. The pointer must not be
// null; Fail tests it before calling.
void GameManager::ShowBanner(CrashPopupHandler* banner) {
    if (GameObject* go = banner->gameObject()) go->SetActive(true);
}

void GameManager::LoadThroughLoading(const std::string& scene) {
    // nextlevel is static, so the name outlasts the scene change that follows.
    MarlowindLoading::nextlevel = scene;
    SceneManager::LoadScene("Loading");
}
