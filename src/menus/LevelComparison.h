#pragma once
// In a level scene: switches on the first ride's guidance objects for theme 1 level 1, and the usual
// props for every other level. It only ever activates.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class LevelComparison : public Behaviour {
public:
    std::vector<Ref<GameObject>> objects1;  // theme 1 level 1 only
    std::vector<Ref<GameObject>> objects2;  // every other level

    LevelComparison() { SetCallbacks(0); }

protected:
    void Awake() override;
};
