/*
 * Checks the tween system by running real engine frames, sixty to the second, and comparing
 * objects with values worked out by hand. A factory such as Move creates the tween, chained
 * setters adjust it, and TweenSystem advances it each frame until it completes, is cancelled or
 * loses its target. Many tests stop halfway as well as at the end, since a wrong start value shows
 * only on the way. The later tests cover the rules between tweens: which one takes over a
 * property, what waits, and what happens when callbacks or destruction interfere.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/AlphaTarget.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a UI image or canvas group.
struct FakeFade : Component, IAlphaTarget {
    float alpha = 1.0f;
    int writes = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override {
        alpha = a;
        ++writes;
    }
};

class TweenTest : public EngineFixture {
protected:
    // The position is local, so under a parent made by Parent the world position is different.
    GameObject* Make(const Vector3& localPos = Vector3::zero, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("T", parent);
        go->transform()->localPosition = localPos;
        return go;
    }
    // A parent that moves, turns and scales, so local and world values differ.
    GameObject* Parent() {
        // With a quarter turn about y and a scale of 2, a child at local (1, 0, 0) sits two units
        // from its parent along z, not one along x. Mixing up the two spaces therefore cannot pass
        // unnoticed.
        GameObject* p = Make({10, 0, 0});
        p->transform()->localRotation = Quaternion::Euler(0, 90, 0);
        p->transform()->localScale = Vector3(2, 2, 2);
        return p;
    }
};

TEST_F(TweenTest, MoveReachesItsTargetOnTheLastFrameAndCompletesOnce) {
    GameObject* go = Make();
    int completions = 0;
    Tween::Move(go, {6, 0, 0}, 1.0f).SetEase(EaseType::linear).SetOnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(3, 0, 0), 1e-3f);
    EXPECT_TRUE(Tween::IsTweening(go));
    Frames(30);
    // Exact on purpose: the last frame must set the target itself, not a sum of small steps.
    EXPECT_EQ(go->transform()->position(), Vector3(6, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    // Runs on after the end to show that the callback does not fire again.
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EaseShapesTheMotion) {
    GameObject* go = Make();
    Tween::Move(go, {0, 8, 0}, 1.0f).SetEase(EaseType::easeOutQuad);
    Frames(15);
    // After 15 of 60 frames the curve gives 1 - 0.75^2 = 0.4375, so y should be 3.5.
    EXPECT_NEAR(go->transform()->position().y, 8.0f * Ease(EaseType::easeOutQuad, 0.25f), 1e-3f);
}

TEST_F(TweenTest, DefaultEaseIsEaseOutExpo) {
    GameObject* go = Make();
    Tween::Move(go, {0, 1, 0}, 1.0f);
    Frames(30);
    // At half time this curve has already covered 1 - 2^-5, or about 0.97 of the way, so a linear
    // default would stand out clearly.
    EXPECT_NEAR(go->transform()->position().y, Ease(EaseType::easeOutExpo, 0.5f), 1e-4f);
}

TEST_F(TweenTest, WorldMoveOfAChildEndsAtTheWorldTarget) {
    GameObject* child = Make({1, 0, 0}, Parent()->transform());
    Tween::Move(child, {0, 5, 0}, 0.5f);
    Frames(30);
    EXPECT_VEC3_NEAR(child->transform()->position(), Vector3(0, 5, 0), 1e-4f);
}

TEST_F(TweenTest, LocalMoveOfAChildEndsAtTheLocalTarget) {
    GameObject* parent = Parent();
    GameObject* child = Make({1, 0, 0}, parent->transform());
    Tween::MoveLocal(child, {3, 0, 0}, 0.5f);
    Frames(30);
    EXPECT_VEC3_NEAR(child->transform()->localPosition, Vector3(3, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(child->transform()->position(), parent->transform()->TransformPoint({3, 0, 0}), 1e-4f);
}

TEST_F(TweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    GameObject* go = Make({1, 2, 3});
    Tween::MoveLocalX(go, 9, 1.0f).SetEase(EaseType::linear);
    Frames(30);
    // The tween writes only x, so this change must survive the second half of the move.
    go->transform()->localPosition.y = 7;  // someone else moves it meanwhile
    Frames(30);
    EXPECT_VEC3_NEAR(go->transform()->localPosition, Vector3(9, 7, 3), 1e-5f);
}

TEST_F(TweenTest, MoveFromWorldHeightComesBackToThePlacedPosition) {
    GameObject* parent = Make({0, 40, 0});
    GameObject* title = Make({5, 60, 0}, parent->transform());
    const Vector3 placed = title->transform()->position();
    Tween::MoveFromY(title, -152.0f, 0.5f).SetEase(EaseType::easeOutCubic);
    // The start value is applied by the factory call itself. Waiting for the first frame would let
    // the title flash up at its final place.
    EXPECT_NEAR(title->transform()->position().y, -152.0f, 1e-3f);  // hidden at once, before any frame
    Frames(15);
    // The placed height is 40 + 60 = 100 and the curve gives 0.875 at half time, so y should be
    // -152 + 252 * 0.875 = 68.5.
    EXPECT_NEAR(title->transform()->position().y,
                -152.0f + (placed.y + 152.0f) * Ease(EaseType::easeOutCubic, 0.5f), 1e-2f);
    Frames(15);
    EXPECT_VEC3_NEAR(title->transform()->position(), placed, 1e-4f);
}

TEST_F(TweenTest, MoveFromInLocalSpaceSetAfterTheFactory) {
    GameObject* banner = Make({20, 30, 0}, Parent()->transform());
    // The factory has already placed the banner using world space by the time SetLocal runs, so
    // the setter has to place it again in local space and still end at the original 20.
    Tween::MoveFromX(banner, -1500.0f, 0.5f).SetLocal(true).SetEase(EaseType::easeOutQuad);
    EXPECT_VEC3_NEAR(banner->transform()->localPosition, Vector3(-1500, 30, 0), 1e-3f);
    Frames(30);
    EXPECT_VEC3_NEAR(banner->transform()->localPosition, Vector3(20, 30, 0), 1e-4f);
}

TEST_F(TweenTest, BannerSlidesInStaysAndSlidesOut) {
    GameObject* banner = Make({0, 100, 0});
    Tween::MoveFromX(banner, -1500.0f, 0.5f).SetLocal(true).SetEase("easeOutQuad");
    // Both tweens drive x, but the second is only waiting at first, so the slide in can finish.
    // The banner rests from 0.5 to 2 seconds and is gone by 2.5.
    Tween::MoveLocalX(banner, 1500.0f, 0.5f).SetDelay(2.0f).SetEase("easeOutQuad");
    Seconds(1.0f);
    EXPECT_VEC3_NEAR(banner->transform()->localPosition, Vector3(0, 100, 0), 1e-3f);
    Seconds(1.0f);
    EXPECT_NEAR(banner->transform()->localPosition.x, 0.0f, 1e-3f);
    Seconds(0.6f);
    EXPECT_VEC3_NEAR(banner->transform()->localPosition, Vector3(1500, 100, 0), 1e-3f);
}

TEST_F(TweenTest, ReplayedEntranceStillEndsAtTheRealPlace) {
    GameObject* button = Make({0, 50, 0});
    Tween::MoveFromY(button, 4000.0f, 0.5f).SetLocal(true);
    Frames(12);  // interrupted part-way, as when a panel is opened again
    // Makes sure the first entrance really is unfinished, or the replay would prove nothing.
    ASSERT_GT(button->transform()->localPosition.y, 100.0f);
    // The object is in mid-flight here. The new tween must take over the true end, 50, from the
    // one it replaces; taking the current height would leave the button stranded.
    Tween::MoveFromY(button, 4000.0f, 0.5f).SetLocal(true);
    Frames(40);
    EXPECT_VEC3_NEAR(button->transform()->localPosition, Vector3(0, 50, 0), 1e-3f);
    EXPECT_FALSE(Tween::IsTweening(button));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    GameObject* go = Make();
    Tween::Move(go, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(EaseType::linear);
    Frames(15);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);  // waiting: untouched
    go->transform()->localPosition = Vector3(4, 0, 0);
    // Fifteen frames finish the delay, and thirty more are half of the move: 4 + (10 - 4) * 0.5 =
    // 7.
    Frames(15 + 30);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(7, 0, 0), 1e-3f);  // halfway from 4 to 10
    Frames(30);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(10, 0, 0), 1e-5f);
}

TEST_F(TweenTest, GivenFromValueIsUsedWhenTheDelayEnds) {
    GameObject* go = Make({1, 1, 1});
    // Unlike MoveFrom, a start value given with SetFrom does not touch the object until the delay
    // is over.
    Tween::Move(go, {3, 1, 1}, 1.0f).SetFrom(Vector3(-1, 1, 1)).SetDelay(0.25f).SetEase(EaseType::linear);
    Frames(14);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 1));
    // The first frame ends the delay and the other thirty are half the move: -1 + 4 * 0.5 = 1.
    Frames(1 + 30);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(1, 1, 1), 1e-3f);  // -1 → 3, halfway
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    GameObject* scaled = Make();
    GameObject* unscaled = Make();
    Tween::Move(scaled, {1, 0, 0}, 1.0f).SetEase(EaseType::linear);
    Tween::Move(unscaled, {1, 0, 0}, 1.0f).SetEase(EaseType::linear).SetIgnoreTimeScale(true);
    Frames(30);
    Time::timeScale = 0.0f;
    // The frozen second lets the unscaled tween finish, while the other must stay at the half it
    // had reached.
    Frames(60);
    EXPECT_NEAR(scaled->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_EQ(unscaled->transform()->position().x, 1.0f);
    Time::timeScale = 1.0f;
    Frames(30);
    EXPECT_EQ(scaled->transform()->position().x, 1.0f);
}

TEST_F(TweenTest, HalfTimeScaleHalvesTheSpeed) {
    GameObject* go = Make();
    Time::timeScale = 0.5f;
    Tween::Move(go, {1, 0, 0}, 1.0f).SetEase(EaseType::linear);
    // Sixty frames at half speed are worth only half a second of the tween.
    Frames(60);
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, ScaleFromZeroPopsToItsOwnScale) {
    GameObject* go = Make();
    go->transform()->localScale = Vector3(1.5f, 1.5f, 1.5f);
    Tween::ScaleFrom(go, Vector3::zero, 0.5f).SetEase(EaseType::linear);
    EXPECT_EQ(go->transform()->localScale, Vector3::zero);
    Frames(15);
    // The end value is the scale found at creation, so halfway from zero is 0.75.
    EXPECT_VEC3_NEAR(go->transform()->localScale, Vector3(0.75f, 0.75f, 0.75f), 1e-3f);
    Frames(15);
    EXPECT_EQ(go->transform()->localScale, Vector3(1.5f, 1.5f, 1.5f));
}

TEST_F(TweenTest, ScaleFromOnTwoAxesLeavesTheThird) {
    GameObject* popup = Make();
    popup->transform()->localScale = Vector3(2, 3, 4);
    Tween::ScaleFrom(popup, Vector3::zero, 0.2f).SetAxes(TweenAxes::XY).SetEase(EaseType::easeOutQuad);
    // The factory first zeroes all three axes; narrowing them afterwards has to give z its 4 back.
    EXPECT_EQ(popup->transform()->localScale, Vector3(0, 0, 4));
    Frames(12);
    EXPECT_EQ(popup->transform()->localScale, Vector3(2, 3, 4));
}

TEST_F(TweenTest, ZeroLengthScaleIsAppliedInTheSameFrame) {
    GameObject* go = Make();
    go->transform()->localScale = Vector3::zero;
    bool done = false;
    Tween::Scale(go, Vector3::one, 0.0f).SetEase(EaseType::linear).SetOnComplete([&] { done = true; });
    // With no duration there is no fraction to compute, yet the tween must still land and report
    // completion in its first frame.
    Frames(1);
    EXPECT_EQ(go->transform()->localScale, Vector3::one);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RotateFromLocalAngleBackToOwnRotation) {
    GameObject* button = Make({0, 0, 0}, Parent()->transform());
    const Quaternion own = Quaternion::Euler(0, 30, 10);
    button->transform()->localRotation = own;
    Tween::RotateFrom(button, {-90, 0, 0}, 1.5f)
        .SetAxes(TweenAxes::XY)
        .SetLocal(true)
        .SetEase(EaseType::easeOutElastic)
        .SetDelay(0.4f);
    // Only x and y are driven, so z keeps the button's own 10 degrees. The start pose shows at
    // once, even though the delay has not passed.
    EXPECT_QUAT_SAME_ROTATION(button->transform()->localRotation, Quaternion::Euler(-90, 0, 10), 1e-3f);
    Seconds(0.3f);
    EXPECT_QUAT_SAME_ROTATION(button->transform()->localRotation, Quaternion::Euler(-90, 0, 10), 1e-3f);
    // This makes 2 seconds in all, just past the 0.4 of delay and 1.5 of motion.
    Seconds(1.7f);
    EXPECT_QUAT_SAME_ROTATION(button->transform()->localRotation, own, 1e-3f);
    EXPECT_FALSE(Tween::IsTweening(button));
}

TEST_F(TweenTest, RotateLocalZTurnsAGateAndBack) {
    GameObject* gate = Make();
    Tween::RotateLocal(gate, {0, 0, 50}, 0.5f).SetAxes(TweenAxes::Z).SetEase(EaseType::linear);
    Frames(15);
    EXPECT_QUAT_SAME_ROTATION(gate->transform()->localRotation, Quaternion::Euler(0, 0, 25), 1e-2f);
    Frames(15);
    EXPECT_QUAT_SAME_ROTATION(gate->transform()->localRotation, Quaternion::Euler(0, 0, 50), 1e-3f);
    Tween::RotateLocal(gate, {0, 0, 0}, 0.5f).SetAxes(TweenAxes::Z).SetEase(EaseType::linear);
    Frames(30);
    EXPECT_QUAT_SAME_ROTATION(gate->transform()->localRotation, Quaternion::identity, 1e-3f);
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    GameObject* go = Make();
    go->transform()->localRotation = Quaternion::Euler(0, 350, 0);
    Tween::Rotate(go, {0, 10, 0}, 1.0f).SetEase(EaseType::linear);
    Frames(30);
    // From 350 to 10 is 20 degrees through zero, so halfway is 0. The long way round would be at
    // 180.
    EXPECT_QUAT_SAME_ROTATION(go->transform()->rotation(), Quaternion::Euler(0, 0, 0), 1e-2f);
}

TEST_F(TweenTest, RotateAroundSpinsAndLoops) {
    GameObject* wheel = Make();
    // No ease is set, yet a quarter of the time gives a quarter turn below, so this tween is
    // linear by default where Move is not.
    Tween::RotateAround(wheel, Vector3::forward, 360.0f, 1.0f).SetLocal(true).SetLoopType(LoopType::loop);
    Frames(15);
    EXPECT_QUAT_SAME_ROTATION(wheel->transform()->localRotation, Quaternion::Euler(0, 0, 90), 1e-2f);
    Frames(60);  // a full turn later: same place, still going
    EXPECT_QUAT_SAME_ROTATION(wheel->transform()->localRotation, Quaternion::Euler(0, 0, 90), 1e-2f);
    EXPECT_TRUE(Tween::IsTweening(wheel));
}

TEST_F(TweenTest, PingPongValueRunsBackAndForth) {
    std::vector<float> seen;
    // A value tween may run without an owner, as it only calls the function.
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { seen.push_back(v); })
        .SetEase(EaseType::linear)
        .SetLoopType(LoopType::pingPong);
    Frames(90);
    // After 1.5 seconds the value is on its way down and after 2.5 it is rising again. Both times
    // it is 0.5, so only the comparison with the previous value tells the directions apart.
    EXPECT_NEAR(seen.back(), 0.5f, 1e-3f);
    EXPECT_LT(seen.back(), seen[seen.size() - 2]);  // on the way back
    Frames(60);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-3f);
    EXPECT_GT(seen.back(), seen[seen.size() - 2]);  // forward again
}

TEST_F(TweenTest, ValueTweensReportEveryFrameAndEndExactly) {
    std::vector<float> seen;
    Vector3 last;
    GameObject* owner = Make();
    Tween::Value(owner, 2.0f, 4.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(EaseType::linear);
    Tween::Value(owner, Vector3::zero, Vector3(1, 2, 3), 0.5f, [&](const Vector3& v) { last = v; });
    Frames(30);
    // One call for each frame and none for the start value, so the first report is already one
    // step in: 2 + 2 / 30.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen.front(), 2.0f + 2.0f / 30.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 4.0f);
    EXPECT_EQ(last, Vector3(1, 2, 3));
}

TEST_F(TweenTest, PunchScaleWobblesAndReturnsToTheOriginalScale) {
    GameObject* button = Make();
    button->transform()->localScale = Vector3(1, 1, 1);
    Tween::PunchScale(button, {0.5f, 0.5f, 0}, 0.5f);
    float largest = 1.0f, smallest = 1.0f;
    // Stops one frame short of the end, so that the last frame can be checked separately for an
    // exact return.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        largest = std::max(largest, button->transform()->localScale.x);
        smallest = std::min(smallest, button->transform()->localScale.x);
        EXPECT_EQ(button->transform()->localScale.z, 1.0f);
    }
    EXPECT_GT(largest, 1.25f);  // swells, then wobbles below before settling
    EXPECT_LT(smallest, 0.95f);
    Frames(1);
    EXPECT_EQ(button->transform()->localScale, Vector3(1, 1, 1));
}

TEST_F(TweenTest, RepeatedPunchesDoNotLeaveTheScaleBehind) {
    GameObject* button = Make();
    for (int tap = 0; tap < 4; ++tap) {
        // Each punch interrupts the one before while the scale is still off. It has to build on
        // the resting scale, or the leftovers would add up with every tap.
        Tween::PunchScale(button, {0.5f, 0.5f, 0}, 0.5f);
        Frames(4);
    }
    Frames(40);
    EXPECT_VEC3_NEAR(button->transform()->localScale, Vector3(1, 1, 1), 1e-5f);
}

TEST_F(TweenTest, ShakeRotationJittersWithinTheAmountAndSettles) {
    GameObject* cam = Make();
    const Quaternion original = Quaternion::Euler(10, 20, 0);
    cam->transform()->localRotation = original;
    Tween::ShakeRotation(cam, {0, 0, 45}, 1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 59; ++i) {
        Frames(1);
        const float angle = Quaternion::Angle(cam->transform()->localRotation, original);
        // The amount is a limit on the distance from the starting rotation; the extra hundredth
        // allows for rounding.
        EXPECT_LE(angle, 45.01f);
        largest = std::max(largest, angle);
    }
    EXPECT_GT(largest, 5.0f);
    Frames(2);
    EXPECT_EQ(cam->transform()->localRotation, original);
}

TEST_F(TweenTest, CancelledShakeTakesItsOffsetBack) {
    GameObject* cam = Make();
    Tween::ShakeRotation(cam, {0, 0, 45}, 1.0f);
    Frames(10);
    Tween::Cancel(cam);
    // A shake is an offset from the resting pose, so cancelling removes it. A cancelled move, in
    // contrast, leaves the object where it has got to.
    EXPECT_QUAT_SAME_ROTATION(cam->transform()->localRotation, Quaternion::identity, 1e-3f);
}

TEST_F(TweenTest, AlphaFadesTheObjectsFadeableComponent) {
    GameObject* bg = Make();
    auto* fade = bg->AddComponent<FakeFade>();
    // Given an object, the tween finds the component that can fade; the second call below passes
    // that component directly.
    Tween::Alpha(bg, 0.0f, 1.0f).SetEase(EaseType::linear);
    Frames(30);
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(fade->alpha, 0.0f);
    Tween::Alpha(fade, 1.0f, 0.5f).SetEase(EaseType::linear);
    Frames(30);
    EXPECT_EQ(fade->alpha, 1.0f);
}

TEST_F(TweenTest, AlphaOnSomethingThatCannotFadeDoesNothing) {
    LogCapture log;
    GameObject* go = Make();
    Tween t = Tween::Alpha(go, 0.0f, 1.0f);
    // The caller gets a handle that does nothing, and a warning, so a missing component does not
    // break the code that started the fade.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Frames(10);
}

TEST_F(TweenTest, FadeEndsQuietlyWhenTheComponentIsRemoved) {
    GameObject* bg = Make();
    auto* fade = bg->AddComponent<FakeFade>();
    bool done = false;
    Tween::Alpha(fade, 0.0f, 1.0f).SetOnComplete([&] { done = true; });
    Frames(5);
    // Only the component goes and its object lives on, so the tween has to watch the component
    // itself.
    Object::Destroy(fade);
    Frames(60);
    EXPECT_FALSE(done);
    EXPECT_FALSE(Tween::IsTweening(bg));
}

TEST_F(TweenTest, DestroyedObjectEndsQuietly) {
    GameObject* go = Make();
    // The child is destroyed along with its parent, so its tween has to end without being named.
    GameObject* child = Make({}, go->transform());
    int completions = 0;
    Tween::Move(go, {5, 0, 0}, 1.0f).SetOnComplete([&] { ++completions; });
    Tween::PunchScale(child, Vector3::one, 1.0f).SetOnComplete([&] { ++completions; });
    Frames(10);
    Object::Destroy(go);
    Frames(90);
    EXPECT_EQ(completions, 0);
    // Tweens of dead objects must also leave the list, not just stop moving.
    EXPECT_EQ(engine->Module<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, CallbackMayDestroyItsObjectOrStartTheNextTween) {
    GameObject* a = Make();
    GameObject* b = Make();
    int updates = 0;
    bool chained = false;
    Tween::Move(a, {1, 0, 0}, 0.25f).SetOnUpdate([&](float) {
        // The object disappears in the middle of its own tween's update, so nothing may touch it
        // or call back after this returns. The count must stay at 3.
        if (++updates == 3) Object::DestroyImmediate(a);
    });
    Tween::Move(b, {1, 0, 0}, 0.25f).SetOnComplete([&] {
        // Starts a tween while the system is still going through its tweens, so adding one there
        // must not upset the pass.
        Tween::Move(b, {2, 0, 0}, 0.25f).SetOnComplete([&] {
            chained = true;
            Object::Destroy(b);
        });
    });
    Frames(40);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(chained);
    EXPECT_EQ(engine->Module<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, CancelStopsEveryTweenOfTheObjectWhereItIs) {
    GameObject* go = Make();
    GameObject* other = Make();
    bool done = false;
    Tween::Move(go, {10, 0, 0}, 1.0f).SetEase(EaseType::linear).SetOnComplete([&] { done = true; });
    // Still waiting when Cancel comes, and has to be cancelled too.
    Tween::Scale(go, Vector3(3, 3, 3), 1.0f).SetDelay(2.0f);
    Tween::Move(other, {10, 0, 0}, 1.0f);
    Frames(30);
    Tween::Cancel(go);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(Tween::IsTweening(other));
    // Two hundred frames go past the 3 seconds that the delayed scale would have needed, so an
    // unchanged scale means it is really gone.
    Frames(200);
    EXPECT_FALSE(done);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_EQ(go->transform()->localScale, Vector3::one);
    EXPECT_EQ(other->transform()->position().x, 10.0f);
}

TEST_F(TweenTest, CancelAllAndStop) {
    GameObject* a = Make();
    GameObject* b = Make();
    Tween ta = Tween::Move(a, {1, 0, 0}, 1.0f);
    Tween::Move(b, {1, 0, 0}, 1.0f);
    // Stop ends just the tween behind this handle, while Cancel takes an object and CancelAll
    // takes everything.
    ta.Stop();
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(Tween::IsTweening(b));
    Tween::CancelAll();
    EXPECT_FALSE(Tween::IsTweening(b));
    Frames(10);
    EXPECT_EQ(a->transform()->position(), Vector3::zero);
    EXPECT_EQ(b->transform()->position(), Vector3::zero);
}

TEST_F(TweenTest, NewerTweenOfTheSamePropertyTakesOver) {
    GameObject* go = Make();
    bool firstDone = false;
    Tween::Move(go, {10, 0, 0}, 1.0f).SetOnComplete([&] { firstDone = true; });
    Frames(30);
    // Takes over the position as soon as it starts. The older tween is dropped without its
    // completion callback, so code that must run at the end cannot rely on that callback alone.
    Tween::Move(go, {0, 10, 0}, 0.25f);
    Frames(60);
    EXPECT_FALSE(firstDone);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(0, 10, 0), 1e-5f);
}

TEST_F(TweenTest, NonExclusiveTweensRunSideBySide) {
    GameObject* go = Make();
    bool firstDone = false;
    Tween::MoveX(go, 10, 1.0f).SetOnComplete([&] { firstDone = true; });
    Frames(30);
    // Both tweens drive the position, so by default this one would end the older one. With
    // exclusive off, x and y reach their targets independently.
    Tween::MoveY(go, 10, 0.25f).SetExclusive(false);
    Frames(60);
    EXPECT_TRUE(firstDone);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vector3(10, 10, 0), 1e-5f);
}

TEST_F(TweenTest, WaitingTweenDoesNotStopARunningOne) {
    GameObject* go = Make();
    bool firstDone = false;
    Tween::Move(go, {10, 0, 0}, 0.5f).SetOnComplete([&] { firstDone = true; });
    // A tween takes over only when its delay ends. At 0.75 seconds this one is still waiting, so
    // the first has been able to finish.
    Tween::Move(go, {0, 0, 0}, 0.5f).SetDelay(1.0f);
    Seconds(0.75f);
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, InactiveObjectsTweenWaitsForIt) {
    GameObject* go = Make();
    Tween::Move(go, {1, 0, 0}, 1.0f).SetEase(EaseType::linear);
    Frames(30);
    go->SetActive(false);
    // Time spent inactive does not count: the tween stays at its half and needs the full remaining
    // thirty frames afterwards.
    Frames(60);
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f);
    go->SetActive(true);
    Frames(30);
    EXPECT_EQ(go->transform()->position().x, 1.0f);
}

TEST_F(TweenTest, ManyTweensAtOnceAllLand) {
    std::vector<GameObject*> objs;
    int completions = 0;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = Make();
        objs.push_back(go);
        // The longest tween lasts 0.1 + 0.002 * 499 = 1.098 seconds, and the delay adds at most
        // 0.006, so all are done within the 1.2 seconds run below.
        const float time = 0.1f + 0.002f * i;
        Tween::Move(go, {float(i), 1, 0}, time).SetDelay(0.001f * (i % 7)).SetOnComplete([&] {
            ++completions;
        });
        Tween::Scale(go, Vector3(2, 2, 2), time);
    }
    // Two for each object, counted before any frame has run: delayed tweens are included, and a
    // move and a scale do not displace each other.
    EXPECT_EQ(engine->Module<TweenSystem>().activeCount(), 1000);
    Seconds(1.2f);
    EXPECT_EQ(completions, 500);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(objs[i]->transform()->position(), Vector3(float(i), 1, 0));
        EXPECT_EQ(objs[i]->transform()->localScale, Vector3(2, 2, 2));
    }
    EXPECT_EQ(engine->Module<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, MissingObjectGivesAnInertHandle) {
    LogCapture log;
    // The setters have to accept an inert handle, so a chain can be written without checking for a
    // missing object first. The one warning comes from the whole chain.
    Tween t = Tween::Move(nullptr, {1, 0, 0}, 1.0f).SetEase(EaseType::linear).SetDelay(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(Tween::IsTweening(nullptr));
}

TEST(TweenWithoutEngine, DoesNothingAndDoesNotCrash) {
    // A plain TEST has no fixture, so no engine may be left over from earlier tests.
    ASSERT_EQ(Engine::Current(), nullptr);
    LogCapture log;
    // A missing owner is fine for a value tween when an engine runs, so the warning here is about
    // the engine.
    Tween t = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tween::IsTweening(nullptr));
    Tween::CancelAll();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
}  // namespace
