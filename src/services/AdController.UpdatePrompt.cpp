// The facade's update prompt buttons.
#include "services/AdController.h"

#include "platform/core/Core.h"
#include "platform/services/ServiceSettings.h"

AdController::AdController() {
    REGISTER_METHOD(AdController, Updateapp);
    REGISTER_METHOD(AdController, CloseUpdatepop);
}

void AdController::Updateapp() {
    Application::OpenURL(ServiceSettings::current().storeUrl);
    // The store page opens whether or not a prompt object is set. Hiding the prompt afterwards
    // means it is gone when the player returns to the game.
    if (GameObject* p = AppUpdatePopup.get()) p->SetActive(false);
}

void AdController::CloseUpdatepop() {
    if (GameObject* p = AppUpdatePopup.get()) p->SetActive(false);
}
