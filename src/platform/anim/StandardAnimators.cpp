/*
 * Builds the animator graphs for figures, gates and rotors. Each builder makes a fresh controller
 * and adds any parameters, then states with poses from AnimatorPoses, then any transitions that
 * join them. States and parameters are matched by name, so a string changed in one place must
 * change in the others and in the code that sets the parameters.
 */
#include "platform/anim/StandardAnimators.h"

#include "platform/anim/AnimatorPoses.h"

using Type = AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> StandardAnimators::Person() {
    auto c = std::make_shared<AnimatorController>("Person");
    c->AddParameter("iswalk", Type::Bool).AddParameter("isidle", Type::Bool);
    for (const char* t : {"enter", "idle", "idle2", "idle3", "excited1", "excited2", "die"})
        c->AddParameter(t, Type::Trigger);

    // "Sit" must come first: the later layer wins, so the second pose replaces just the bones it
    // moves and the legs stay seated.
    auto sitWith = [](const char* pose) {
        return AnimatorPoses::Combine({AnimatorPoses::Get("Sit"), AnimatorPoses::Get(pose)});
    };
    c->AddState("Idle", AnimatorPoses::Get("Idle"), AnimatorPoses::Length("Idle"));
    c->AddState("Walk", AnimatorPoses::Get("Walk"), AnimatorPoses::Length("Walk"));
    c->AddState("Sit", AnimatorPoses::Get("Sit"), AnimatorPoses::Length("Sit"));
    c->AddState("SitIdle", AnimatorPoses::Get("SitLook"), 2.0f, false);
    c->AddState("SitIdle2", sitWith("Wave"), 2.0f, false);
    // Three seconds at speed 1.5 last 2 s, the same as the other seated moves.
    c->AddState("SitIdle3", AnimatorPoses::Get("SitLook"), 3.0f, false).speed = 1.5f;
    c->AddState("Cheer", sitWith("Cheer"), 2.0f, false);
    c->AddState("Cheer2", sitWith("Wave"), 2.0f, false);
    c->AddState("Die", AnimatorPoses::Get("Die"), AnimatorPoses::Length("Die"), false);

    // Standing and walking.
    c->AddTransition("Idle", "Walk", {When("iswalk")}, 0.15f);
    c->AddTransition("Walk", "Idle", {WhenNot("iswalk")}, 0.15f);
    // Boarding.
    c->AddTransition("Idle", "Sit", {When("enter")}, 0.3f);
    c->AddTransition("Walk", "Sit", {When("enter")}, 0.3f);
    // Seated moves, each returning to the seat.
    for (const char* from : {"Sit", "SitIdle", "SitIdle2", "SitIdle3", "Cheer", "Cheer2"}) {
        // The list holds the seated moves as well as Sit, so a new trigger can cut one short
        // without returning to the seat first.
        c->AddTransition(from, "Cheer", {When("excited1")}, 0.2f);
        c->AddTransition(from, "Cheer2", {When("excited2")}, 0.2f);
        c->AddTransition(from, "SitIdle", {When("idle")}, 0.2f);
        c->AddTransition(from, "SitIdle2", {When("idle2")}, 0.2f);
        c->AddTransition(from, "SitIdle3", {When("idle3")}, 0.2f);
    }
    // Sit has no transition back to Idle or Walk, so a boarded figure leaves the seated states
    // through Die alone.
    for (const char* from : {"SitIdle", "SitIdle2", "SitIdle3", "Cheer", "Cheer2"})
        c->AddExitTransition(from, "Sit", 1.0f, 0.25f);
    // Crash: from anywhere.
    c->AddAnyStateTransition("Die", {When("die")}, 0.1f);
    return c;
}

std::shared_ptr<AnimatorController> StandardAnimators::Gate() {
    auto c = std::make_shared<AnimatorController>("Gate");
    c->AddParameter("open", Type::Bool);
    c->AddState("Closed", AnimatorPoses::Get("Closed"));
    c->AddState("Open", AnimatorPoses::Get("Open"));
    c->AddTransition("Closed", "Open", {When("open")}, 0.5f);
    // The same bool drives both directions, so the gate follows its value.
    c->AddTransition("Open", "Closed", {WhenNot("open")}, 0.5f);
    return c;
}

std::shared_ptr<AnimatorController> StandardAnimators::Spinner() {
    auto c = std::make_shared<AnimatorController>("Spinner");
    c->AddState("Spin", AnimatorPoses::Get("Spin"), AnimatorPoses::Length("Spin"));
    return c;
}
