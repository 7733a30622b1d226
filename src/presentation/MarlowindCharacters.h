#pragma once
// A passenger: walks to its seat (one or two legs), boards and rides as a child of its cart, and reacts to
// the idle and excited marks along the track.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Animator;
class Transform;

class MarlowindCharacters : public Behaviour {
public:
    // The passenger enabled last; no one relies on which.
    static inline MarlowindCharacters* instance = nullptr;

    MarlowindCharacters();
    ~MarlowindCharacters() override;

    Ref<Transform> target;     // first destination (the seat); its name is the arrival mark's name
    Ref<Transform> target2;    // second destination, or none
    Ref<Transform> newtarget;  // destination of the current leg
    bool isWalking = false;
    bool isEntered = false;  // seated
    bool isIdle = false;     // a standing bystander
    float speed = 1.0f;      // world units per second walking; also the seat settling rate
    Ref<Animator> anim;
    bool isStationCharacter = false;
    std::string currentCart;   // cart object joined when activated at a station
    float currentYpos = 0.0f;  // seat height, local y in the cart
    int idleRandom = 0;

    // Joins the cart named currentCart and starts walking; a cart that is not found leaves the
    // passenger waiting (logged) so the others still board.
    void ActivateStationCharacters();

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    void Board();
    void FreezeBody();
    void SetBool(const char* name, bool v);
    void SetTrigger(const char* name);
};
