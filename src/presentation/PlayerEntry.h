#pragma once
// An entrance gate whose two wings swing open for the train and close behind it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class PlayerEntry : public Behaviour {
public:
    PlayerEntry();

    Ref<GameObject> obj1, obj2;                 // the wings
    static constexpr float kOpenAngle = 50.0f;  // degrees about local z
    static constexpr float kSwingTime = 0.5f;   // s

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Swing(float angle);
};
