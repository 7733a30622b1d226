#pragma once
// Small level rides for the driving tests: straight pieces, a train, the throttle on "Control" and a
// level controller that does not run its own level start (its Start stays off), plus trigger volumes.
#include <string>
#include <vector>

#include "app/GameStatics.h"
#include "level/CartTriggerCheck.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/RideFixture.h"

class DriveFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        ResetGameStatics();
        MarlowindLevelSelection::selectedLevel = 3;
        if (!SceneManager::HasScene("LevelFailed")) SceneManager::RegisterScene("LevelFailed", 40, [](Scene&) {});
        if (!SceneManager::HasScene("LevelComplete"))
            SceneManager::RegisterScene("LevelComplete", 41, [](Scene&) {});
    }
    void TearDown() override {
        ResetGameStatics();
        RideFixture::TearDown();
    }

    // n straight pieces of `length` along +z from the origin; the first is "TrackMain".
    std::vector<tt::Track*> StraightRide(int n, float length = 20.0f, float maxForce = 40.0f) {
        std::vector<tt::Track*> pieces;
        tt::SimpleTransform end(Vector3(0.0f, 0.0f, length), Quaternion::identity);
        pieces.push_back(Piece("TrackMain", tt::SimpleTransform(), end, false));
        for (int i = 1; i < n; ++i) pieces.push_back(Append(pieces.back(), "Track" + std::to_string(i), end));
        for (tt::Track* p : pieces) {
            p->acceleration->maxForce = maxForce;
            p->brakes->maxForce = maxForce;
        }
        return pieces;
    }

    // The level controller with a HUD and the lesson objects; its own level start does not run.
    GameManager* Manager() {
        BuildScope scope;
        auto* go = GameObject::Create("GameManager");
        gm = go->AddComponent<GameManager>();
        gm->SetEnabled(false);
        hud = GameObject::Create("HUD");
        gm->HUD = hud;
        for (auto* slot : {&gm->handStopAnimation, &gm->trackSwitchHandAnim, &gm->aiHelpPopUp, &gm->snowparticle}) {
            GameObject* o = GameObject::Create("Lesson");
            o->SetActive(false);
            *slot = o;
        }
        return gm;
    }

    // "Control" with one course driving the ride from `first`; the slider spans 0..200.
    SpeedControl* Control(tt::Track* first, tt::TrackCart* cart) {
        BuildScope scope;
        auto* sliderGo = GameObject::Create("Verticle Slider");
        slider = sliderGo->AddComponent<Slider>();
        slider->direction = Slider::Direction::BottomToTop;
        slider->minValue = 0.0f;
        slider->maxValue = SpeedControl::fullThrottle;
        auto* go = GameObject::Create("Control");
        sc = go->AddComponent<SpeedControl>();
        sc->courses.push_back(SpeedControl::Course{slider, 0.0f, first});
        sc->cart = cart;
        sc->speedshow = GameObject::Create("SpeedText")->AddComponent<Text>();
        sc->fill = GameObject::Create("SpeedFill")->AddComponent<Image>();
        sc->fill->SetFillAmount(0.0f);
        sc->presed = GameObject::Create("presed");
        sc->ISPRESS = GameObject::Create("ISPRESS");
        return sc;
    }

    // The lead cart "Cart1" with the trigger check, at a fraction of a piece.
    tt::TrackCart* Lead(tt::Track* on, float fraction, float speed = 0.0f) {
        tt::TrackCart* c = Cart("Cart1", on, fraction, speed);
        BuildScope scope;
        trigger = c->gameObject()->AddComponent<CartTriggerCheck>();
        return c;
    }

    // A trigger volume on the ride at world position `at`.
    GameObject* Volume(const std::string& name, const Vector3& at, const Vector3& size = {4.0f, 4.0f, 1.0f}) {
        BuildScope scope;
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }

    static float Target(tt::Track* t) { return t->brakes->targetSpeed; }
    static bool OnTrack(tt::TrackCart* c) { return c->enabled(); }
    bool FailedSceneLoaded() const { return SceneManager::GetActiveScene().name == "LevelFailed"; }

    GameManager* gm = nullptr;
    GameObject* hud = nullptr;
    Slider* slider = nullptr;
    SpeedControl* sc = nullptr;
    CartTriggerCheck* trigger = nullptr;
};
