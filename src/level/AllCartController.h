#pragma once
// The train as a whole: its cart objects, the riders' animators and the split after a missed tilt.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class Animator;
class Camera;
class GameObject;
class Rigidbody;

class AllCartController : public Behaviour {
public:
    static inline AllCartController* instance = nullptr;

    AllCartController();
    ~AllCartController() override;

    std::vector<Ref<GameObject>> Carts;        // train order
    std::vector<Ref<GameObject>> Crasheffect;  // shown when the train splits
    std::vector<Ref<Animator>> anim;           // riders, added as they take their seats
    Ref<Camera> mainCamera;                    // scales the split push; none: fixed push

    void SplitCarts();
    float CalculateForceMagnitude(GameObject* cartObject) const;
    Coroutine ApplySmoothFallForce(Ref<Rigidbody> body, Vector3 direction, float magnitude, float duration);
    Coroutine FreezeAndModifyCarts();

protected:
    void Awake() override;
    void OnDestroy() override;
};
