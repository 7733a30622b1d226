/*
 * Drives single rigid bodies through a headless engine and checks the motion that comes out:
 * falling, pushes, explosions, teleports, frozen axes and repeatability. The tests build boxes
 * with the fixture's Box and Body helpers, apply inputs, advance with Steps and then read the
 * transform or the velocity back. Forces and kinematic moves show in the results only after a
 * step, so the order of input, step and check matters. The expected numbers rest on a fixed step
 * of 0.02 s, which makes 50 steps one second.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FreeFallFollowsHalfGTSquaredAfterOneSecond) {
    GameObject* go = Box("Faller", {0.0f, 100.0f, 0.0f});
    Rigidbody* rb = Body(go);
    Steps(50);  // 1 s
    const float drop = 100.0f - go->transform()->position().y;
    // The ideal drop is 4.905 m. Stepping that updates velocity before position falls about 0.1 m
    // further, 9.81 * 0.02² * 1275 = 5.003 m over 50 steps, so the tolerance has to be wider than
    // that gap.
    EXPECT_NEAR(drop, 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityOffAndKinematicBodiesStayPut) {
    GameObject* floating = Box("Floating", {0.0f, 5.0f, 0.0f});
    Body(floating)->SetUseGravity(false);
    GameObject* kin = Box("Kinematic", {3.0f, 5.0f, 0.0f});
    Body(kin)->SetIsKinematic(true);
    Steps(50);
    EXPECT_VEC3_NEAR(floating->transform()->position(), Vector3(0.0f, 5.0f, 0.0f), 1e-4f);
    EXPECT_VEC3_NEAR(kin->transform()->position(), Vector3(3.0f, 5.0f, 0.0f), 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByMovePositionPushesADynamicBody) {
    Ground();
    GameObject* pusher = Box("Pusher", {-3.0f, 0.5f, 0.0f});
    Rigidbody* kin = Body(pusher);
    kin->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0.0f, 0.5f, 0.0f});
    Body(crate);
    auto* probe = pusher->AddComponent<PhysicsProbe>();
    // FixedUpdate runs the callback once per step, so the target advances 2 * 0.02 = 0.04 m each
    // time, and 150 steps cover the 6 m from -3 to 3.
    probe->onFixed = [&] { kin->MovePosition(kin->position() + Vector3(2.0f * Time::fixedDeltaTime, 0, 0)); };
    Steps(150);  // 3 s at 2 m/s: the pusher ends at x = 3
    EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);
    // Both boxes are 1 m wide, so with the pusher's centre at 3 its front face is at 3.5 and the
    // crate's centre must be near 4 or beyond. The bound leaves half a metre of slack.
    EXPECT_GT(crate->transform()->position().x, 3.5f);
}

TEST_F(RigidbodyTest, MassChangedAtRunTimeScalesTheResponseToAnImpulse) {
    GameObject* a = Box("Light", {0.0f, 10.0f, 0.0f});
    GameObject* b = Box("Heavy", {5.0f, 10.0f, 0.0f});
    Rigidbody* ra = Body(a);
    Rigidbody* rbHeavy = Body(b);
    ra->SetUseGravity(false);
    rbHeavy->SetUseGravity(false);
    // These steps put both bodies into the simulation with mass 1 first, so the new mass has to
    // reach a body that is already being simulated.
    Steps(2);
    rbHeavy->SetMass(10.0f);
    ra->AddForce({0, 0, 10.0f}, ForceMode::Impulse);
    rbHeavy->AddForce({0, 0, 10.0f}, ForceMode::Impulse);
    Steps(1);
    // An impulse changes velocity by impulse over mass: 10 / 1 = 10 m/s for the light box and 10 /
    // 10 = 1 m/s for the heavy one.
    EXPECT_NEAR(ra->velocity().z, 10.0f, 1e-3f);
    EXPECT_NEAR(rbHeavy->velocity().z, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesMatchTheirUnits) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // m/s after one step of a 2 kg body pushed with 10
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    // Spacing the boxes 5 m apart keeps them from touching: the fastest covers only 0.4 m in the
    // two steps, so contacts cannot alter the velocities.
    float x = 0.0f;
    std::vector<Rigidbody*> bodies;
    for (auto& c : cases) {
        Rigidbody* rb = Body(Box("B", {x, 0, 0}), 2.0f);
        x += 5.0f;
        rb->SetUseGravity(false);
        rb->AddForce({10.0f, 0, 0}, c.mode);
        bodies.push_back(rb);
    }
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedVelocity, 1e-4f)
            << "mode " << int(cases[i].mode);
    // Continuous forces last one step only.
    Steps(1);
    // A force that stayed on would have doubled the speed from 0.1 to 0.2 m/s by now.
    EXPECT_NEAR(bodies[0]->velocity().x, cases[0].expectedVelocity, 1e-4f);
}

TEST_F(RigidbodyTest, SwitchingKinematicOffAtRunTimeLetsTheBodyFall) {
    GameObject* go = Box("Frozen", {0.0f, 10.0f, 0.0f});
    Rigidbody* rb = Body(go);
    rb->SetIsKinematic(true);
    Steps(25);
    EXPECT_NEAR(go->transform()->position().y, 10.0f, 1e-4f);
    rb->SetIsKinematic(false);
    Steps(25);
    // Half a second of free fall is about 1.2 m, which takes the box from 10 to roughly 8.8.
    EXPECT_LT(go->transform()->position().y, 9.0f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndUpWithinItsRadiusOnly) {
    struct Case {
        Vector3 position;
        bool pushed;
    } cases[] = {
        {{3.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, -4.0f}, true},
        {{30.0f, 0.0f, 0.0f}, false},  // outside the 10 m radius
    };
    std::vector<Rigidbody*> bodies;
    for (auto& c : cases) {
        Rigidbody* rb = Body(Box("Target", c.position));
        rb->SetUseGravity(false);
        bodies.push_back(rb);
    }
    Steps(1);
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(20.0f, Vector3::zero, 10.0f, 2.0f, ForceMode::Impulse);
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Vector3 v = bodies[i]->velocity();
        if (!cases[i].pushed) {
            // The far target has gravity off and starts at rest, so even a faint push would show
            // against this tolerance.
            EXPECT_VEC3_NEAR(v, Vector3::zero, 1e-6f);
            continue;
        }
        Vector3 away = Vector3(cases[i].position.x, 0, cases[i].position.z).normalized();
        EXPECT_GT(Vector3::Dot(v, away), 0.5f) << i;
        // The targets sit at the height of the explosion's centre, so a purely radial push would
        // have no vertical part. The rise comes from the upward argument of 2.
        EXPECT_GT(v.y, 0.1f) << i;
    }
    // Nearer means stronger: the falloff is linear in the distance.
    EXPECT_GT(bodies[0]->velocity().magnitude(), bodies[1]->velocity().magnitude());
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* go = Box("Jumper", {0.0f, 0.0f, 0.0f});
    Rigidbody* rb = Body(go);
    rb->SetUseGravity(false);
    rb->SetVelocity({1.0f, 0, 0});
    Steps(5);
    // Five steps at 1 m/s have already carried the body to x = 0.1. The new position replaces that
    // as well, so the x of 0.02 expected below is the travel of the single step after the jump.
    go->transform()->SetPosition({0.0f, 20.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(go->transform()->position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBodyPlacedThroughItsTransformHasNoVelocity) {
    // A rider carried by its car: its parent moves and turns every step.
    GameObject* car = GameObject::Create("Car");
    GameObject* rider = Box("Rider", {0.0f, 1.0f, 0.0f}, {0.2f, 0.2f, 0.2f}, car->transform());
    Rigidbody* rb = Body(rider);
    rb->SetIsKinematic(true);
    for (int i = 0; i < 20; ++i) {
        car->transform()->localPosition += Vector3(0.3f, 0.0f, 0.0f);
        car->transform()->localRotation = Quaternion::Euler(0.0f, 7.0f * static_cast<float>(i), 0.0f);
        Steps(1);
        // Compared exactly, without tolerance. A velocity derived from the change of pose would be
        // far from zero here, as the car's 0.3 m per step alone amounts to 15 m/s.
        EXPECT_EQ(rb->velocity(), Vector3::zero) << "step " << i;
        EXPECT_EQ(rb->angularVelocity(), Vector3::zero) << "step " << i;
    }
    // Swept instead, it moves with the speed of the sweep.
    rb->MovePosition(rb->position() + Vector3(0.0f, 0.0f, 0.1f));
    Steps(1);
    // A sweep of 0.1 m in one 0.02 s step gives 5 m/s.
    EXPECT_NEAR(rb->velocity().z, 0.1f / Time::fixedDeltaTime, 1e-2f);
}

TEST_F(RigidbodyTest, FrozenRotationAxesDoNotTurn) {
    GameObject* go = Box("Spinner", {0, 5, 0});
    Rigidbody* rb = Body(go);
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    // The same spin is asked for on all three axes, so only the constraints can make the results
    // differ. The bound of 4 on y leaves room for angular drag to take some of the initial 5
    // rad/s.
    rb->AddTorque({5.0f, 5.0f, 5.0f}, ForceMode::VelocityChange);
    Steps(10);
    Vector3 w = rb->angularVelocity();
    EXPECT_NEAR(w.x, 0.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    EXPECT_GT(w.y, 4.0f);
    EXPECT_NEAR(go->transform()->up().y, 1.0f, 1e-4f);  // still upright
}

TEST_F(RigidbodyTest, PointVelocityAddsTheSpin) {
    GameObject* go = Box("Wheel", {0, 0, 0});
    Rigidbody* rb = Body(go);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    rb->SetAngularVelocity({0, 2.0f, 0});
    rb->SetVelocity({1.0f, 0, 0});
    // v + w x r, with r = (0, 0, 1): (1, 0, 0) + (2, 0, 0).
    EXPECT_VEC3_NEAR(rb->GetPointVelocity({0, 0, 1}), Vector3(3.0f, 0, 0), 1e-4f);
}

TEST_F(RigidbodyTest, SameInputsGiveBitIdenticalRuns) {
    // Builds the whole scene from nothing in its own engine and returns the final x, y, z of the
    // four boxes. They start tilted and staggered above a slab, so the outcome depends on contacts
    // as well as on free fall.
    auto run = [] {
        Engine e(EngineConfig{true});
        GameObject* g = GameObject::Create("G");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Transform*> ts;
        for (int i = 0; i < 4; ++i) {
            GameObject* b = GameObject::Create("B");
            b->transform()->SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            b->transform()->SetEulerAngles({10.0f * i, 5.0f, 0});
            b->AddComponent<BoxCollider>();
            b->AddComponent<Rigidbody>();
            ts.push_back(b->transform());
        }
        e.RunFrames(120, 0.02f);
        std::vector<float> out;
        for (Transform* t : ts) {
            Vector3 p = t->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Drops the fixture's engine so that the engines made by run are not alive beside it.
    // GameObject::Create takes no engine argument, so only one should exist at a time. Steps must
    // not be called after this, since it goes through the released pointer.
    engine.reset();
    auto first = run();
    auto second = run();
    // Vector equality compares the floats exactly; a tolerance here would hide small differences
    // between runs.
    EXPECT_EQ(first, second);
}
