#include "level/CurrentCoasterCart.h"

#include "level/GameManager.h"
#include "level/PresentationLinks.h"
#include "menus/MarlowindCoasterSlection.h"
#include "platform/core/GameObject.h"

namespace {
// The model the coaster screen left on display: its costindex is the 0-based model index, except for
// the second coaster (costindex 1), whose model is the screen's currentCoaster. That field holds a
// coaster number, so it is turned into an index here. Without a visit to the screen: the first model.
int ChosenModelIndex() {
    const auto chosen = MarlowindCoasterSlection::Chosen();
    if (!chosen) return 0;
    const int cost = chosen->costindex;
    if (cost == 0 || (cost >= 2 && cost <= 8)) return cost;
    return chosen->currentCoaster - 1;
}
}  // namespace

int CurrentCoasterCart::ChosenModel() {
    return ChosenModelIndex();
}

CurrentCoasterCart::CurrentCoasterCart() {
    RegisterMethod("CheckCoaster", &CurrentCoasterCart::CheckCoaster);
}

CurrentCoasterCart::~CurrentCoasterCart() {
    if (instance == this) instance = nullptr;
}

void CurrentCoasterCart::Awake() {
    instance = this;
}

void CurrentCoasterCart::Start() {
    Invoke("CheckCoaster", 0.01f);
}

void CurrentCoasterCart::CheckCoaster() {
    GameManager* gm = GameManager::_instance;
    if (gm && gm->isTestMode) {
        if (!allCoasters.empty() && allCoasters[0]) allCoasters[0]->SetActive(true);
        shownIndex = allCoasters.empty() ? -1 : 0;
        return;
    }
    int index = ChosenModelIndex();
    for (auto& m : allCoasters)
        if (GameObject* g = m.get()) g->SetActive(false);
    shownIndex = -1;
    if (index >= 0 && index < static_cast<int>(allCoasters.size()) && allCoasters[index]) {
        GameObject* shown = allCoasters[index].get();
        shown->SetActive(true);
        shownIndex = index;
    }
    if (PresentationLinks::HasTiltCamera()) {
        // The holder on the controller's coasterHead is the one whose model the camera rides with.
        CurrentCoasterCart* holder = this;
        if (gm && gm->coasterHead)
            if (auto* h = gm->coasterHead->GetComponent<CurrentCoasterCart>()) holder = h;
        GameObject* model = nullptr;
        if (holder->shownIndex >= 0) model = holder->allCoasters[holder->shownIndex].get();
        if (model) PresentationLinks::AttachTiltCameraTo(model);
    }
}
