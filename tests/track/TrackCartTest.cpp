#include <gtest/gtest.h>

#include "support/MathAsserts.h"
#include "support/RideFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

using namespace TarWhistle::Track;

namespace {
SimpleTransform Straight(float length) { return SimpleTransform(Vector3(0, 0, length), Quaternion::identity); }
// A quarter of a vertical loop of radius r, climbing, drifting sideways so the way out clears the way in.
SimpleTransform QuarterLoop(float r) { return SimpleTransform(Vector3(1.0f, r, r), Quaternion::Euler(-90, 0, 0)); }
// A flat turn to the right of radius r, banked by `bank` degrees at its end.
SimpleTransform RightTurn(float r, float bank = 0) {
    return SimpleTransform(Vector3(r, 0, r), Quaternion::Euler(0, 90, -bank));
}
}  // namespace

using TrackCartRide = RideFixture;

TEST_F(TrackCartRide, KeepsSpeedAcrossStraightJointsWithOrderedNotices) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    Track* b = Append(a, "B", Straight(10));
    Track* c = Append(b, "C", Straight(10));
    TrackCart* cart = Cart("Cart1", a, 0.1f, 5.0f);
    std::vector<std::string> events;
    auto c1 = a->onCartLeave.Add([&](TrackCart*) { events.push_back("leave A"); });
    auto c2 = b->onCartEnter.Add([&](TrackCart*) { events.push_back("enter B"); });
    auto c3 = b->onCartLeave.Add([&](TrackCart*) { events.push_back("leave B"); });
    auto c4 = c->onCartEnter.Add([&](TrackCart*) { events.push_back("enter C"); });
    SimSeconds(4.5f);
    EXPECT_EQ(cart->CurrentTrack(), c);
    EXPECT_NEAR(Speed(cart), 5.0f, 0.15f);
    EXPECT_EQ(events, (std::vector<std::string>{"leave A", "enter B", "leave B", "enter C"}));
    // Held on the rail: no drift off the centre line.
    EXPECT_NEAR(cart->transform()->position().x, 0.0f, 0.02f);
    EXPECT_NEAR(cart->transform()->position().y, 0.0f, 0.02f);
}

TEST_F(TrackCartRide, TrainRidesTurnsBanksAndALoopKeepingSpeed) {
    Track* first = Piece("A", SimpleTransform(), Straight(8));
    Track* t = Append(first, "Turn", RightTurn(12, 30));
    t = Append(t, "Unbank", SimpleTransform(Vector3(0, 0, 8), Quaternion::Euler(0, 0, 30)));
    std::vector<Track*> loop;
    for (int i = 0; i < 4; ++i) loop.push_back(t = Append(t, "Loop" + std::to_string(i), QuarterLoop(6)));
    Track* last = Append(t, "Out", Straight(30));
    last->outOfTrack = EndOfLineBehavior::ContinueStraight;

    std::vector<TrackCart*> carts;
    for (int i = 0; i < 3; ++i) {
        carts.push_back(Cart("Cart" + std::to_string(i + 1), first, 0.85f - 0.35f * i, 8.0f));
        // Re-aiming the guide every step turns the velocity in small chords; this keeps the speed.
        carts.back()->curvePreservation = 1.0f;
    }
    float minSpeed = 1e9f, maxSpeed = 0;
    for (int step = 0; step < 1000 && carts.back()->CurrentTrack() != last; ++step) {
        Steps(1);
        for (auto* c : carts) {
            minSpeed = std::min(minSpeed, Speed(c));
            maxSpeed = std::max(maxSpeed, Speed(c));
            ASSERT_NE(c->CurrentTrack(), nullptr) << "fell off at step " << step;
        }
    }
    for (auto* c : carts) EXPECT_EQ(c->CurrentTrack(), last);
    EXPECT_GT(minSpeed, 8.0f * 0.95f);
    EXPECT_LT(maxSpeed, 8.0f * 1.05f);
}

TEST_F(TrackCartRide, CrossingEndToEndFlipsReversedAndKeepsWorldDirection) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    // B runs back towards A: its end meets A's end.
    Track* b = Piece("B", SimpleTransform(Vector3(0, 0, 20), Quaternion::Euler(0, 180, 0)), Straight(10));
    a->SetNextTrack(b);
    b->SetNextTrack(a);
    TrackCart* cart = Cart("Cart1", a, 0.5f, 4.0f);
    SimSeconds(2.5f);
    EXPECT_EQ(cart->CurrentTrack(), b);
    EXPECT_TRUE(cart->cartReversed);
    Vector3 v = cart->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.z, 3.8f);
    EXPECT_VEC3_NEAR(cart->transform()->forward(), Vector3::forward, 0.02f);
}
TEST_F(TrackCartRide, FallOffTrackDropsTheCartOnceClear) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    TrackCart* cart = Cart("Cart1", a, 0.6f, 4.0f);
    Track* lastSeen = a;
    float distanceAtDrop = -1;
    for (int i = 0; i < 200 && cart->CurrentTrack(); ++i) {
        Steps(1);
        if (!cart->CurrentTrack()) distanceAtDrop = cart->transform()->position().z - 10.0f;
        else lastSeen = cart->CurrentTrack();
    }
    EXPECT_EQ(lastSeen, a);
    ASSERT_EQ(cart->CurrentTrack(), nullptr);
    EXPECT_GE(distanceAtDrop, cart->clearingDistance);
    EXPECT_LT(distanceAtDrop, cart->clearingDistance + 2.0f * 4.0f * Time::fixedDeltaTime + 0.01f);
    Frames(1);
    EXPECT_FALSE(cart->guide);
    EXPECT_EQ(GameObject::Find("TrackCartGuide"), nullptr);
}

TEST_F(TrackCartRide, ContinueStraightRunsOnAlongTheEndTangent) {
    Track* a = Piece("A", SimpleTransform(), RightTurn(8));
    a->outOfTrack = EndOfLineBehavior::ContinueStraight;
    TrackCart* cart = Cart("Cart1", a, 0.5f, 5.0f);
    cart->curvePreservation = 1.0f;
    SimSeconds(4.0f);
    EXPECT_EQ(cart->CurrentTrack(), a);
    const Vector3 p = cart->transform()->position();
    EXPECT_GT(p.x, 8.0f + 10.0f);  // well past the end, heading +X
    EXPECT_NEAR(p.z, 8.0f, 0.05f);
    EXPECT_VEC3_NEAR(cart->transform()->forward(), Vector3::right, 0.02f);
}

TEST_F(TrackCartRide, EndStopHoldsTheCartShortOfTheEndAndReleasesBackwards) {
    Track* a = Piece("A", SimpleTransform(), Straight(20));
    a->outOfTrack = EndOfLineBehavior::EndStop;
    TrackCart* cart = Cart("Cart1", a, 0.5f, 6.0f);
    bool buffered = false;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        buffered = buffered || static_cast<bool>(cart->endJoint);
    }
    EXPECT_TRUE(buffered);
    const float cd = cart->clearingDistance;
    const float shortOfEnd = 20.0f - cart->transform()->position().z;
    EXPECT_GE(shortOfEnd, cd - 0.05f);
    EXPECT_LE(shortOfEnd, 3.0f * cd + 0.05f);
    EXPECT_LT(Speed(cart), 0.5f);
    cart->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, -3));
    SimSeconds(1.0f);
    EXPECT_FALSE(cart->endJoint);
    EXPECT_LT(cart->transform()->position().z, 20.0f - 3.0f * cd - 1.0f);
}

TEST_F(TrackCartRide, AccelerationAndBrakeZonesReachTheirTargets) {
    Track* a = Piece("A", SimpleTransform(), Straight(200));
    a->outOfTrack = EndOfLineBehavior::ContinueStraight;
    *a->acceleration = SpeedAndForce(10.0f, 5.0f, ActDirection::Forward);
    TrackCart* cart = Cart("Cart1", a, 0.01f, 0.0f);
    SimSeconds(3.0f);
    EXPECT_NEAR(Speed(cart), 10.0f, 0.05f);  // 5 N on 1 kg gets there in 2 s, then holds
    *a->acceleration = SpeedAndForce();
    *a->brakes = SpeedAndForce(3.0f, 2.0f, ActDirection::Both);
    Steps(1);
    EXPECT_NEAR(Speed(cart), 10.0f - 2.0f * Time::fixedDeltaTime, 0.01f);  // limited by maxForce
    SimSeconds(5.0f);
    EXPECT_NEAR(Speed(cart), 3.0f, 0.02f);
}

TEST_F(TrackCartRide, ProratedBrakeRemovesExactlyTheExcessInOneStep) {
    Track* a = Piece("A", SimpleTransform(), Straight(100));
    *a->brakes = SpeedAndForce(3.0f, 1000.0f, ActDirection::Both);
    TrackCart* cart = Cart("Cart1", a, 0.1f, 5.0f);
    Steps(2);
    EXPECT_NEAR(Speed(cart), 3.0f, 0.02f);
}

TEST_F(TrackCartRide, ForwardZoneIgnoresABackwardRollingCartAndReversedCartIsPushedToTheEnd) {
    Track* a = Piece("A", SimpleTransform(), Straight(100));
    a->outOfTrack = EndOfLineBehavior::ContinueStraight;
    *a->acceleration = SpeedAndForce(10.0f, 5.0f, ActDirection::Forward);
    TrackCart* back = Cart("Back", a, 0.5f, 0.0f);
    back->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, -2));
    Steps(20);
    EXPECT_NEAR(back->GetComponent<Rigidbody>()->velocity().z, -2.0f, 0.02f);

    Track* b = Piece("B", SimpleTransform(Vector3(50, 0, 0), Quaternion::identity), Straight(100));
    *b->acceleration = SpeedAndForce(10.0f, 5.0f, ActDirection::Forward);
    TrackCart* rev = Cart("Rev", b, 0.3f, 0.0f);
    rev->cartReversed = true;
    SimSeconds(1.0f);
    EXPECT_GT(rev->GetComponent<Rigidbody>()->velocity().z, 4.0f);  // toward the piece's end, not its nose
}

TEST_F(TrackCartRide, HoldingBrakeStopsHoldsBreaksAndCoolsDown) {
    Track* a = Piece("A", SimpleTransform(), Straight(100));
    *a->brakes = SpeedAndForce(0.0f, 10.0f, ActDirection::Both);
    TrackCart* cart = Cart("Cart1", a, 0.2f, 2.0f);
    auto* rb = cart->GetComponent<Rigidbody>();
    SimSeconds(1.0f);
    EXPECT_LT(Speed(cart), 0.01f);
    ASSERT_TRUE(cart->brakeJoint);
    const float z = cart->transform()->position().z;
    // A push below the break force is held.
    for (int i = 0; i < 25; ++i) {
        rb->AddForce(Vector3(0, 0, 5));
        Steps(1);
    }
    EXPECT_NEAR(cart->transform()->position().z, z, 0.02f);
    EXPECT_TRUE(cart->brakeJoint);
    // A larger push breaks it (the joint still holds in the step it breaks): then one step without
    // brakes, in which the push moves the cart, then braking again.
    rb->AddForce(Vector3(0, 0, 50));
    Steps(1);
    EXPECT_FALSE(cart->brakeJoint);
    EXPECT_EQ(cart->brakesCooldown, 2);
    rb->AddForce(Vector3(0, 0, 50));
    Steps(1);  // cooldown 2 -> 1: no brake force, no joint
    EXPECT_NEAR(Speed(cart), 50.0f * Time::fixedDeltaTime, 0.01f);
    EXPECT_FALSE(cart->brakeJoint);
    const float freed = Speed(cart);
    Steps(1);  // cooldown 1 -> 0: brakes again
    EXPECT_LT(Speed(cart), freed);
}

TEST_F(TrackCartRide, CartIgnoresItsPieceAndNeighboursButHitsTrackFurtherOn) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    Track* b = Append(a, "B", Straight(10));
    Track* c = Append(b, "C", Straight(10));
    // D crosses B's path at the cart's height.
    Track* d = Piece("D", SimpleTransform(Vector3(-5, 0.5f, 15), Quaternion::Euler(0, 90, 0)), Straight(10));
    TrackCart* cart = Cart("Cart1", b, 0.05f, 0.0f);
    Frames(2);
    auto* box = cart->GetComponent<BoxCollider>();
    auto* meshOf = [](Track* t) { return t->GetComponent<MeshCollider>(); }(a);
    (void)meshOf;
    EXPECT_TRUE(Physics::GetIgnoreCollision(a->GetComponent<MeshCollider>(), box));
    EXPECT_TRUE(Physics::GetIgnoreCollision(b->GetComponent<MeshCollider>(), box));
    EXPECT_TRUE(Physics::GetIgnoreCollision(c->GetComponent<MeshCollider>(), box));
    EXPECT_FALSE(Physics::GetIgnoreCollision(d->GetComponent<MeshCollider>(), box));
    // Rolling into D's rails stops it.
    cart->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 4));
    SimSeconds(2.0f);
    EXPECT_LT(cart->transform()->position().z, 15.0f);
}

// Speed kept on the rail: a flat frictionless ring without gravity should give back the speed it was given
// after a full turn, and a loop under gravity should need just the entry speed that lifts a bead on a wire
// to its top, sqrt(4 g R).
class TrackCartEnergy : public RideFixture {
protected:
    Track* Bare(const std::string& name, Track* prev, const SimpleTransform& endLocal) {
        Track* t = Piece(name, prev ? prev->TrackAbsoluteEnd() : origin, endLocal, false);
        made.push_back(t->gameObject());
        if (prev) {
            prev->SetNextTrack(t);
            t->SetPrevTrack(prev);
        }
        return t;
    }
    // Four quarter turns of radius r closed into a ring; the first piece.
    Track* Ring(float r) {
        Track* first = Bare("Ring0", nullptr, RightTurn(r));
        Track* t = first;
        for (int i = 1; i < 4; ++i) t = Bare("Ring" + std::to_string(i), t, RightTurn(r));
        t->SetNextTrack(first);
        first->SetPrevTrack(t);
        return first;
    }
    // The speed after one turn of a ring of radius r entered at `speed`, as a share of `speed`.
    float SpeedAfterOneTurn(float r, float speed, float preservation) {
        TrackCart* cart = Cart("Cart1", Ring(r), 0.0f, speed);
        made.push_back(cart->gameObject());
        cart->curvePreservation = preservation;
        const float length = 2.0f * Mathf::PI * r;
        Steps(static_cast<int>(std::lround(length / (speed * Time::fixedDeltaTime))));
        const float share = Speed(cart) / speed;
        Clear();
        return share;
    }
    // Removes every piece and cart made so far.
    void Clear() {
        for (auto& g : made)
            if (GameObject* o = g.get()) Object::Destroy(o);
        made.clear();
        Frames(1);
    }
    // Whether a cart entering a vertical loop of radius r at `speed` comes out of it (on gravity).
    bool ClearsLoop(float r, float speed, float preservation, int trial) {
        origin = SimpleTransform(Vector3(60.0f * trial, 0, 0), Quaternion::identity);
        Track* in = Bare("In", nullptr, Straight(10));
        Track* t = in;
        for (int i = 0; i < 4; ++i) t = Bare("Loop" + std::to_string(i), t, QuarterLoop(r));
        Track* out = Bare("Out", t, Straight(10));
        out->outOfTrack = EndOfLineBehavior::ContinueStraight;
        in->outOfTrack = EndOfLineBehavior::ContinueStraight;
        TrackCart* cart = Cart("Cart1", in, 0.5f, speed, true);
        made.push_back(cart->gameObject());
        cart->curvePreservation = preservation;
        bool cleared = false;
        for (int step = 0; step < 3000 && !cleared; ++step) {
            Steps(1);
            cleared = cart->CurrentTrack() == out;
            if (cart->CurrentTrack() == in && step > 50) break;  // rolled back out of the loop
        }
        Clear();
        return cleared;
    }
    // The smallest entry speed that clears the loop, found to 0.05 %.
    float SmallestLoopSpeed(float r, float preservation) {
        const float bound = std::sqrt(4.0f * Physics::gravity().magnitude() * r);
        float lo = 0.8f * bound, hi = 1.2f * bound;
        for (int trial = 0; hi - lo > 0.0005f * bound; ++trial) {
            const float mid = 0.5f * (lo + hi);
            (ClearsLoop(r, mid, preservation, trial) ? hi : lo) = mid;
        }
        return hi;
    }
    SimpleTransform origin;
    std::vector<Ref<GameObject>> made;
};

TEST_F(TrackCartEnergy, AFullFlatTurnAtFullPreservationKeepsItsSpeed) {
    for (float v : {5.0f, 10.0f, 20.0f, 30.0f}) {
        const float kept = SpeedAfterOneTurn(10.0f, v, 1.0f);
        EXPECT_NEAR(kept, 1.0f, 0.002f) << "at " << v << " m/s";
    }
}

TEST_F(TrackCartEnergy, ALoopAtFullPreservationNeedsTheBeadOnAWireEntrySpeed) {
    for (float r : {5.0f, 10.0f, 20.0f}) {
        const float bound = std::sqrt(4.0f * Physics::gravity().magnitude() * r);
        EXPECT_NEAR(SmallestLoopSpeed(r, 1.0f) / bound, 1.0f, 0.01f) << "radius " << r;
    }
}
