#pragma once
// Drops a list of buttons in from above, one after another, each time its panel becomes active.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

class GameObject;

class ButtonItween : public Behaviour {
public:
    ButtonItween();

    EaseType mType = EaseType::linear;
    std::vector<Ref<GameObject>> TotalTweenObjects;  // in drop-in order
    float delaytimeonstart = 0.0f;                   // s before the first object
    float waittime = 0.0f;                           // s between objects

    // True while the sequence still has objects to bring in.
    [[nodiscard]] bool IsRunning() const { return running_; }

protected:
    // Local y the objects start from: above the screen here, below it for Itweeenlevel.
    explicit ButtonItween(float startY);
    void OnEnable() override;
    void OnDisable() override;

private:
    Coroutine Sequence();
    float startY_;
    bool running_ = false;
};
