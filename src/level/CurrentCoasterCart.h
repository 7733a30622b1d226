#pragma once
// On the coaster models' holder: shows the model the player chose.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class CurrentCoasterCart : public Behaviour {
public:
    static inline CurrentCoasterCart* instance = nullptr;

    CurrentCoasterCart();
    ~CurrentCoasterCart() override;

    std::vector<Ref<GameObject>> allCoasters;  // by 0-based model index

    void CheckCoaster();
    // The 0-based index of the model the coaster screen left chosen (the first without a visit).
    static int ChosenModel();
    // The model index shown (-1 when none).
    int shownIndex = -1;

protected:
    void Awake() override;
    void Start() override;
};
