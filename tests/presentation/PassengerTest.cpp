/*
 * Takes passengers from standing to seated and checks what changes: their own flags and animator
 * state, and the list of animators on the train. The fixture supplies a train and a cart, and the
 * tests add seat marks and passengers. The walking tests set a target, run simulated time and read
 * the result, so distances and waiting times must fit the walking speed of 1.5. Later tests start
 * with a rider already seated, to move it through track marks or throw it out of the cart.
 */
#include <gtest/gtest.h>

#include "level/AllCartController.h"
#include "level/PresentationLinks.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StandardAnimators.h"
#include "presentation/MarlowindCharacters.h"
#include "presentation/PresentationFixture.h"
#include "support/MathAsserts.h"

class PassengerTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        BuildScope scope;
        train = GameObject::Create("Train")->AddComponent<AllCartController>();
        cart = Cart("Cart1", Vector3::zero);
    }
    static GameObject* Cart(const std::string& name, const Vector3& at) {
        BuildScope scope;
        GameObject* c = GameObject::Create(name);
        c->transform()->SetPosition(at);
        auto* rb = c->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        return c;
    }
    // A seat mark: a small trigger riding on its cart.
    static GameObject* Seat(const std::string& name, GameObject* parent, const Vector3& local) {
        // The offset is relative to the cart; with a null parent it is a world position. The box
        // reaches 0.15 each way, so a mark at height 0.2 spans 0.05 to 0.35.
        BuildScope scope;
        GameObject* s = GameObject::Create(name, parent ? parent->transform() : nullptr);
        s->transform()->localPosition = local;
        auto* rb = s->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        auto* box = s->AddComponent<BoxCollider>();
        box->SetSize(Vector3(0.3f, 0.3f, 0.3f));
        box->SetIsTrigger(true);
        return s;
    }
    static MarlowindCharacters* Passenger(const std::string& name, GameObject* parent, const Vector3& local) {
        // Values set here are in place when the scope ends and the passenger is enabled. A target
        // or flag the caller sets afterwards comes later than that, unless the caller holds an
        // outer scope.
        BuildScope scope;
        GameObject* p = GameObject::Create(name, parent ? parent->transform() : nullptr);
        p->tag = "Character";
        p->transform()->localPosition = local;
        p->AddComponent<Animator>()->controller = StandardAnimators::Person();
        auto* rb = p->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        auto* box = p->AddComponent<BoxCollider>();
        box->SetSize(Vector3(0.3f, 0.3f, 0.3f));
        // Raises the 0.3 box by half its height, so its bottom is at the passenger's feet and it
        // overlaps a seat mark at height 0.2.
        box->SetCenter(Vector3(0, 0.15f, 0));
        auto* c = p->AddComponent<MarlowindCharacters>();
        c->speed = 1.5f;
        c->currentYpos = 0.2f;
        return c;
    }
    // During a crossfade the state being entered is still the next one, so either counts. Without
    // an animator the answer is false.
    static bool InState(MarlowindCharacters* c, const std::string& state) {
        Animator* a = c->anim.get();
        return a && (a->GetCurrentStateName() == state || a->GetNextStateName() == state);
    }
    bool IsRider(MarlowindCharacters* c) const {
        for (auto& a : train->anim)
            if (a.get() == c->anim.get()) return true;
        return false;
    }

    AllCartController* train = nullptr;
    GameObject* cart = nullptr;
};

TEST_F(PassengerTest, WalksToItsSeatBoardsAndJoinsTheRiders) {
    GameObject* seat = Seat("Seat1", cart, Vector3(0.27f, 0.2f, 0.3f));
    // From x 2.5 to 0.27 is 2.23 to walk, about 1.5 s at speed 1.5, well within the 10 frames plus
    // 2.5 s given before boarding is checked.
    MarlowindCharacters* p = Passenger("Rider", cart, Vector3(2.5f, 0.0f, 0.3f));
    p->target = seat->transform();
    p->isWalking = true;
    Frames(10);
    EXPECT_EQ(MarlowindCharacters::instance, p);
    EXPECT_TRUE(p->anim->GetBool("iswalk"));
    EXPECT_FALSE(p->anim->GetBool("isidle"));
    EXPECT_TRUE(InState(p, "Walk"));
    Seconds(2.5f);
    EXPECT_TRUE(p->isEntered);
    EXPECT_FALSE(p->isWalking);
    EXPECT_FALSE(p->anim->GetBool("iswalk"));
    EXPECT_TRUE(InState(p, "Sit"));
    EXPECT_EQ(p->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(IsRider(p));
    // Seated next to the mark, settled to the seat height and facing the cart's way.
    EXPECT_LT(Vector3::Distance(p->transform()->position(), seat->transform()->position()), 0.5f);
    Seconds(4.0f);
    EXPECT_NEAR(p->transform()->localPosition.y, 0.2f, 1e-2f);
    EXPECT_QUAT_SAME_ROTATION(p->transform()->localRotation, Quaternion::identity, 1.0f);
    EXPECT_EQ(train->anim.size(), 1u) << "a rider joins once";
}

TEST_F(PassengerTest, TwoLegsWalkOnToTheSecondDestinationAndStayOffTheRidersList) {
    // The gate at z -3 is 3 from the start and takes about 2 s, so 2.2 s ends the first leg. The
    // second leg of 3.3 takes about 2.2 s and fits in the last 3 s.
    GameObject* gate = Seat("Gate1", nullptr, Vector3(0.0f, 0.2f, -3.0f));
    GameObject* seat = Seat("Seat2", cart, Vector3(0.27f, 0.2f, 0.3f));
    MarlowindCharacters* p = nullptr;
    {
        BuildScope scope;  // fields set before it is enabled, as a scene sets them
        p = Passenger("Rider", nullptr, Vector3(0.0f, 0.0f, -6.0f));
        p->target = gate->transform();
        p->target2 = seat->transform();
        p->isWalking = true;
    }
    Frames(1);
    EXPECT_EQ(p->newtarget.get(), gate->transform());
    Seconds(2.2f);
    EXPECT_EQ(p->newtarget.get(), seat->transform()) << "the first leg is done";
    EXPECT_TRUE(p->isWalking);
    EXPECT_FALSE(p->isEntered);
    Seconds(3.0f);
    EXPECT_TRUE(p->isEntered);
    // Boarding and joining the list are separate: this passenger is seated, yet the list stays
    // empty.
    EXPECT_FALSE(IsRider(p));
    EXPECT_TRUE(train->anim.empty());
}

TEST_F(PassengerTest, StationPassengersWaitUntilActivatedThenJoinTheirCartAndBoard) {
    GameObject* cart2 = Cart("Cart2", Vector3(0, 0, -3));
    GameObject* seat = Seat("SeatS", cart2, Vector3(0.27f, 0.2f, 0.3f));
    MarlowindCharacters* p = nullptr;
    {
        BuildScope scope;
        // Stands at the seat's world z, -3 + 0.3 = -2.7, so the walk is straight along x: 3.23,
        // about 2.2 s of the 3 s allowed.
        p = Passenger("Waiting", nullptr, Vector3(3.5f, 0.0f, -2.7f));
        p->isStationCharacter = true;
        p->currentCart = "Cart2";
        p->target = seat->transform();
    }
    Seconds(1.0f);
    EXPECT_FALSE(p->anim->GetBool("iswalk")) << "a station passenger waits";
    EXPECT_VEC3_NEAR(p->transform()->position(), Vector3(3.5f, 0.0f, -2.7f), 1e-5f);
    // Activation does the joining in the same call: the passenger is a child of the cart named in
    // currentCart before another frame runs.
    p->ActivateStationCharacters();
    EXPECT_EQ(p->transform()->parent(), cart2->transform());
    EXPECT_TRUE(p->isWalking);
    EXPECT_TRUE(p->anim->GetBool("iswalk"));
    Seconds(3.0f);
    EXPECT_TRUE(p->isEntered);
    EXPECT_TRUE(IsRider(p));
}

TEST_F(PassengerTest, AStationPassengerWithoutItsCartKeepsWaitingAndTheOthersBoard) {
    GameObject* seat = Seat("SeatA", cart, Vector3(0.27f, 0.2f, 0.3f));
    MarlowindCharacters* lost = Passenger("Lost", nullptr, Vector3(-3.0f, 0, 0));
    lost->isStationCharacter = true;
    lost->currentCart = "NoSuchCart";
    lost->target = seat->transform();
    MarlowindCharacters* ok = Passenger("Ok", nullptr, Vector3(2.0f, 0, 0.3f));
    ok->isStationCharacter = true;
    ok->currentCart = "Cart1";
    ok->target = seat->transform();
    Frames(1);
    lost->ActivateStationCharacters();
    ok->ActivateStationCharacters();
    Seconds(3.0f);
    EXPECT_FALSE(lost->isWalking);
    EXPECT_EQ(lost->transform()->parent(), nullptr);
    EXPECT_TRUE(ok->isEntered);
}

TEST_F(PassengerTest, ANotWalkingPassengerInItsSeatMarkDoesNotBoard) {
    GameObject* seat = Seat("SeatB", cart, Vector3(0.0f, 0.2f, 0.0f));
    // Its box overlaps the mark from the beginning while isWalking is left unset, so contact alone
    // must not board it.
    MarlowindCharacters* p = Passenger("Standing", cart, Vector3(0.0f, 0.1f, 0.0f));
    p->isStationCharacter = true;
    p->target = seat->transform();
    Seconds(1.0f);
    EXPECT_FALSE(p->isEntered);
    EXPECT_TRUE(train->anim.empty());
}

TEST_F(PassengerTest, TwoPassengersWithSameNamedSeatsBothBoardAtThatMark) {
    // The marks share a name, but their boxes leave a gap from x -0.12 to 0.12 and each passenger
    // comes from its own side, so neither crosses the other's mark.
    GameObject* seatL = Seat("Seat", cart, Vector3(-0.27f, 0.2f, 0.3f));
    GameObject* seatR = Seat("Seat", cart, Vector3(0.27f, 0.2f, 0.3f));
    MarlowindCharacters* a = Passenger("A", cart, Vector3(-2.0f, 0, 0.3f));
    MarlowindCharacters* b = Passenger("B", cart, Vector3(2.0f, 0, 0.3f));
    a->target = seatL->transform(), a->isWalking = true;
    b->target = seatR->transform(), b->isWalking = true;
    Seconds(2.5f);
    EXPECT_TRUE(a->isEntered);
    EXPECT_TRUE(b->isEntered);
    EXPECT_EQ(train->anim.size(), 2u);
}

struct MarkCase {
    const char* mark;
    const char* state;  // state the rider moves to; empty: decided by idleRandom
};

class RiderMarks : public PassengerTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(RiderMarks, ASeatedRiderReactsToTrackMarks) {
    MarlowindCharacters* p = Passenger("Rider", cart, Vector3(0.27f, 0.2f, 0.3f));
    // Skips the walk: the rider starts at the seat and is flagged as entered, then the animator is
    // brought to Sit by its trigger.
    p->isEntered = true;
    Frames(1);
    p->anim->SetTrigger("enter");
    Seconds(1.0f);
    ASSERT_TRUE(InState(p, "Sit"));
    // The mark spans z 10 to 14 and the cart starts at 0. Two frames apart come first, so that the
    // jump to 12 is an entry into the volume.
    Volume(GetParam().mark, Vector3(0, 0, 12), Vector3(4, 4, 4));
    Frames(2);
    cart->transform()->SetPosition(Vector3(0, 0, 12));
    Seconds(0.15f);
    std::string expected = GetParam().state;
    // An empty state means a random choice: idleRandom 2 leads to SitIdle3, 1 to SitIdle2, and
    // other values stop the test.
    if (expected.empty()) {
        ASSERT_TRUE(p->idleRandom == 1 || p->idleRandom == 2);
        expected = p->idleRandom == 2 ? "SitIdle3" : "SitIdle2";
    }
    EXPECT_TRUE(InState(p, expected))
        << p->anim->GetCurrentStateName() << " -> " << p->anim->GetNextStateName();
    EXPECT_FALSE(p->anim->GetBool("iswalk"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Marks, RiderMarks,
                         ::testing::Values(MarkCase{"exitedAnimOnUpwards", "Cheer"},
                                           MarkCase{"exitedAnimDownUpwards", "Cheer2"},
                                           MarkCase{"idleNonLoopTrigger", "SitIdle"},
                                           MarkCase{"idleLoopTrigger", ""}),
                         [](const auto& info) { return std::string(info.param.mark); });
// clang-format on

TEST_F(PassengerTest, ThrownOutInACrashTheRiderFallsToTheGround) {
    {
        BuildScope scope;
        GameObject* ground = GameObject::Create("Terrain");
        // A centre at -0.5 with height 1 puts the ground's surface at y 0, which the landing
        // bounds are set around.
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
    }
    cart->transform()->SetPosition(Vector3(0, 4, 0));
    MarlowindCharacters* p = Passenger("Rider", cart, Vector3(0.27f, 0.2f, 0.3f));
    p->isEntered = true;
    // The freeze that boarding applies is set by hand here, so the fall also shows that throwing
    // out releases it.
    p->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    Seconds(0.5f);
    PresentationLinks::ThrowOutPassengers({Ref<MarlowindCharacters>(p)});
    Seconds(3.0f);
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(InState(p, "Die"));
    const float y = p->transform()->position().y;
    EXPECT_LT(y, 0.5f) << "fell from the seat";
    EXPECT_GT(y, -0.5f) << "landed on the ground";
}
