/*
 * Checks the animation state machine by what it does to state names and limb rotations over
 * simulated frames. The fixture builds a small figure from bare objects, gives it the standard
 * person controller and reads its limbs back as directions or as angles from rest. Tests either
 * set parameters and let frames pass, so that transitions run, or call Play to jump to a state and
 * read its pose at once. Further tests use the spinner, gate and hand-made controllers, and vary
 * the clock, the speed and the culling mode. The time scale is global, so the test that stops it
 * sets it back.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPoses.h"
#include "platform/anim/StandardAnimators.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace {
// The length of one simulated frame in seconds, for tests that turn a count of frames into
// animation time.
constexpr float kFrame = 1.0f / 60.0f;
}

class AnimatorFixture : public EngineFixture {
protected:
    // A person figure: arms under the body, as a modelled figure might nest them.
    Animator* MakePerson(const std::string& name = "Person") {
        GameObject* root = GameObject::Create(name);
        Transform* body = GameObject::Create("Body", root->transform())->transform();
        body->localPosition = Vector3(0, 1.0f, 0);
        for (const char* limb : {"ArmL", "ArmR"}) GameObject::Create(limb, body);
        GameObject::Create("Head", body)->transform()->localPosition = Vector3(0, 0.5f, 0);
        // The legs hang from the root and not from the body, so a tilt of the body carries the
        // arms and head along but leaves the legs where they are.
        for (const char* limb : {"LegL", "LegR"}) GameObject::Create(limb, root->transform());
        auto* a = root->AddComponent<Animator>();
        a->controller = StandardAnimators::Person();
        return a;
    }
    // Searches the whole tree below the animator with an explicit stack, because limbs sit at
    // different depths. The root itself is skipped even if its name matches. The result is null
    // for an unknown name, and the helpers below dereference it, so callers must pass a limb the
    // figure has.
    static Transform* Limb(Animator* a, const std::string& name) {
        std::vector<Transform*> stack{a->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t != a->transform() && t->gameObject()->name == name) return t;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        return nullptr;
    }
    // Where a limb that hangs straight down at rest points now, in its parent's frame.
    static Vector3 Pointing(Animator* a, const std::string& limb) {
        // An unturned limb gives (0, -1, 0); one swung forward by 90 degrees gives (0, 0, 1).
        // Tests can therefore read forward from z, up from y and sideways from x.
        return Limb(a, limb)->localRotation * Vector3(0, -1, 0);
    }
    // The angle is measured from identity, in degrees. It equals the distance from rest only for
    // limbs whose rest rotation is identity, as MakePerson leaves them.
    static float Turned(Animator* a, const std::string& limb) {
        return Quaternion::Angle(Limb(a, limb)->localRotation, Quaternion::identity);
    }
};

TEST_F(AnimatorFixture, StartsInTheDefaultState) {
    Animator* a = MakePerson();
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("iswalk"));
}

TEST_F(AnimatorFixture, SetBoolCrossFadesToWalkAndBack) {
    Animator* a = MakePerson();
    Frames(1);
    a->SetBool("iswalk", true);
    EXPECT_TRUE(a->GetBool("iswalk"));
    // A single frame is enough to begin the cross-fade but not to finish it, so the transition can
    // be seen halfway: the next state is already named while the blend still runs.
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextStateName(), "Walk");
    Seconds(0.2f);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_FALSE(a->IsInTransition());
    a->SetBool("iswalk", false);
    Seconds(0.3f);
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorFixture, TriggerIsConsumedByOneTransition) {
    Animator* a = MakePerson();
    a->SetTrigger("enter");
    Seconds(0.5f);
    ASSERT_TRUE(a->IsInState("Sit"));
    // This trigger is set only once the figure sits, since Cheer is reached from the seat.
    a->SetTrigger("excited1");
    Seconds(0.5f);
    EXPECT_TRUE(a->IsInState("Cheer"));
    // The cheer plays out and goes back to the seat instead of starting again.
    Seconds(2.5f);
    EXPECT_TRUE(a->IsInState("Sit"));
    // Had the trigger stayed set, the figure would cheer again as soon as it was back in the seat.
    // Three more seconds leave ample time for that to show.
    Seconds(3.0f);
    EXPECT_TRUE(a->IsInState("Sit"));
}

TEST_F(AnimatorFixture, TriggerWaitsForAStateThatUsesItUnlessReset) {
    Animator* a = MakePerson();
    a->SetTrigger("excited1");  // nothing standing uses it
    Seconds(0.5f);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger("enter");
    Seconds(0.5f);
    // Half a second in, the figure may still be sitting or may already have moved on, because the
    // waiting trigger fires as soon as Sit can use it. Both are accepted; the next check settles
    // it.
    EXPECT_TRUE(a->IsInState("Sit") || a->IsInState("Cheer"));
    Seconds(0.3f);
    EXPECT_TRUE(a->IsInState("Cheer"));

    Animator* b = MakePerson("Other");
    b->SetTrigger("excited1");
    // The reset withdraws the waiting trigger, so this figure sits down and stays there, unlike
    // the first.
    b->ResetTrigger("excited1");
    b->SetTrigger("enter");
    Seconds(1.0f);
    EXPECT_TRUE(b->IsInState("Sit"));
}

TEST_F(AnimatorFixture, DieIsReachedFromAnyState) {
    Animator* a = MakePerson();
    a->SetBool("iswalk", true);
    Seconds(0.5f);
    a->SetTrigger("die");
    Seconds(1.0f);
    EXPECT_TRUE(a->IsInState("Die"));
    // The body has fallen over backwards (its up axis now points back).
    EXPECT_LT((Limb(a, "Body")->localRotation * Vector3::up).z, -0.9f);
}

// Only the limbs named in a row are checked. A limb left out, such as LegR for "Die", may do
// anything.
struct AnimPoseCase {
    const char* state;
    std::vector<const char*> moved;  // limbs turned well away from rest
};

class AnimatorPoseTest : public AnimatorFixture, public ::testing::WithParamInterface<AnimPoseCase> {};

TEST_P(AnimatorPoseTest, StateMovesItsLimbs) {
    Animator* a = MakePerson();
    Frames(1);
    // Play enters the state directly, so the pose is tested without the transitions that normally
    // lead to it.
    a->Play(GetParam().state);
    Seconds(0.6f);
    for (const char* limb : GetParam().moved) EXPECT_GT(Turned(a, limb), 20.0f) << limb;
}

// The last argument names each case after its state, for example "Sit". Such names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Person, AnimatorPoseTest,
                         ::testing::Values(AnimPoseCase{"Sit", {"LegL", "LegR", "ArmL", "ArmR"}},
                                           AnimPoseCase{"Cheer", {"ArmL", "ArmR", "LegL", "LegR"}},
                                           AnimPoseCase{"Die", {"Body", "ArmL", "ArmR", "LegL"}}),
                         [](const auto& info) { return std::string(info.param.state); });

TEST_F(AnimatorFixture, SitPutsThighsForwardAndCheerRaisesBothHands) {
    Animator* a = MakePerson();
    a->Play("Sit");
    // No frame runs between Play and this check, so Play has to pose the limbs itself. A z above
    // 0.95 puts the thigh within about 18 degrees of straight ahead.
    EXPECT_GT(Pointing(a, "LegL").z, 0.95f);
    EXPECT_GT(Pointing(a, "LegR").z, 0.95f);
    a->Play("Cheer");
    EXPECT_GT(Pointing(a, "ArmL").y, 0.7f);
    EXPECT_LT(Pointing(a, "ArmL").x, 0.0f);  // out to the left
    EXPECT_GT(Pointing(a, "ArmR").y, 0.7f);
    EXPECT_GT(Pointing(a, "ArmR").x, 0.0f);
}

TEST_F(AnimatorFixture, WalkSwingsLegsInOpposition) {
    Animator* a = MakePerson();
    // The second argument is the normalized start time, so the pose is taken at 0.25 of the cycle
    // without waiting for it.
    a->Play("Walk", 0.25f);  // a quarter stride: legs furthest apart
    const Vector3 l = Pointing(a, "LegL"), r = Pointing(a, "LegR");
    EXPECT_GT(l.z, 0.3f);
    EXPECT_LT(r.z, -0.3f);
}

TEST_F(AnimatorFixture, LimbsALaterStateLeavesAloneReturnToRest) {
    Animator* a = MakePerson();
    a->Play("Sit");
    // Makes sure that the leg really was turned, so that the return to rest below means something.
    ASSERT_GT(Turned(a, "LegL"), 80.0f);
    a->Play("Idle");
    EXPECT_LT(Turned(a, "LegL"), 1e-3f);
}

TEST_F(AnimatorFixture, PosesAreRelativeToTheRestPose) {
    Animator* a = MakePerson();
    Transform* leg = Limb(a, "LegL");
    const Quaternion rest = Quaternion::Euler(0, 30, 0);
    // The leg is turned before the animator first poses it, so these 30 degrees are its rest. Idle
    // must bring it back to them and not to identity.
    leg->localRotation = rest;
    a->Play("Sit");
    a->Play("Idle");
    EXPECT_QUAT_SAME_ROTATION(leg->localRotation, rest, 1e-3f);
    // Rebinding takes the rest pose anew, so it must not add to the rotation or lose it.
    a->Rebind();
    EXPECT_QUAT_SAME_ROTATION(leg->localRotation, rest, 1e-3f);
}

TEST_F(AnimatorFixture, SpeedScalesPoseTime) {
    Animator* slow = MakePerson("Slow");
    Animator* fast = MakePerson("Fast");
    fast->speed = 2.0f;
    for (Animator* a : {slow, fast}) {
        a->SetBool("iswalk", true);  // stays walking
        a->Play("Walk");
    }
    Seconds(0.1f);
    EXPECT_NEAR(fast->GetCurrentStateNormalizedTime(), 2.0f * slow->GetCurrentStateNormalizedTime(), 1e-4f);
    // The fast walker is where the slow one will be after twice the time.
    const Vector3 fastLeg = Pointing(fast, "LegL");
    Seconds(0.1f);
    EXPECT_VEC3_NEAR(Pointing(slow, "LegL"), fastLeg, 1e-3f);
}

TEST_F(AnimatorFixture, SpinnerTurnsItsRotorAtSpeed) {
    GameObject* ride = GameObject::Create("Carousel");
    Transform* rotor = GameObject::Create("Rotor", ride->transform())->transform();
    auto* a = ride->AddComponent<Animator>();
    a->controller = StandardAnimators::Spinner();
    a->speed = 2.0f;
    Frames(1);
    // Euler angles wrap at 360, so the turn is taken with DeltaAngle: from 340 to 25 degrees it
    // gives 45, where plain subtraction would give -315.
    const float before = rotor->localEulerAngles().y;
    Seconds(0.25f);
    EXPECT_NEAR(Mathf::DeltaAngle(before, rotor->localEulerAngles().y), 45.0f, 0.5f);  // 90°/s × 2 × 0.25 s
}

TEST_F(AnimatorFixture, GateSwingsOpenOverHalfASecond) {
    GameObject* entry = GameObject::Create("Entry");
    Transform* gate = GameObject::Create("Gate", entry->transform())->transform();
    auto* a = entry->AddComponent<Animator>();
    a->controller = StandardAnimators::Gate();
    Frames(1);
    a->SetBool("open", true);
    // One frame lets the animator take up the parameter before the swing is timed.
    Frames(1);
    Seconds(0.25f);
    const float half = Quaternion::Angle(gate->localRotation, Quaternion::identity);
    // Halfway through the half second the gate should stand near 45 degrees. The wide range leaves
    // room for easing and for the extra frame.
    EXPECT_GT(half, 30.0f);
    EXPECT_LT(half, 60.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(gate->localRotation, Quaternion::identity), 90.0f, 0.1f);
    EXPECT_TRUE(a->IsInState("Open"));
}

TEST_F(AnimatorFixture, TimeScaleZeroFreezesUnlessUnscaled) {
    Animator* game = MakePerson("Game");
    Animator* menu = MakePerson("Menu");
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    for (Animator* a : {game, menu}) {
        a->SetBool("iswalk", true);
        a->Play("Walk");
    }
    Frames(3);
    Time::timeScale = 0.0f;
    const float g = game->GetCurrentStateNormalizedTime(), m = menu->GetCurrentStateNormalizedTime();
    const Vector3 leg = Pointing(game, "LegL");
    Frames(10);
    EXPECT_FLOAT_EQ(game->GetCurrentStateNormalizedTime(), g);
    EXPECT_VEC3_NEAR(Pointing(game, "LegL"), leg, 0.0f);
    // Ten frames add 10/60, about 0.167, to the normalized time, because one walk cycle lasts one
    // second.
    EXPECT_NEAR(menu->GetCurrentStateNormalizedTime(), m + 10 * kFrame, 1e-4f);
    // Transitions wait too.
    game->SetBool("iswalk", false);
    // The die transition is open from any state, so even the one with the fewest conditions has to
    // wait while time stands still.
    game->SetTrigger("die");
    Frames(30);
    EXPECT_TRUE(game->IsInState("Walk"));
    Time::timeScale = 1.0f;
}

TEST_F(AnimatorFixture, AnimatePhysicsAdvancesWithFixedSteps) {
    Animator* a = MakePerson();
    a->updateMode = AnimatorUpdateMode::AnimatePhysics;
    a->SetBool("iswalk", true);
    a->Play("Walk");
    Frames(1);  // the first frame runs Start, then counts its steps from here
    const int64_t steps0 = engine->fixedStepCount();
    const float t0 = a->GetCurrentStateNormalizedTime();
    Seconds(0.5f);
    const int64_t steps = engine->fixedStepCount() - steps0;
    // The expected advance comes from the steps that were counted, not from the 0.5 s, since a
    // stretch of frames need not hold a whole number of fixed steps.
    EXPECT_NEAR(a->GetCurrentStateNormalizedTime() - t0, steps * Time::fixedDeltaTime, 1e-4f);
}

TEST_F(AnimatorFixture, DisabledAnimatorHoldsStill) {
    Animator* a = MakePerson();
    a->SetBool("iswalk", true);
    a->Play("Walk");
    a->SetEnabled(false);
    const float t = a->GetCurrentStateNormalizedTime();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), t);
}

TEST_F(AnimatorFixture, UnknownParameterWarnsOnceAndStateOnce) {
    Animator* a = MakePerson();
    LogCapture log;
    // A script may set a parameter every frame, so five calls with the same unknown name must log
    // only once.
    for (int i = 0; i < 5; ++i) a->SetBool("isrunning", true);
    a->SetTrigger("iswalk");  // a bool, not a trigger
    EXPECT_EQ(log.Count(LogLevel::Warning, "isrunning"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "iswalk"), 1);
    EXPECT_FALSE(a->GetBool("iswalk"));
    a->Play("Swim");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Swim"), 1);
    // A refused Play leaves the current state alone.
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorFixture, ControllerConditionsOnNumbers) {
    auto c = std::make_shared<AnimatorController>("Numbers");
    c->AddParameter("speed", AnimatorControllerParameterType::Float)
        .AddParameter("gear", AnimatorControllerParameterType::Int);
    // The states have no pose, so this test is about conditions only. The first state added is the
    // one the machine starts in.
    c->AddState("Slow", nullptr);
    c->AddState("Fast", nullptr);
    c->AddState("Reverse", nullptr);
    // Both conditions must hold together: a speed of 6 is above 5, but with the gear still at 0
    // the car stays in "Slow". The duration of zero makes each switch complete within one frame.
    c->AddTransition("Slow", "Fast", {WhenAbove("speed", 5.0f), WhenEquals("gear", 2)}, 0.0f);
    c->AddTransition("Fast", "Slow", {WhenBelow("speed", 1.0f)}, 0.0f);
    c->AddAnyStateTransition("Reverse", {WhenEquals("gear", -1)}, 0.0f);
    GameObject* go = GameObject::Create("Car");
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    a->SetFloat("speed", 6.0f);
    Frames(2);
    EXPECT_TRUE(a->IsInState("Slow"));  // wrong gear
    a->SetInteger("gear", 2);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Fast"));
    a->SetFloat("speed", 0.5f);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Slow"));
    a->SetInteger("gear", -1);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Reverse"));
    // Numbers keep their values after the transitions they caused, unlike triggers, which are used
    // up.
    EXPECT_EQ(a->GetInteger("gear"), -1);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.5f);
}

// Culled animators keep their state machine running while nothing is drawn, but leave the limbs alone;
// once the picture is back they pose again.
TEST_F(AnimatorFixture, CullUpdateTransformsSkipsPosesOnlyWhileNothingIsDrawn) {
    Animator* culled = MakePerson("Culled");
    culled->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    // The second figure is the control: it shows that the walk would have moved the legs during
    // the same frames.
    Animator* always = MakePerson("Always");
    Frames(1);
    Renderer* renderer = engine->AddModule(Renderer::Create(true));
    // With the scene walk off the renderer draws none of the scene, which is the condition the
    // culled animator reacts to.
    renderer->SetSceneWalk(false);
    for (Animator* a : {culled, always}) a->SetBool("iswalk", true);
    Frames(60);
    EXPECT_EQ(culled->GetCurrentStateName(), "Walk");
    EXPECT_NEAR(Turned(culled, "LegL"), 0.0f, 1e-4f);
    EXPECT_GT(Turned(always, "LegL"), 1.0f);
    renderer->SetSceneWalk(true);
    Frames(10);
    EXPECT_GT(Turned(culled, "LegL"), 1.0f);
}
