/*
 * Builds one object that survives scene loads and carries three service behaviours, with
 * FirebaseInit::instance telling whether it already exists.
 */
#include "services/OnlineServiceObjects.h"

#include "platform/core/Core.h"
#include "platform/services/ServiceSettings.h"
#include "services/FirebaseInit.h"
#include "services/FirebaseNotificationHandler.h"
#include "services/JsonReader.h"

GameObject* CreateOnlineServices() {
    if (FirebaseInit* live = FirebaseInit::instance) return live->gameObject();
    const ServiceSettings& settings = ServiceSettings::current();
    BuildScope scope;
    GameObject* obj = GameObject::Create("OnlineServices");
    DontDestroyOnLoad(obj);
    obj->AddComponent<FirebaseInit>();
    obj->AddComponent<FirebaseNotificationHandler>();
    auto* reader = obj->AddComponent<JsonReader>();
    // Filled in after AddComponent, which is early enough because GameConfigRoutine reads its
    // address only after an end-of-frame wait.
    reader->Json_MGameUrl = settings.gameConfigUrl;
    reader->Json_CommonUrl = settings.commonConfigUrl;
    reader->requestTimeout = settings.requestTimeout;
    return obj;
}
