/*
 * Runs carts through small track layouts to check the parts that act on them: a station, a lift,
 * switches, a freezer and a distance-triggered force. Each test builds its pieces from the ride
 * fixture, attaches one component, advances simulated time and then looks at cart positions, track
 * links, events or log lines. Timings follow from start fraction, length and speed, so changing a
 * piece's length or a cart's speed can move an arrival to the wrong side of a check.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "support/MathAsserts.h"
#include "support/RideFixture.h"
#include "track/CartModifiers.h"
#include "track/LiftControl.h"
#include "track/Station.h"
#include "track/TrackSwitcher.h"

using namespace TarWhistle::Track;

namespace {
SimpleTransform Straight(float length) { return SimpleTransform(Vector3(0, 0, length), Quaternion::identity); }
}  // namespace

// Shared layout for the station tests. SetUpRide must run before a test touches the pieces or the
// station, which are null until then.
class Stations : public RideFixture {
protected:
    // feed (10) -> station piece (10) -> exit (60, runs on straight)
    void SetUpRide() {
        // Along z the feed covers 0 to 10, the station piece 10 to 20 and the exit 20 to 80. A
        // cart placed at fraction 0.5 of the feed starts at z = 5.
        feed = Piece("Feed", SimpleTransform(), Straight(10));
        stationPiece = Append(feed, "StationPiece", Straight(10));
        exit = Append(stationPiece, "Exit", Straight(60));
        // Keeps a released cart on the exit piece even if it runs past the end before the test
        // finishes, so CurrentTrack still reports exit.
        exit->outOfTrack = EndOfLineBehavior::ContinueStraight;
        BuildScope scope;
        station = stationPiece->gameObject()->AddComponent<Station>();
    }
    Track *feed = nullptr, *stationPiece = nullptr, *exit = nullptr;
    Station* station = nullptr;
};

TEST_F(Stations, StopsHoldsAndReleasesAListedCartRaisingEventsInOrder) {
    SetUpRide();
    TrackCart* cart = Cart("Cart1", feed, 0.5f, 3.0f);
    station->cartsToStop.push_back(cart);
    std::vector<std::string> events;
    std::vector<float> times;
    // Builds one listener per event. The label is captured by value because the parameter is gone
    // once record returns, while the vectors and the cart outlive the listeners' use and are
    // captured by reference.
    auto record = [&](const char* what) {
        return [&, what](TrackCart* c) {
            EXPECT_EQ(c, cart);
            events.push_back(what);
            times.push_back(Time::fixedTime);
        };
    };
    auto a = station->onCartArriving.Add(record("arriving"));
    auto b = station->onCartArrived.Add(record("arrived"));
    auto c = station->onCartLeaving.Add(record("leaving"));
    auto d = station->onCartLeft.Add(record("left"));

    float slowest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        // Exactly two events means the cart has arrived but is not yet leaving, so the speed is
        // sampled only during the hold and not while braking or pulling away.
        if (cart->CurrentTrack() == stationPiece && events.size() >= 2 && events.size() < 3)
            slowest = std::min(slowest, Speed(cart));
    }
    // Has to be an ASSERT: the checks below index times[1] and times[2], which would be out of
    // range if events were missing.
    ASSERT_EQ(events, (std::vector<std::string>{"arriving", "arrived", "leaving", "left"}));
    EXPECT_LT(slowest, 0.02f);
    EXPECT_NEAR(times[2] - times[1], 5.0f, 0.05f);  // held for waitTime of physics time
    EXPECT_EQ(cart->CurrentTrack(), exit);
    EXPECT_GT(cart->GetComponent<Rigidbody>()->velocity().z, 2.0f);  // pushed out forward
    EXPECT_LE(Speed(cart), 10.0f + 0.01f);
}

TEST_F(Stations, NegativeWaitHoldsUntilSend) {
    SetUpRide();
    station->waitTime = -1.0f;
    TrackCart* cart = Cart("Cart1", feed, 0.5f, 3.0f);
    station->cartsToStop.push_back(cart);
    // Four times the 5 second hold measured in the previous test, so a negative wait that was
    // treated as an ordinary one would have let the cart go by now.
    SimSeconds(20.0f);
    EXPECT_EQ(cart->CurrentTrack(), stationPiece);
    EXPECT_LT(Speed(cart), 0.02f);
    station->Send();
    SimSeconds(3.0f);
    EXPECT_EQ(cart->CurrentTrack(), exit);
}

TEST_F(Stations, UnlistedCartIsBrakedAndHeldButNeverReleased) {
    SetUpRide();
    // Parked at z = 74, beyond the station and at rest, so it makes the list non-empty without
    // passing through the station itself. Every arrival counted below could then come only from
    // the stranger.
    TrackCart* listed = Cart("Listed", exit, 0.9f, 0.0f);
    station->cartsToStop.push_back(listed);
    TrackCart* stranger = Cart("Stranger", feed, 0.5f, 3.0f);
    int arrivals = 0;
    auto a = station->onCartArriving.Add([&](TrackCart*) { ++arrivals; });
    // Long enough for a listed cart to arrive, wait 5 seconds and be gone, which makes still
    // standing on the station piece meaningful.
    SimSeconds(15.0f);
    EXPECT_EQ(stranger->CurrentTrack(), stationPiece);
    EXPECT_LT(Speed(stranger), 0.02f);
    EXPECT_EQ(arrivals, 0);
}

using Lifts = RideFixture;

// The lifted piece is 4 long and fills the gap in z between feed-in, ending at z = 10 and height
// 0, and feed-out, starting at z = 14 and height 8. It starts at height 5, so the lift must first
// go down 5 to collect the cart and then up 8 to deliver it.
TEST_F(Lifts, CarriesACartFromFeedInHeightToFeedOutAndReleasesIt) {
    Track* feedIn = Piece("FeedIn", SimpleTransform(), Straight(10));
    Track* feedOut = Piece("FeedOut", SimpleTransform(Vector3(0, 8, 14), Quaternion::identity), Straight(30));
    feedOut->outOfTrack = EndOfLineBehavior::ContinueStraight;
    // The lifter rides a vertical guide beside the line.
    Track* guide = Piece("LiftGuide", SimpleTransform(Vector3(4, -6, 12), Quaternion::Euler(-90, 0, 0)), Straight(20));
    guide->outOfTrack = EndOfLineBehavior::EndStop;
    // The guide points straight up from y = -6 to y = 14, so height 3 is 9 of its 20 units, a
    // fraction of 0.45. The lifted piece sits 2 above the lifter, so the lifter needs heights -2
    // to 6, well inside the guide.
    float startFraction = guide->Curve().GetFraction(guide->ToCurveSpace(Vector3(4, 3, 12)));
    TrackCart* lifter = Cart("Lifter", guide, startFraction, 0.0f, true, 50.0f);
    // The lifted piece rides on the lifter's body.
    Track* lifted = Piece("Lifted", SimpleTransform(Vector3(0, 5, 10), Quaternion::identity), Straight(4));
    // Parenting makes the piece travel with the lifter; without it the lifter would move alone and
    // the track ends would never line up.
    lifted->transform()->SetParent(lifter->transform(), true);

    TrackCart* passenger = Cart("Cart1", feedIn, 0.3f, 0.0f, true, 1.0f);
    BuildScope* scope = nullptr;
    (void)scope;
    auto* lift = GameObject::Create("Lift")->AddComponent<LiftControl>();
    lift->feedInTrack = feedIn;
    lift->feedOutTrack = feedOut;
    lift->liftedTrack = lifted;
    lift->lifterCart = lifter;

    LogCapture log;
    bool reachedBottom = false, carried = false;
    float maxPassengerHeight = -100;
    // Gives up after 3600 frames of 0.02 s, which is 72 simulated seconds. It stops early only
    // when the cart has been seen high on the lifted piece and has then reached feed-out.
    for (int i = 0; i < 60 * 60 && !(carried && passenger->CurrentTrack() == feedOut); ++i) {
        Frames(1, 0.02f);
        if (log.Contains("Cart in place")) reachedBottom = true;
        maxPassengerHeight = std::max(maxPassengerHeight, passenger->transform()->position().y);
        // Being on the lifted piece within half a unit of feed-out's height proves the cart was
        // carried up, not just that it ended on the right track.
        if (passenger->CurrentTrack() == lifted && passenger->transform()->position().y > 7.5f) carried = true;
        // Optional trace, printed every 25 frames or 0.5 simulated seconds when LIFT_DEBUG is set.
        // It has no effect on the checks.
        if (getenv("LIFT_DEBUG") && i % 25 == 0) {
            auto lp = lifter->transform()->position(), pp = passenger->transform()->position();
            printf("%d lifter %.2f %.2f %.2f (%s) lifted.y %.2f pass %.2f %.2f %.2f on %s\n", i, lp.x, lp.y, lp.z,
                   lifter->CurrentTrack() ? "on" : "off", lifted->TrackAbsoluteStart().position.y, pp.x, pp.y, pp.z,
                   passenger->CurrentTrack() ? passenger->CurrentTrack()->gameObject()->name.c_str() : "-");
        }
    }
    EXPECT_TRUE(reachedBottom);
    EXPECT_TRUE(carried);
    EXPECT_EQ(passenger->CurrentTrack(), feedOut);
    // Bounds the rise on both sides: the cart must get up to feed-out, and the lift must not
    // overshoot it by more than half a unit.
    EXPECT_NEAR(maxPassengerHeight, 8.0f, 0.5f);
    EXPECT_TRUE(log.Contains("Tracks aligned"));
    EXPECT_TRUE(log.Contains("Waiting for cart to leave"));
}

TEST_F(Lifts, SpeedTableAndTrackSpeedRecords) {
    auto* lift = GameObject::Create("Lift")->AddComponent<LiftControl>();
    lift->liftSpeed = 4.0f;
    struct Row {
        float d, speed;
    };
    // With a lift speed of 4, the rows give full speed from a distance of 1 upwards, half below
    // that and a quarter at 0.2. The sign follows the distance, so -0.2 gives -1 and -3 gives -4.
    for (Row r : {Row{5, 4}, Row{1, 4}, Row{0.99f, 2}, Row{0.3f, 2}, Row{0.2f, 1}, Row{-0.2f, -1}, Row{-3, -4}})
        EXPECT_FLOAT_EQ(lift->SpeedFor(r.d), r.speed) << r.d;
    Track* t = Piece("T", SimpleTransform(), Straight(5), false);
    // The sign of the speed ends up in the acceleration zone's direction, and both records store
    // the magnitude: -3 becomes target 3 pushing Backward, with brakes at 3 acting both ways.
    LiftControl::SetTrackSpeed(t, -3.0f);
    EXPECT_FLOAT_EQ(t->acceleration->targetSpeed, 3.0f);
    EXPECT_FLOAT_EQ(t->acceleration->maxForce, 1000.0f);
    EXPECT_EQ(t->acceleration->direction, ActDirection::Backward);
    EXPECT_FLOAT_EQ(t->brakes->targetSpeed, 3.0f);
    EXPECT_EQ(t->brakes->direction, ActDirection::Both);
}

using Switches = RideFixture;

TEST_F(Switches, RequestUnlinksAlternativesAndCyclesPositions) {
    Track* sw = Piece("Switch", SimpleTransform(), Straight(10), false);
    std::vector<Track*> alts;
    for (int i = 0; i < 3; ++i) {
        alts.push_back(Piece("Alt" + std::to_string(i), sw->TrackAbsoluteEnd(), Straight(10), false));
        // All three alternatives share the switch's end pose and name it as their previous piece,
        // so the request has a back link to clear on each of them, not just on the connected one.
        alts.back()->SetPrevTrack(sw);
    }
    sw->SetNextTrack(alts[0]);
    TrackSwitcher* s;
    {
        BuildScope scope;
        s = sw->gameObject()->AddComponent<TrackSwitcher>();
        for (Track* a : alts) s->positions.push_back(a);
    }
    // No frame runs after this call, so the checks below see what the request does at once, before
    // any movement towards the new position.
    s->Switch(2);
    EXPECT_EQ(s->desiredPosition, 2);
    EXPECT_TRUE(s->switching);
    for (Track* a : alts) EXPECT_EQ(a->PrevTrack(), nullptr);
    EXPECT_EQ(sw->NextTrack(), alts[0]);  // the switch piece's own link stays
    EXPECT_VEC3_NEAR(s->lastPosition.position, Vector3(0, 0, 10), 1e-4f);
    // Without an argument the request steps to the next index and wraps: from 2 in a list of three
    // it goes to 0. It is accepted while the earlier switch is still pending.
    s->Switch();
    EXPECT_EQ(s->desiredPosition, 0);

    auto* single = GameObject::Create("Single")->AddComponent<TrackSwitcher>();
    single->positions.push_back(alts[1]);
    // A list of one has no index 1, so the desired position must stay at 0 to remain a valid
    // index.
    single->Switch1();
    EXPECT_EQ(single->desiredPosition, 0);
}

TEST_F(Switches, TriggerTrackSwitchActsOnceWhenTheCartArrives) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    Track* b = Append(a, "B", Straight(10));
    Track* side = Piece("Side", SimpleTransform(Vector3(20, 0, 0), Quaternion::identity), Straight(10));
    Track* other = Piece("Other", SimpleTransform(Vector3(-20, 0, 30), Quaternion::identity), Straight(10));
    Track* sidePrev = Piece("SidePrev", SimpleTransform(Vector3(20, 0, -10), Quaternion::identity), Straight(10));
    sidePrev->SetNextTrack(side);
    side->SetPrevTrack(sidePrev);
    TrackCart* cart = Cart("Cart1", a, 0.2f, 5.0f);
    auto* trig = GameObject::Create("Trig")->AddComponent<TriggerTrackSwitch>();
    trig->triggerCart = cart;
    trig->triggerTrack = b;
    trig->switched = side;
    trig->switchedTo = other;
    const Vector3 sideEnd = side->TrackAbsoluteEnd().position;
    // The cart starts at z = 2 and runs at 5, so it reaches B at z = 10 after 1.6 seconds. One
    // second is too early for the trigger; three in total is past it, with the cart still on B.
    SimSeconds(1.0f);
    EXPECT_TRUE(trig->enabled());
    SimSeconds(2.0f);
    EXPECT_FALSE(trig->enabled());
    EXPECT_EQ(sidePrev->NextTrack(), nullptr);
    // The two pieces are joined start to start, so each names the other as its previous piece.
    // That is also why their start tangents point in opposite directions below.
    EXPECT_EQ(side->PrevTrack(), other);
    EXPECT_EQ(other->PrevTrack(), side);
    EXPECT_VEC3_NEAR(side->TrackAbsoluteStart().position, other->TrackAbsoluteStart().position, 1e-3f);
    EXPECT_VEC3_NEAR(side->TrackAbsoluteEnd().position, sideEnd, 1e-3f);  // its end stayed put
    EXPECT_VEC3_NEAR(side->TrackAbsoluteStart().forward(), -other->TrackAbsoluteStart().forward(), 1e-4f);
}

TEST_F(Switches, CartFreezerHoldsCartsUntilTheUnlockCartArrives) {
    Track* a = Piece("A", SimpleTransform(), Straight(10));
    Track* b = Append(a, "B", Straight(10));
    Track* parked = Piece("Parked", SimpleTransform(Vector3(10, 5, 0), Quaternion::Euler(30, 0, 0)), Straight(20));
    TrackCart* frozen = Cart("Frozen", parked, 0.5f, 0.0f, true);
    TrackCart* runner = Cart("Runner", a, 0.2f, 4.0f);
    CartFreezer* fr;
    {
        BuildScope scope;
        fr = GameObject::Create("Freezer")->AddComponent<CartFreezer>();
        fr->cartsToFreeze.push_back(frozen);
        fr->unlockCar = runner;
        fr->unlockPoint = b;
    }
    const Vector3 p0 = frozen->transform()->position();
    // The runner has 8 units to cover at speed 4 and so enters B after 2 seconds. This check falls
    // before that, and the next one 1.5 seconds after it.
    SimSeconds(1.0f);
    EXPECT_VEC3_NEAR(frozen->transform()->position(), p0, 1e-4f);
    EXPECT_TRUE(frozen->GetComponent<Rigidbody>()->isKinematic());
    SimSeconds(2.5f);
    EXPECT_EQ(runner->CurrentTrack(), b);
    EXPECT_FALSE(frozen->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(fr->enabled());
    EXPECT_GT(Vector3::Distance(frozen->transform()->position(), p0), 0.05f);  // rolls down the slope
}

TEST_F(Switches, ReverseForcePushesOnlyStrictlyInsideTheDistance) {
    auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Exactly at the trigger distance of 2 from the pusher at the origin, which must not count as
    // inside. Moving to 1.9 below is what starts the push.
    body->transform()->localPosition = Vector3(2, 0, 0);
    auto* rf = GameObject::Create("Pusher")->AddComponent<ReverseForce>();
    rf->thingToReverse = body;
    rf->triggerDistance = 2.0f;
    rf->force = Vector3(0, 0, 10);
    Frames(10, 0.02f);
    EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
    body->transform()->localPosition = Vector3(1.9f, 0, 0);
    Frames(2, 0.02f);  // added in Update, applied in the next fixed step
    EXPECT_GT(body->velocity().z, 0.0f);
}
