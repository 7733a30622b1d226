/*
 * Tests a walker that goes round a list of way points and a gate whose two wings swing open for
 * the train. The walker tests read its target index, position and animator flags as time passes.
 * The gate tests move tagged objects into and out of a trigger volume and read the roll angle of
 * each wing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/StandardAnimators.h"
#include "presentation/PlayerEntry.h"
#include "presentation/PresentationFixture.h"
#include "presentation/WayPoints.h"
#include "support/MathAsserts.h"

class WayPointsTest : public PresentationFixture {
protected:
    WayPoints* Walker(const std::vector<Vector3>& points, const Vector3& start) {
        // The marks keep the order of `points`, so targetPoint can be compared directly with an
        // index into that list.
        std::vector<Ref<Transform>> marks;
        for (size_t i = 0; i < points.size(); ++i)
            marks.emplace_back(Obj("Point" + std::to_string(i), points[i])->transform());
        BuildScope scope;
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(start);
        auto* anim = go->AddComponent<Animator>();
        anim->controller = StandardAnimators::Person();
        auto* w = go->AddComponent<WayPoints>();
        w->wayPoints = marks;
        w->speed = 2.0f;
        w->anim = anim;
        return w;
    }
};

TEST_F(WayPointsTest, WalksTheLoopInOrderAndStartsAgainFromTheFirst) {
    WayPoints* w = Walker({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, Vector3::zero);
    std::vector<int> visited;
    // The cap is thirty seconds at 60 frames a second. The sixth entry needs about 54 units of
    // walking (10 + 10 + 10 + 14 + 10), or 27 seconds at speed 2, so a walker that gets stuck ends
    // the loop instead of hanging it.
    for (int i = 0; i < 60 * 30; ++i) {
        Frames(1);
        // Only changes of target are recorded, so the list shows the order of the points and not
        // one entry per frame.
        if (visited.empty() || visited.back() != w->targetPoint) visited.push_back(w->targetPoint);
        if (visited.size() >= 6) break;
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(WayPointsTest, MovesAtItsSpeedFacingTheWayPointAndWalking) {
    WayPoints* w = Walker({{0, 0, 10}}, Vector3::zero);
    Seconds(1.0f);
    EXPECT_VEC3_NEAR(w->transform()->position(), Vector3(0, 0, 2), 0.05f);
    EXPECT_GT(Vector3::Dot(w->transform()->forward(), Vector3::forward), 0.999f);
    EXPECT_TRUE(w->anim->GetBool("iswalk"));
    EXPECT_FALSE(w->anim->GetBool("isidle"));
}

TEST_F(WayPointsTest, ASingleWayPointIsReachedThenTheWalkerIdlesFacingIt) {
    WayPoints* w = Walker({{0, 0, 5}}, Vector3::zero);
    // Five units at speed 2 take at most 2.5 seconds, which leaves time for the walker to stop and
    // go idle.
    Seconds(4.0f);
    const Vector3 here = w->transform()->position();
    EXPECT_LT(Vector3::Distance(here, Vector3(0, 0, 5)), 1.0f);
    EXPECT_EQ(w->targetPoint, 0);
    EXPECT_TRUE(w->anim->GetBool("isidle"));
    EXPECT_FALSE(w->anim->GetBool("iswalk"));
    // A walker with one point has nowhere else to go, so two more seconds must not move it.
    Seconds(2.0f);
    EXPECT_VEC3_NEAR(w->transform()->position(), here, 1e-5f);
}

TEST_F(WayPointsTest, IncreaseTargetIntWraps) {
    WayPoints* w = Walker({{0, 0, 5}, {5, 0, 5}}, Vector3::zero);
    // 1 is the last index of two points, so the next one has to be 0.
    w->targetPoint = 1;
    w->increaseTargetInt();
    EXPECT_EQ(w->targetPoint, 0);
}

class PlayerEntryTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        left = Obj("WingL", Vector3(-1, 1, 0));
        right = Obj("WingR", Vector3(1, 1, 0));
        GameObject* v = Volume("Gate", Vector3::zero, Vector3(4, 4, 2));
        BuildScope scope;
        gate = v->AddComponent<PlayerEntry>();
        gate->obj1 = left;
        gate->obj2 = right;
    }
    // Roll as a signed angle, so the two wings can be compared with opposite targets: 310 reads as
    // -50.
    static float Z(GameObject* o) {
        float z = o->transform()->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Lets the mover exist outside the gate for two frames and then puts it at `z`, so the gate
    // sees an entry. The mover stays there until the test moves it.
    GameObject* Through(const std::string& tag, float z) {
        GameObject* m = Mover("Mover" + tag, Vector3(0, 0, -10), tag);
        Frames(2);
        m->transform()->SetPosition(Vector3(0, 0, z));
        Frames(2);
        return m;
    }
    GameObject *left = nullptr, *right = nullptr;
    PlayerEntry* gate = nullptr;
};

TEST_F(PlayerEntryTest, OpensForTheTrainAndClosesWhenAnythingLeaves) {
    GameObject* train = Through("Player1", 0);
    // The swing takes half a second, so 0.6 is enough for it to finish.
    Seconds(0.6f);
    EXPECT_NEAR(Z(left), 50.0f, 0.01f);
    EXPECT_NEAR(Z(right), -50.0f, 0.01f);
    // Something else passing through closes it behind itself, train still inside.
    GameObject* other = Through("Untagged", 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(Z(left), 50.0f, 0.01f) << "an untagged entry does not move the gate";
    other->transform()->SetPosition(Vector3(0, 0, 20));
    Seconds(0.6f);
    EXPECT_NEAR(Z(left), 0.0f, 0.01f);
    EXPECT_NEAR(Z(right), 0.0f, 0.01f);
    EXPECT_NE(train, nullptr);
}

TEST_F(PlayerEntryTest, TakesHalfASecondAtAnEvenPace) {
    Through("Player1", 0);
    // Through has already run two frames since the entry, so they are taken off to land at 0.25
    // seconds. Halfway through an even swing to 50 degrees is 25.
    Seconds(0.25f - 2.0f / 60.0f);
    EXPECT_NEAR(Z(left), 25.0f, 2.5f);
}

TEST_F(PlayerEntryTest, WithAWingMissingNothingMoves) {
    gate->obj2 = nullptr;
    Through("Player1", 0);
    Seconds(0.6f);
    // The left wing is present but must stay shut too, so the gate never opens on one side only.
    EXPECT_NEAR(Z(left), 0.0f, 1e-4f);
}
