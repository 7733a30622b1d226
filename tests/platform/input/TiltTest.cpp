#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/VirtualTilt.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

struct TiltPoseCase {
    float roll, pitch;
    Vector3 expected;
};

class PhonePose : public ::testing::TestWithParam<TiltPoseCase> {};

TEST_P(PhonePose, ReadsGravityInScreenAxes) {
    EXPECT_VEC3_NEAR(VirtualTilt::Acceleration(GetParam().roll, GetParam().pitch), GetParam().expected,
                     1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Poses, PhonePose,
                         ::testing::Values(
                             //       roll  pitch  reading
                             TiltPoseCase{0, 0, {0, 0, -1}},    // flat, face up
                             TiltPoseCase{0, 90, {0, -1, 0}},   // upright
                             TiltPoseCase{90, 0, {1, 0, 0}},    // on its right edge
                             TiltPoseCase{-90, 0, {-1, 0, 0}},  // on its left edge
                             TiltPoseCase{30, 0, {0.5f, 0, -0.8660254f}}));

class TiltInput : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        script = engine->AddModule(InputModule::Create(true))->scripted();
    }
    ScriptedInputBackend* script = nullptr;
};

TEST_F(TiltInput, ScriptedTiltReachesAccelerationNextFrame) {
    script->SetTilt(20);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    Frames(1);
    Vector3 a = Input::acceleration();
    EXPECT_VEC3_NEAR(a, VirtualTilt::Acceleration(20), 1e-6f);
    EXPECT_GT(a.x, 0.2f);  // a roll to the right reads positive x
    EXPECT_LT(a.y, 0.0f);  // held pitched towards the player
    script->SetTilt(-20);
    Frames(1);
    EXPECT_LT(Input::acceleration().x, -0.2f);
    script->SetAcceleration({0, -1, 0});
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
}

// A pad's left stick leans the phone as far as it is pushed; inside the dead zone it stays as it was.
TEST_F(TiltInput, LeftStickRollsThePhone) {
    script->ConnectGamepad();
    const struct {
        float stick, roll;
    } cases[] = {{1.0f, VirtualTilt::kMaxRoll}, {-0.5f, -0.5f * VirtualTilt::kMaxRoll}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        script->SetGamepadAxis(GamepadAxis::LeftX, c.stick);
        Frames(1);
        EXPECT_VEC3_NEAR(Input::acceleration(), VirtualTilt::Acceleration(c.roll), 1e-6f) << c.stick;
    }
    script->SetAcceleration({0, -1, 0});
    script->SetGamepadAxis(GamepadAxis::LeftX, 0.1f);  // resting in the dead zone: no lean, no change
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    script->SetGamepadAxis(GamepadAxis::LeftY, NAN);  // a garbled reading is dropped
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST(VirtualTiltTest, KeyHeldRollsTowardsTheLimitAndBackWhenReleased) {
    VirtualTilt t;
    for (int i = 0; i < 6; ++i) t.Update(+1, 1.0f / 60.0f);  // a tenth of a second
    EXPECT_GT(t.roll(), 0.4f * VirtualTilt::kMaxRoll);
    EXPECT_LT(t.roll(), 0.7f * VirtualTilt::kMaxRoll);
    for (int i = 0; i < 120; ++i) t.Update(+1, 1.0f / 60.0f);
    EXPECT_NEAR(t.roll(), VirtualTilt::kMaxRoll, 0.01f);
    EXPECT_GT(t.acceleration().x, 0.5f);
    for (int i = 0; i < 120; ++i) t.Update(0, 1.0f / 60.0f);
    EXPECT_NEAR(t.roll(), 0.0f, 0.01f);
    for (int i = 0; i < 120; ++i) t.Update(-1, 1.0f / 60.0f);
    EXPECT_NEAR(t.roll(), -VirtualTilt::kMaxRoll, 0.01f);
}

TEST(VirtualTiltTest, SmoothingDependsOnTimeNotFrameCount) {
    VirtualTilt fast, slow;
    for (int i = 0; i < 12; ++i) fast.Update(+1, 1.0f / 120.0f);
    for (int i = 0; i < 3; ++i) slow.Update(+1, 1.0f / 30.0f);
    EXPECT_NEAR(fast.roll(), slow.roll(), 1e-3f);
}
