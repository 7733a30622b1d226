/*
 * Lets level code drive sound, cameras, praise and passengers without holding on to the objects
 * that do the work. Targets are looked up afresh on each call or taken from the list passed in,
 * and missing ones are skipped, so a scene may leave them out. The tilt camera has an order to
 * respect: ReleaseTiltCamera drops its target at once and its parent 0.2 s later, and
 * AttachTiltCameraTo sets both again.
 */
#include "level/PresentationLinks.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/AllSounds.h"
#include "presentation/CameraTilt.h"
#include "presentation/EncourageText.h"
#include "presentation/MarlowindCharacters.h"
#include "presentation/SmoothFollow.h"

void PresentationLinks::PlaySound(int index) {
    if (AllSounds* s = AllSounds::_instance) s->PlayClip(index);
}

// Tells a missing camera from an untilted one; RightTilt and LeftTilt return false for both.
bool PresentationLinks::HasTiltCamera() { return CameraTilt::instance != nullptr; }

void PresentationLinks::TiltSwitchCamera(int index) {
    if (CameraTilt* t = CameraTilt::instance) t->SwitchCamera(index);
}

void PresentationLinks::TiltRollupStart() {
    if (CameraTilt* t = CameraTilt::instance) t->Rollup_start();
}

void PresentationLinks::TiltRolldownStart() {
    if (CameraTilt* t = CameraTilt::instance) t->Rolldown_start();
}

void PresentationLinks::SetTiltEnabled(bool on) {
    if (CameraTilt* t = CameraTilt::instance) t->Enable_Tilt = on;
}

// Without a tilt camera nobody can tilt, so a tilt section counts as not tilted.
bool PresentationLinks::RightTilt() { return CameraTilt::instance && CameraTilt::instance->Right_Tilt; }
bool PresentationLinks::LeftTilt() { return CameraTilt::instance && CameraTilt::instance->Left_Tilt; }

void PresentationLinks::ReleaseTiltCamera() {
    CameraTilt* t = CameraTilt::instance;
    if (!t) return;
    t->target = nullptr;
    t->Enable_Tilt = false;
    // The delayed call holds a Ref and asks it again, since the camera may be destroyed within the
    // 0.2 s.
    Ref<CameraTilt> cam = t;
    t->Invoke(
        [cam] {
            if (CameraTilt* c = cam.get()) c->transform()->SetParent(nullptr);
        },
        0.2f, "DetachFromTrain");
}

// Does not turn tilting back on; after a release that takes SetTiltEnabled(true).
void PresentationLinks::AttachTiltCameraTo(GameObject* model) {
    CameraTilt* t = CameraTilt::instance;
    if (!t || !model) return;
    t->transform()->SetParent(model->transform());
    t->target1 = model->transform();
    t->target = model->transform();
}

void PresentationLinks::CrashCam() {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!cam) return;
    if (auto* follow = cam->GetComponent<SmoothFollow>()) follow->CrashCam();
}

void PresentationLinks::Praise() {
    EncourageText* e = EncourageText::instance;
    if (!e) return;
    e->Scalein();
    e->StartCoroutine(e->ScaleOut());
    e->StartCoroutine(e->SoundOut());
}

void PresentationLinks::CollectCharacters(std::vector<Ref<MarlowindCharacters>>& out) {
    // Old entries are dropped first, so repeated calls do not pile up duplicates.
    out.clear();
    for (MarlowindCharacters* c : FindObjectsOfType<MarlowindCharacters>()) out.push_back(c);
}

void PresentationLinks::ThrowOutPassengers(const std::vector<Ref<MarlowindCharacters>>& characters) {
    for (auto& ref : characters) {
        MarlowindCharacters* c = ref.get();
        if (!c) continue;
        if (auto* rb = c->GetComponent<Rigidbody>()) {
            // A kinematic body ignores gravity, and constraints would still hold it, so all three
            // settings are needed for a passenger to fall freely.
            rb->SetUseGravity(true);
            rb->SetIsKinematic(false);
            rb->SetConstraints(RigidbodyConstraints::None);
        }
        if (Animator* a = c->anim.get()) a->SetTrigger("die");
        // Detached so the passenger no longer moves with its former parent; this happens even
        // without a Rigidbody or an Animator.
        c->transform()->SetParent(nullptr);
    }
}

void PresentationLinks::BoardStationCharacters(const std::vector<Ref<GameObject>>& waiting) {
    for (auto& ref : waiting) {
        GameObject* g = ref.get();
        // A destroyed object is skipped, as is one without MarlowindCharacters, and the rest of
        // the list is still handled.
        if (!g) continue;
        if (auto* c = g->GetComponent<MarlowindCharacters>()) c->ActivateStationCharacters();
    }
}
