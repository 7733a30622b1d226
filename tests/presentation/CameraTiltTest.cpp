/*
 * Drives CameraTilt with scripted accelerometer readings and checks its roll, tilt flags, hints,
 * follow position, presets and level-failed shake. The fixture hangs the camera under a model that
 * is also its target1; a test sets a reading, runs frames and then looks at the component's public
 * fields and transform. The component smooths the reading frame by frame, so roll checks have to
 * wait for it to settle, which is what Hold is for. Tests of the follow position mostly detach the
 * camera from the model first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "presentation/CameraTilt.h"
#include "presentation/PresentationFixture.h"
#include "support/MathAsserts.h"

namespace {

// Signed roll of a local rotation about its own forward axis, degrees in (-180, 180].
float RollOf(const Quaternion& q) {
    // A z angle of 340 becomes -20, while 180 stays 180.
    float z = q.eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// The accelerometer reading that gives a roll target of `rollZ` degrees with the default 35° scale.
Vector3 ReadingFor(float rollZ) {
    // Only x carries the roll: 7 degrees gives 0.2 and -50 gives about -1.43, which lies beyond
    // the clamp at -35 degrees. The fixed y and z make a level reading exactly one unit long.
    return Vector3(rollZ / 35.0f, -0.6f, -0.8f);
}

}  // namespace

class CameraTiltTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Cleared first, so the 600 seen in the creation test can only have been set after this
        // point.
        Application::targetFrameRate = -1;
        model = Obj("Coaster1", Vector3(0, 0, 0));
        BuildScope scope;
        GameObject* go = GameObject::Create("TiltCamera", model->transform());
        tilt = go->AddComponent<CameraTilt>();
        // Assigned while the scope is still open and before any frame runs, so the camera starts
        // with its target known.
        tilt->target1 = model->transform();
    }
    void TearDown() override {
        PresentationFixture::TearDown();
        // The frame rate is a static setting and would otherwise carry over into the next test.
        Application::targetFrameRate = -1;
    }
    // Holds a reading long enough for the per-frame filter to settle.
    void Hold(const Vector3& reading, int frames = 150) {
        input().SetAcceleration(reading);
        Frames(frames);
    }

    GameObject* model = nullptr;
    CameraTilt* tilt = nullptr;
};

TEST_F(CameraTiltTest, CreationRecordsInstanceAndAsksForSixHundredFramesASecond) {
    Frames(1);
    EXPECT_EQ(CameraTilt::instance, tilt);
    EXPECT_EQ(Application::targetFrameRate, 600);
    // The static instance must not be left pointing at a destroyed camera.
    Object::Destroy(tilt->gameObject());
    Frames(1);
    EXPECT_EQ(CameraTilt::instance, nullptr);
}

// Flags expected once the reading has settled, starting from a camera with neither direction set.
// A held direction behaves differently, so each row needs its fresh fixture.
struct TiltCase {
    float rollZ;  // roll target the reading asks for, degrees
    bool right, left;
};

class TiltFlags : public CameraTiltTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltFlags, RollBeyondSevenDegreesSetsADirection) {
    tilt->Enable_Tilt = true;
    Hold(ReadingFor(GetParam().rollZ));
    EXPECT_EQ(tilt->Right_Tilt, GetParam().right);
    EXPECT_EQ(tilt->Left_Tilt, GetParam().left);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rolls, TiltFlags,
                         ::testing::Values(
                             //       roll   right  left
                             TiltCase{0.0f, false, false},    // level
                             TiltCase{3.0f, false, false},    // dead zone
                             TiltCase{-3.0f, false, false},   // dead zone
                             TiltCase{6.99f, false, false},   // past the dead zone, short of a tilt
                             TiltCase{7.01f, true, false},    // just a right tilt
                             TiltCase{-7.01f, false, true},   // just a left tilt
                             TiltCase{20.0f, true, false},    //
                             TiltCase{-50.0f, false, true}),  // clamped to the largest roll
                         [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST_F(CameraTiltTest, ScriptedPhoneTiltRollsTheCameraWithThePhone) {
    tilt->Enable_Tilt = true;
    input().SetTilt(25.0f);
    Frames(150);
    // The expected roll comes from the reading that SetTilt really produced, put through the same
    // 35 degree scale and clamp. The 25 passed in is not assumed to come out as a 25 degree roll.
    const float expected = Mathf::Clamp(Input::acceleration().x * 35.0f, -35.0f, 35.0f);
    EXPECT_GT(expected, 7.0f);
    EXPECT_NEAR(tilt->rot.z, expected, 0.05f);
    EXPECT_NEAR(RollOf(tilt->transform()->localRotation), expected, 0.1f);
    EXPECT_TRUE(tilt->Right_Tilt);
    input().SetTilt(-25.0f);
    Frames(150);
    EXPECT_TRUE(tilt->Left_Tilt);
    EXPECT_FALSE(tilt->Right_Tilt);
    EXPECT_NEAR(RollOf(tilt->transform()->localRotation), -expected, 0.2f);
}

TEST_F(CameraTiltTest, AHeldDirectionSurvivesLevelAndDropsOnlyPastTheDeadZoneTheOtherWay) {
    tilt->Enable_Tilt = true;
    // The flags depend on what came before. 15 sets Right_Tilt, and 0 and 5 leave it set. -5
    // clears it but is short of the 7 degrees needed for Left_Tilt, so neither is set until -12.
    // The final 5 releases the left tilt in the same way.
    Hold(ReadingFor(15));
    ASSERT_TRUE(tilt->Right_Tilt);
    Hold(ReadingFor(0));
    EXPECT_TRUE(tilt->Right_Tilt) << "back to level keeps the tilt";
    Hold(ReadingFor(5));
    EXPECT_TRUE(tilt->Right_Tilt) << "a smaller roll the same way keeps it";
    Hold(ReadingFor(-5));
    EXPECT_FALSE(tilt->Right_Tilt);
    EXPECT_FALSE(tilt->Left_Tilt);
    Hold(ReadingFor(-12));
    EXPECT_TRUE(tilt->Left_Tilt);
    Hold(ReadingFor(5));
    EXPECT_FALSE(tilt->Left_Tilt);
}

TEST_F(CameraTiltTest, TheReadingIsFilteredWhileTiltIsOffSoEnablingStartsSettled) {
    Hold(ReadingFor(20));
    // Smoothing runs even with tilt off, and x settles near 0.571, yet neither the flag nor the
    // camera's roll follows it.
    EXPECT_NEAR(tilt->smoothedAcceleration.x, 20.0f / 35.0f, 1e-3f);
    EXPECT_FALSE(tilt->Right_Tilt);
    EXPECT_NEAR(RollOf(tilt->transform()->localRotation), 0.0f, 1e-3f);
    tilt->Enable_Tilt = true;
    // One frame is enough only because the filter has already settled. Starting from zero, it
    // would cover a tenth of the way, 2 of the 20 degrees, and stay below the threshold of 7.
    Frames(1);
    EXPECT_TRUE(tilt->Right_Tilt);
}

class FilterRate : public CameraTiltTest, public ::testing::WithParamInterface<float> {};

// The smoothing factor applies per frame, whatever the frame lasts.
TEST_P(FilterRate, TenFramesCoverTheSameShareAtAnyFrameTime) {
    input().SetAcceleration(Vector3(0.5f, 0, -1));
    Frames(10, GetParam());
    // 0.9 to the power of 10 is about 0.349, so x should be near 0.326 for each of the frame
    // times. A filter scaled by frame time would give three different values.
    EXPECT_NEAR(tilt->smoothedAcceleration.x, 0.5f * (1.0f - std::pow(0.9f, 10.0f)), 1e-4f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FrameTimes, FilterRate, ::testing::Values(1.0f / 30, 1.0f / 60, 1.0f / 144));
// clang-format on

TEST_F(CameraTiltTest, RollKeepsFollowingThePhoneWhileTimeIsFrozen) {
    Frames(1);
    tilt->Enable_Tilt = true;
    const Vector3 before = tilt->transform()->position();
    // Game time stops here, but frames still run. The roll has to reach 20 degrees while the
    // follow movement stays where it was.
    Time::timeScale = 0.0f;
    Hold(ReadingFor(20));
    EXPECT_TRUE(tilt->Right_Tilt);
    EXPECT_NEAR(RollOf(tilt->transform()->localRotation), 20.0f, 0.1f);
    EXPECT_VEC3_NEAR(tilt->transform()->position(), before, 1e-4f);
}

TEST_F(CameraTiltTest, ATiltHidesItsHintAndTheTiltPrompt) {
    GameManager* gm = Manager();
    GameObject* right = Obj("RightTilt_Help");
    GameObject* left = Obj("LeftTilt_Help");
    GameObject* pop = Obj("ShowTiltpop");
    gm->RightTilt_Help = right, gm->LeftTilt_Help = left, gm->ShowTiltpop = pop;
    tilt->Enable_Tilt = true;
    // A right tilt hides the right hint and the shared prompt, and must leave the left hint up for
    // the player who has not tilted that way yet.
    Hold(ReadingFor(15));
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_TRUE(left->activeSelf());
    // Shown again so that the left tilt has to hide it by itself.
    pop->SetActive(true);
    Hold(ReadingFor(-15));
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(pop->activeSelf());
}

TEST_F(CameraTiltTest, FollowsBehindItsTargetInTheTargetsFrame) {
    // As a child of the model the camera would be carried along. Detached, it has to get there by
    // its own following.
    tilt->transform()->SetParent(nullptr);
    model->transform()->SetPositionAndRotation(Vector3(30, 2, 10), Quaternion::Euler(0, 90, 0));
    Seconds(4);
    // The start preset: 10 behind, 4.5 up.
    EXPECT_VEC3_NEAR(tilt->transform()->position(), model->transform()->TransformPoint(Vector3(0, 4.5f, -10)),
                     1e-2f);
}

TEST_F(CameraTiltTest, WithoutATargetItStandsStill) {
    tilt->transform()->SetParent(nullptr);
    // By the end of this frame the camera has taken target1 as its target, so the null has to be
    // assigned afterwards to last.
    Frames(1);
    tilt->target = nullptr;
    tilt->transform()->SetPosition(Vector3(5, 5, 5));
    Seconds(1);
    EXPECT_VEC3_NEAR(tilt->transform()->position(), Vector3(5, 5, 5), 1e-5f);
}

TEST_F(CameraTiltTest, ShakesOnceWhenTheLevelFailsAndAgainAfterReEnable) {
    GameManager* gm = Manager();
    Frames(1);
    // Stays true for the rest of the test, so what prevents a second shake is shakeonce and not
    // the level's state.
    gm->isLevelFailed = true;
    Frames(1);
    EXPECT_TRUE(tilt->shakeonce);
    EXPECT_TRUE(Tween::IsTweening(tilt->gameObject()));
    // Long enough for the shake to finish; the ten frames after it would show one starting again.
    Seconds(1.2f);
    EXPECT_FALSE(Tween::IsTweening(tilt->gameObject()));
    Frames(10);
    EXPECT_FALSE(Tween::IsTweening(tilt->gameObject())) << "a failed level shakes once";
    // Switching the object off and on clears shakeonce. The level still counts as failed, so the
    // next frame shakes again.
    tilt->gameObject()->SetActive(false);
    tilt->gameObject()->SetActive(true);
    EXPECT_FALSE(tilt->shakeonce);
    Frames(1);
    EXPECT_TRUE(Tween::IsTweening(tilt->gameObject()));
}

// One preset and the settings it should leave behind. The negative indices are codes of this table
// only; SwitchCamera itself ignores -1, as the test of unknown presets checks.
struct TiltPresetCase {
    int index;   // -1 Rollup_start, -2 Rolldown_start
    int target;  // 0 unchanged, 1 target1, 2 target2
    bool smooth, behind;
    float distance, height;
};

class TiltPresets : public CameraTiltTest, public ::testing::WithParamInterface<TiltPresetCase> {};

TEST_P(TiltPresets, SetTheirValues) {
    const TiltPresetCase& c = GetParam();
    GameObject* roll = Obj("RollTarget");
    GameObject* other = Obj("Other");
    tilt->target2 = roll->transform();
    Frames(1);
    // A third transform, so that a row with target 0 can tell an untouched target from one that
    // was set to target1.
    tilt->target = other->transform();
    // Values that differ from what every preset sets, so a preset that forgets one of these fields
    // fails below.
    tilt->damping = 1, tilt->rotationDamping = 1, tilt->wantedRotation = 33;
    if (c.index == -1)
        tilt->Rollup_start();
    else if (c.index == -2)
        tilt->Rolldown_start();
    else
        tilt->SwitchCamera(c.index);
    Transform* expected = c.target == 1   ? model->transform()
                          : c.target == 2 ? roll->transform()
                                          : other->transform();
    EXPECT_EQ(tilt->target.get(), expected);
    EXPECT_EQ(tilt->smoothRotation, c.smooth);
    EXPECT_EQ(tilt->followBehind, c.behind);
    EXPECT_FLOAT_EQ(tilt->distance, c.distance);
    EXPECT_FLOAT_EQ(tilt->height, c.height);
    EXPECT_FLOAT_EQ(tilt->damping, 5);
    EXPECT_FLOAT_EQ(tilt->rotationDamping, 10);
    EXPECT_FLOAT_EQ(tilt->wantedRotation, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presets, TiltPresets,
                         ::testing::Values(
                             //             index target smooth behind dist height
                             TiltPresetCase{0, 1, false, true, 10.0f, 4.5f},
                             TiltPresetCase{1, 2, true, true, 6.5f, 4.0f},
                             TiltPresetCase{2, 0, true, true, 8.0f, 4.0f},
                             TiltPresetCase{3, 0, true, false, 0.5f, 2.2f},
                             TiltPresetCase{-1, 2, true, true, 6.5f, 4.0f},
                             TiltPresetCase{-2, 0, true, true, 8.0f, 4.0f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST_F(CameraTiltTest, AnUnknownPresetChangesNothing) {
    Frames(1);
    // No preset uses 42, so a change by either call would show.
    tilt->distance = 42;
    tilt->SwitchCamera(7);
    tilt->SwitchCamera(-1);
    EXPECT_FLOAT_EQ(tilt->distance, 42);
    EXPECT_EQ(tilt->target.get(), model->transform());
}

TEST_F(CameraTiltTest, FrontViewDuringARollLooksAtTheRollTargetFromAhead) {
    GameObject* roll = Obj("RollTarget", Vector3(0, 1, 0));
    tilt->target2 = roll->transform();
    tilt->transform()->SetParent(nullptr);
    Frames(1);
    tilt->Rollup_start();
    // Preset 3 leaves the target alone, so the roll target chosen by Rollup_start stays. With
    // followBehind off, its distance of 0.5 counts ahead of the target, which gives the +0.5 in z
    // below.
    tilt->SwitchCamera(3);
    Seconds(4);
    EXPECT_EQ(tilt->target.get(), roll->transform());
    EXPECT_VEC3_NEAR(tilt->transform()->position(), roll->transform()->TransformPoint(Vector3(0, 2.2f, 0.5f)),
                     1e-2f);
}

// A hill rising behind the train: the tilt camera's place 10 m back and 4.5 m up lies inside it, so the
// camera stands on the hill's surface instead; once the train is clear of the hill it comes back down.
TEST_F(CameraTiltTest, StaysOutOfTheGroundBehindTheTrain) {
    GameObject* hill = nullptr;
    {
        BuildScope scope;
        hill = GameObject::Create("Terrain");
        hill->transform()->SetPosition(Vector3(0, 0, -14));
        auto* box = hill->AddComponent<BoxCollider>();
        box->SetSize(Vector3(40, 14, 12));  // top at 7 m, from 8 to 20 m behind the train
    }
    Frames(120);
    const Vector3 p = tilt->transform()->position();
    EXPECT_NEAR(p.z, -10.0f, 0.5f);
    // The hill's top at 7 plus a clearance of 0.6 makes 7.6; heights from 7.55 up to 7.9 pass.
    EXPECT_GE(p.y, 7.0f + 0.6f - 0.05f);
    EXPECT_LT(p.y, 7.0f + 0.6f + 0.3f);
    Object::Destroy(hill);
    Frames(120);
    EXPECT_NEAR(tilt->transform()->position().y, 4.5f, 0.1f);
}
