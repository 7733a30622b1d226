/*
 * Hides the wind effect at the start, then shows or hides it by the name of the trigger object
 * entered.
 */
#include "presentation/WindZoneeneable.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

WindZoneeneable::WindZoneeneable() {
    // Asks for no per-frame callback; the work is done on trigger entry.
    SetCallbacks(0);
}

void WindZoneeneable::Start() {
    if (GameObject* w = WindZoneEffects.get()) w->SetActive(false);
}

void WindZoneeneable::OnTriggerEnter(Collider& other) {
    GameObject* w = WindZoneEffects.get();
    if (!w) return;
    const std::string& name = other.gameObject()->name;
    // The match is exact, so renaming either track object stops the switch.
    if (name == "Rolldown_start") w->SetActive(true);
    if (name == "Roll_end") w->SetActive(false);
}
