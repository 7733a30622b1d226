#pragma once
// On a coaster model: shows the model's lock icon while the coaster is not owned, and offers the browse
// steps that keep the screen's buttons and coaster number in line with the coaster reached.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class LoadCurrentCart : public Behaviour {
public:
    std::vector<Ref<GameObject>> cart;  // the models
    int currentCart = 1;                // coaster number handed to the screen's CheckCurrentIndx
    int cartIndx = 1;                   // coaster number this component stands at; moves when browsing
    Ref<GameObject> lockImg;            // this model's lock icon

    LoadCurrentCart();

    void CheckNextIndx();
    void CheckPrevIndx();

protected:
    void Start() override;
};
