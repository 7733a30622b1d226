/*
 * Creates the facade object with its reward callbacks, then the manager, which comes second
 * because it is handed a pointer to the facade.
 */
#include "services/AdServices.h"

#include "platform/core/Core.h"
#include "services/AdController.h"
#include "services/AdmobManager.h"
#include "services/CallBacksController.h"

void CreateAdServices() {
    // An existing manager, even an inactive one, counts as proof that both objects exist.
    if (FindObjectOfType<Adsetup2023::AdmobManager>(true)) return;
    GameObject* facadeObj = GameObject::Create("AdController");
    auto* facade = facadeObj->AddComponent<AdController>();
    facadeObj->AddComponent<CallBacksController>();
    DontDestroyOnLoad(facadeObj);

    GameObject* managerObj = GameObject::Create("AdmobManager");
    auto* manager = managerObj->AddComponent<Adsetup2023::AdmobManager>();
    manager->adController = facade;
    DontDestroyOnLoad(managerObj);
}
