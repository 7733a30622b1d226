/*
 * Start shows obj unless the saved keys name level 1 of theme 1. EnableObj disables the camera on
 * its own object and shows obj in any level; in that first level it also attaches the live tilt
 * camera to the coaster model picked by shownIndex. A missing reference or an index out of range
 * ends it before the tilt camera is touched.
 */
#include "presentation/EnableGameobject.h"

#include "level/CurrentCoasterCart.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "presentation/CameraTilt.h"

EnableGameobject::EnableGameobject() {
    SetCallbacks(0);
}

bool EnableGameobject::IsFirstLevel() {
    return PlayerPrefs::GetInt(PrefKeys::selectedLevel) == 1 &&
           PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1;
}

void EnableGameobject::Start() {
    if (GameObject* o = obj.get()) o->SetActive(!IsFirstLevel());
}

void EnableGameobject::EnableObj() {
    if (auto* cam = GetComponent<Camera>()) cam->SetEnabled(false);
    if (GameObject* o = obj.get()) o->SetActive(true);
    CameraTilt* tilt = CameraTilt::instance;
    if (!tilt || !IsFirstLevel()) return;
    GameManager* gm = GameManager::_instance;
    GameObject* head = gm ? gm->coasterHead.get() : nullptr;
    auto* coasters = head ? head->GetComponent<CurrentCoasterCart>() : nullptr;
    if (!coasters || coasters->shownIndex < 0 ||
        coasters->shownIndex >= static_cast<int>(coasters->allCoasters.size()))
        return;
    GameObject* model = coasters->allCoasters[coasters->shownIndex].get();
    if (!model) return;
    tilt->transform()->SetParent(model->transform(), true);
    // Both are needed: target is followed from now on, while target1 is what preset 0 copies into
    // target later.
    tilt->target1 = model->transform();
    tilt->target = model->transform();
}
