#pragma once
// The crash and time-out banners: slide in from the left when shown, stay 2 s, slide out to the right.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class CrashPopupHandler : public Behaviour {
public:
    Ref<GameObject> crashTitle;  // the banner's moving part

protected:
    void OnEnable() override;
};
