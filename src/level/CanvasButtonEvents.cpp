#include "level/CanvasButtonEvents.h"

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/SpeedControl.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
SpeedControl* ControlOnScene() {
    GameObject* control = GameObject::Find("Control");
    return control ? control->GetComponent<SpeedControl>() : nullptr;
}
}  // namespace

void CanvasButtonEvents::tSwitch() {
    GameManager* gm = GameManager::_instance;
    if (gm && gm->firstSwitchHelp) {
        Time::timeScale = 1.0f;
        if (GameObject* hand = gm->trackSwitchHandAnim.get()) hand->SetActive(false);
        if (SpeedControl* sc = ControlOnScene()) sc->SwitchTrack();
        gm->firstSwitchHelp = false;
        return;
    }
    // Theme 1's level 2 teaches the switch; outside its lesson the button stays inert there. The theme-1
    // level number outlives theme 1's levels, so it only counts while theme 1 is being played.
    if (PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1 && MarlowindLevelSelection::selectedLevel == 2)
        return;
    if (SpeedControl* sc = ControlOnScene()) sc->SwitchTrack();
}

void CanvasButtonEvents::ChangeCamView() { Log::Info("ChangeCamView", this); }
