#pragma once
// Shows an object in every level but the very first, and offers the hand-over from a boarding camera
// to the tilt camera on the chosen coaster.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class EnableGameobject : public Behaviour {
public:
    EnableGameobject();

    Ref<GameObject> obj;

    void EnableObj();
    // True in level 1 of theme 1 (by the keys).
    static bool IsFirstLevel();

protected:
    void Start() override;
};
