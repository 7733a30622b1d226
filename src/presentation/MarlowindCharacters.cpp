/*
 * Walks a passenger to its seat in Update, while trigger entries, matched by object name, advance
 * its state. With target alone, that mark boards it; with target2 set, the first mark only
 * redirects newtarget and the second one boards. Boarding swaps isWalking for isEntered, after
 * which Update eases the passenger into its seat for as long as it has a parent.
 * ActivateStationCharacters joins the cart and starts the walk.
 */
#include "presentation/MarlowindCharacters.h"

#include "level/AllCartController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/RunContext.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

MarlowindCharacters::MarlowindCharacters() {
    SetCallbacks(kUpdate);
}

MarlowindCharacters::~MarlowindCharacters() {
    if (instance == this) instance = nullptr;
}

void MarlowindCharacters::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MarlowindCharacters::SetBool(const char* name, bool v) {
    if (Animator* a = anim.get()) a->SetBool(name, v);
}

void MarlowindCharacters::SetTrigger(const char* name) {
    if (Animator* a = anim.get()) a->SetTrigger(name);
}

void MarlowindCharacters::OnEnable() {
    instance = this;
    anim = GetComponent<Animator>();
    if (!isStationCharacter) SetBool("iswalk", true);
    // Each enable puts a two-leg walk back on its first leg.
    if (target2) newtarget = target;
}

void MarlowindCharacters::ActivateStationCharacters() {
    GameObject* cart = GameObject::Find(currentCart);
    if (!cart) {
        // Skipping this one keeps the others boarding.
        Log::Warning("Passenger '" + gameObject()->name + "' has no cart named '" + currentCart + "'",
                     gameObject());
        return;
    }
    // Update settles a seated passenger in local coordinates and only under a parent, so joining
    // the cart has to come before boarding.
    transform()->SetParent(cart->transform(), true);
    isWalking = true;
    SetBool("iswalk", true);
}

void MarlowindCharacters::Update() {
    Transform* self = transform();
    const float dt = Time::deltaTime;
    auto walkTo = [&](Transform* dest) {
        if (!dest) return;
        // At speed 1 a 0.02 s frame moves 0.02 units; MoveTowards does not pass the destination.
        self->SetPosition(Vector3::MoveTowards(self->position(), dest->position(), speed * dt));
        SetBool("isidle", false);
    };
    if (isWalking && !target2) walkTo(target.get());
    if (isWalking && target2) walkTo(newtarget.get());
    // A rider thrown out of the train (detached) falls freely instead of settling into a seat it left.
    if (isEntered && self->parent()) {
        // Only the height is eased, towards currentYpos; x and z stay where the passenger boarded.
        Vector3 p = self->localPosition;
        self->localPosition = Vector3::Lerp(p, Vector3(p.x, currentYpos, p.z), Mathf::Clamp01(dt * speed));
        // Facing the cart's forward direction.
        self->localRotation = Quaternion::Lerp(self->localRotation, Quaternion::identity, dt * speed);
        SetBool("iswalk", false);
    }
    if (isIdle) {
        SetBool("isidle", true);
        SetBool("iswalk", false);
    }
}

void MarlowindCharacters::FreezeBody() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
}

// Clearing isWalking also makes later entries into the seat marks do nothing, as each of those
// branches tests it.
void MarlowindCharacters::Board() {
    isWalking = false;
    isEntered = true;
    SetTrigger("enter");
    SetBool("iswalk", false);
    FreezeBody();
}

void MarlowindCharacters::OnTriggerEnter(Collider& other) {
    const std::string& mark = other.gameObject()->name;
    Transform* first = target.get();
    Transform* second = target2.get();
    if (first && mark == first->gameObject()->name && !second && isWalking) {
        Board();
        if (AllCartController* train = AllCartController::instance)
            if (anim) train->anim.emplace_back(anim.get());
    }
    // isWalking stays true, so Update carries on towards the second mark by writing the position
    // itself, even with the body frozen. The two marks need different names: with equal ones the
    // test below would board in this same call.
    if (first && mark == first->gameObject()->name && second && isWalking) {
        newtarget = second;
        transform()->LookAt(second->position());
        FreezeBody();
    }
    if (second && mark == second->gameObject()->name && isWalking) Board();
    if (mark == "idleLoopTrigger") {
        // The draw is 1 or 2: 2 plays "idle3", 1 plays "idle2".
        idleRandom = Run::RangeInclusive(RandomPurpose::Riders, 1, 2);
        SetTrigger(idleRandom == 2 ? "idle3" : "idle2");
        SetBool("iswalk", false);
    }
    if (mark == "idleNonLoopTrigger") {
        // A pending "excited1" would otherwise still fire after the idle trigger.
        if (Animator* a = anim.get()) a->ResetTrigger("excited1");
        SetTrigger("idle");
        SetBool("iswalk", false);
    }
    if (mark == "exitedAnimOnUpwards") SetTrigger("excited1");
    if (mark == "exitedAnimDownUpwards") {
        SetTrigger("excited2");
        SetBool("iswalk", false);
    }
}
