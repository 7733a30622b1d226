/*
 * Exercises the ways a ride can end in a crash, and the effects around it, on a straight track
 * with two carts 3 units apart. Collisions and coupling breaks are produced by real physics steps,
 * while the split, the banner and the model display are driven directly. The usual path runs from
 * a detected hit or break to wrecked carts, then a queued OnLevelFailed and, about two seconds
 * later, the failure scene. Tests check those stages in that order, since each replaces part of
 * the state before it.
 */
#include "level/AllCartController.h"
#include "level/CartCollisionCheck.h"
#include "level/CartJointCheck.h"
#include "level/CrashPopupHandler.h"
#include "level/CurrentCoasterCart.h"
#include "level/DriveFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"

namespace {

// No throttle, trigger check or train controller is built here, so sc, slider and trigger stay
// null. Tests that need an AllCartController create their own.
class Crash : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        pieces = StraightRide(2, 80.0f);
        Manager();
        lead = Cart("Cart1", pieces[0], 0.3f);
        // Subtracting 3/80 of the 80-unit piece puts the rear cart exactly 3 units back: the lead
        // stands at 24 and the rear at 21.
        rear = Cart("Cart2", pieces[0], 0.3f - 3.0f / 80.0f);
        {
            BuildScope scope;
            // The order matters to the tests: checks[0] belongs to the lead cart and checks[1] to
            // the rear one.
            for (tt::TrackCart* c : {lead, rear}) checks.push_back(c->gameObject()->AddComponent<CartCollisionCheck>());
        }
    }
    void Cruise(float speed) {
        // Acceleration and brakes share one target so that the carts keep the velocity set below.
        for (tt::Track* p : pieces) p->acceleration->targetSpeed = p->brakes->targetSpeed = speed;
        for (tt::TrackCart* c : {lead, rear}) c->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, speed));
    }
    // Couples the rear cart to the lead one and watches the coupling.
    ConfigurableJoint* Couple(float breakForce) {
        ConfigurableJoint* j = nullptr;
        {
            BuildScope scope;
            j = rear->gameObject()->AddComponent<ConfigurableJoint>();
            // 1.5 units ahead of the rear cart is the midpoint of the 3-unit gap. With all three
            // linear axes locked, any pull between the carts loads the joint until it passes the
            // break limit.
            j->SetAnchor(Vector3(0, 0.4f, 1.5f));
            j->SetXMotion(ConfigurableJointMotion::Locked);
            j->SetYMotion(ConfigurableJointMotion::Locked);
            j->SetZMotion(ConfigurableJointMotion::Locked);
            j->SetBreakForce(breakForce);
            j->SetBreakTorque(breakForce);
            j->SetConnectedBody(lead->GetComponent<Rigidbody>());
            jointCheck = rear->gameObject()->AddComponent<CartJointCheck>();
        }
        return j;
    }
    static bool Wrecked(tt::TrackCart* c) {
        return !c->enabled() && c->GetComponent<Rigidbody>()->mass() == 100.0f;
    }

    std::vector<tt::Track*> pieces;
    tt::TrackCart* lead = nullptr;
    tt::TrackCart* rear = nullptr;
    std::vector<CartCollisionCheck*> checks;
    // Null until Couple has been called.
    CartJointCheck* jointCheck = nullptr;
};

// The counterpart of the broken coupling: with a limit of 1e6, normal cruising must not be taken
// for a break.
TEST_F(Crash, CouplingThatHoldsLeavesTheRideAlone) {
    Couple(1e6f);
    Cruise(10.0f);
    SimSeconds(2.0f);
    EXPECT_TRUE(jointCheck->gameIsRunning);
    EXPECT_TRUE(OnTrack(lead));
    EXPECT_FALSE(gm->IsInvoking("OnLevelFailed"));
}

TEST_F(Crash, BrokenCouplingFailsTheLevelOnce) {
    Couple(1.0f);
    Cruise(10.0f);
    // The rear cart is yanked back: far more than the coupling takes.
    rear->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, -20));
    // The lead moves at 10 and the rear at -20, so they part at 30 units a second against a break
    // limit of 1.
    SimSeconds(0.2f);
    // A joint that breaks is removed from its object, so a null component is the proof that it
    // gave way.
    ASSERT_EQ(rear->GetComponent<ConfigurableJoint>(), nullptr) << "the coupling did not break";
    EXPECT_FALSE(jointCheck->gameIsRunning);
    EXPECT_TRUE(Wrecked(lead));
    EXPECT_TRUE(Wrecked(rear));
    EXPECT_TRUE(gm->IsInvoking("OnLevelFailed"));
    EXPECT_FALSE(GameManager::gameIsActive);
    Seconds(2.1f);
    EXPECT_TRUE(FailedSceneLoaded());
}

TEST_F(Crash, HittingTheAiCartThrowsEveryCartOff) {
    GameObject* ai = nullptr;
    {
        BuildScope scope;
        ai = GameObject::Create("AiCart");
        ai->transform()->SetPosition(Vector3(0, 0.5f, 40.0f));
        auto* rb = ai->AddComponent<Rigidbody>();
        // Kinematic, so the hit cannot push the obstacle along the track.
        rb->SetIsKinematic(true);
        ai->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
    }
    Cruise(10.0f);
    GameManager::gameIsActive = true;
    Vector3 before = lead->transform()->position();
    int steps = 0;
    // Steps one at a time to stop at the first step that reports the failure, before the carts
    // move on. The obstacle's near face is at 39 and the lead starts at 24; the 300-step limit
    // ends the loop if they never meet.
    while (!gm->isLevelFailed && steps < 300) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(gm->isLevelFailed) << "never reached the AI cart";
    EXPECT_GT(lead->transform()->position().z, before.z);
    for (tt::TrackCart* c : {lead, rear}) {
        EXPECT_TRUE(Wrecked(c));
        auto* rb = c->GetComponent<Rigidbody>();
        EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
        EXPECT_TRUE(HasFlag(rb->constraints(), RigidbodyConstraints::FreezeRotationX));
    }
    EXPECT_TRUE(gm->IsInvoking("OnLevelFailed"));
    EXPECT_FALSE(GameManager::gameIsActive);
    Seconds(2.1f);
    EXPECT_TRUE(FailedSceneLoaded());
}

// Contact with the ground is not a crash: it sets checkonce and shows the dust, but the level goes
// on.
TEST_F(Crash, TerrainRaisesDustOnceAndNothingElse) {
    GameObject* dust = nullptr;
    {
        BuildScope scope;
        dust = GameObject::Create("Dust");
        GameObject* ground = GameObject::Create("Terrain");
        // The ground's top is at -0.6 + 0.5 = -0.1, just below the ride, and it reaches from 0 to
        // 60 along the track, so the lead cart at 24 drops onto it.
        ground->transform()->SetPosition(Vector3(0, -0.6f, 30.0f));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 60));
    }
    checks[0]->dusteffect = dust;
    Frames(1);
    // The object was created active, so this shows the collision check hiding the dust before any
    // contact.
    EXPECT_FALSE(dust->activeSelf());
    // Let the lead cart drop onto the ground.
    lead->SetEnabled(false);
    lead->GetComponent<Rigidbody>()->SetUseGravity(true);
    SimSeconds(1.0f);
    EXPECT_TRUE(checks[0]->checkonce);
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_FALSE(gm->isLevelFailed);
    EXPECT_FALSE(gm->IsInvoking("OnLevelFailed"));
}

// lo and hi are inclusive bounds; equal values demand an exact result.
struct ForceCase {
    bool withCamera;
    float lo, hi;
};
class SplitForce : public Crash, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(SplitForce, PushScalesWithTheCameraDistance) {
    AllCartController* all = nullptr;
    Camera* cam = nullptr;
    {
        BuildScope scope;
        all = GameObject::Create("Train")->AddComponent<AllCartController>();
        GameObject* c = GameObject::Create("Cam");
        c->transform()->SetPosition(lead->transform()->position() + Vector3(9, 0, 0));
        cam = c->AddComponent<Camera>();
    }
    if (GetParam().withCamera) all->mainCamera = cam;
    // The magnitude may differ from call to call within its range, so twenty results are tested
    // against the bounds.
    for (int i = 0; i < 20; ++i) {
        float m = all->CalculateForceMagnitude(lead->gameObject());
        EXPECT_GE(m, GetParam().lo);
        EXPECT_LE(m, GetParam().hi);
    }
}

// columns: camera set, lowest and highest magnitude (camera 9 units away: 10..20 / 10)
INSTANTIATE_TEST_SUITE_P(Camera, SplitForce,
                         ::testing::Values(ForceCase{false, 1000.0f, 1000.0f}, ForceCase{true, 1.0f, 2.0f}));

TEST_F(Crash, SplitShowsEffectsThenFreezesAndFailsTheLevel) {
    AllCartController* all = nullptr;
    GameObject* fx = nullptr;
    {
        BuildScope scope;
        all = GameObject::Create("Train")->AddComponent<AllCartController>();
        fx = GameObject::Create("Crasheffect");
    }
    fx->SetActive(false);
    all->Carts = {lead->gameObject(), rear->gameObject()};
    all->Crasheffect = {fx};
    EXPECT_EQ(AllCartController::instance, all);
    // SplitCarts is called without a preceding crash, so the test takes the carts off the track
    // itself.
    for (tt::TrackCart* c : {lead, rear}) c->SetEnabled(false);
    all->SplitCarts();
    EXPECT_TRUE(fx->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(gm->IsInvoking("OnLevelFailed"));
    // The fall push (1000 fading over 1 s on 1 kg) has thrown the carts down.
    EXPECT_LT(lead->GetComponent<Rigidbody>()->velocity().y, -10.0f);
    // Now 0.8 s after the split, while the check at 0.5 s found nothing queued, so the freeze ends
    // between the two. By then the bodies are movable and unconstrained again, but very heavy.
    Seconds(0.3f);
    for (tt::TrackCart* c : {lead, rear}) {
        auto* rb = c->GetComponent<Rigidbody>();
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_EQ(rb->mass(), 100000.0f);
        EXPECT_EQ(rb->constraints(), RigidbodyConstraints::None);
    }
    EXPECT_TRUE(gm->IsInvoking("OnLevelFailed"));
}

TEST_F(Crash, BannerSlidesInStaysTwoSecondsAndSlidesOut) {
    GameObject* popup = nullptr;
    GameObject* title = nullptr;
    {
        BuildScope scope;
        popup = GameObject::Create("CrashPopup");
        title = GameObject::Create("Title", popup->transform());
        popup->AddComponent<CrashPopupHandler>()->crashTitle = title;
    }
    // Switching the popup off and on again makes the slide start from a known moment, which the
    // waits below count from.
    popup->SetActive(false);
    Frames(1);
    popup->SetActive(true);
    Frames(1);
    EXPECT_LT(title->transform()->localPosition.x, -1000.0f);
    // After 0.6 s the title is centred, at 1.85 s it has not moved, and by 2.6 s it has left to
    // the other side at 1500.
    Seconds(0.6f);
    EXPECT_NEAR(title->transform()->localPosition.x, 0.0f, 1.0f);
    Seconds(1.25f);  // the slide-out waits 2 s from the start of the slide-in
    EXPECT_NEAR(title->transform()->localPosition.x, 0.0f, 1.0f);
    Seconds(0.75f);
    EXPECT_NEAR(title->transform()->localPosition.x, 1500.0f, 1.0f);
}

TEST_F(Crash, CoasterModelShowsOneModel) {
    CurrentCoasterCart* holder = nullptr;
    std::vector<GameObject*> models;
    {
        BuildScope scope;
        GameObject* h = GameObject::Create("CoasterModels", lead->transform());
        holder = h->AddComponent<CurrentCoasterCart>();
        for (int i = 0; i < 3; ++i) {
            models.push_back(GameObject::Create("Coaster" + std::to_string(i + 1), h->transform()));
            holder->allCoasters.push_back(models.back());
        }
    }
    EXPECT_EQ(CurrentCoasterCart::instance, holder);
    // All three models are created active, so the two found inactive were hidden by the holder,
    // which shows index 0 here.
    Seconds(0.1f);
    EXPECT_EQ(holder->shownIndex, 0);
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_FALSE(models[2]->activeSelf());
}

}  // namespace
