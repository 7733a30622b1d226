/*
 * Exercises a follow camera that trails a pivot object parented to a train. Rig wires the two
 * together, and one step then lets the camera start and apply its opening preset. After that the
 * tests pick views through SwitchCamera or CrashCam, and either read the fields at once or run
 * simulated time to watch the motion.
 */
#include <gtest/gtest.h>

#include "presentation/SmoothFollow.h"
#include "support/MathAsserts.h"
#include "support/RideFixture.h"

namespace {
// Folds angles above 180 into negative ones so that a turn to the left reads as less than zero:
// 270 comes back as -90, while 180 stays 180.
float YawOf(const Quaternion& q) {
    float y = q.eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}
}  // namespace

class SmoothFollowTest : public RideFixture {
protected:
    // A follow camera whose pivot rides on `train`.
    SmoothFollow* Rig(GameObject* train) {
        BuildScope scope;
        pivot = GameObject::Create("CameraPivot", train->transform());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        auto* follow = cam->AddComponent<SmoothFollow>();
        // The target is set before Rig returns, so the camera has it by the time the caller runs
        // the first step.
        follow->target = pivot->transform();
        return follow;
    }
    GameObject* Train() {
        BuildScope scope;
        return GameObject::Create("Cart1");
    }
    GameObject* pivot = nullptr;
};

TEST_F(SmoothFollowTest, StartRecordsInstanceAppliesTheStartPresetAndPlacesThePivot) {
    SmoothFollow* follow = Rig(Train());
    // The start preset is applied when the component starts, so a step has to run before any of
    // these values can be read.
    Steps(1);
    EXPECT_EQ(SmoothFollow::_instance, follow);
    EXPECT_FLOAT_EQ(follow->distance, 2.0f);
    EXPECT_FLOAT_EQ(follow->height, 1.8f);
    EXPECT_VEC3_NEAR(pivot->transform()->localPosition, Vector3(0, 3.2f, -2), 1e-5f);
    Object::Destroy(follow->gameObject());
    // Destruction takes effect with the step, so the static pointer is read only after it.
    Steps(1);
    EXPECT_EQ(SmoothFollow::_instance, nullptr);
}

// One row of the preset table: the view to choose and the field values it must leave behind. The
// -1 is a marker for this table alone; the test turns it into a CrashCam call and never passes it
// to SwitchCamera.
struct FollowPresetCase {
    int index;  // -1: CrashCam
    float damping, rotationDamping, distance, height, wantedRotation;
};

class FollowPresets : public SmoothFollowTest, public ::testing::WithParamInterface<FollowPresetCase> {};

TEST_P(FollowPresets, SetTheirValues) {
    const FollowPresetCase& c = GetParam();
    SmoothFollow* follow = Rig(Train());
    Steps(1);
    // Both flags are cleared after the start preset has run. A view that sets them can then be
    // told from one that leaves them alone.
    follow->smoothRotation = false, follow->followBehind = false;
    if (c.index < 0)
        follow->CrashCam();
    else
        follow->SwitchCamera(c.index);
    EXPECT_FLOAT_EQ(follow->damping, c.damping);
    EXPECT_FLOAT_EQ(follow->rotationDamping, c.rotationDamping);
    EXPECT_FLOAT_EQ(follow->distance, c.distance);
    EXPECT_FLOAT_EQ(follow->height, c.height);
    EXPECT_FLOAT_EQ(follow->wantedRotation, c.wantedRotation);
    // Side and front views keep the flags; the chase views and the crash view set them.
    const bool sets = c.index == 0 || c.index == 5 || c.index < 0;
    EXPECT_EQ(follow->smoothRotation, sets);
    EXPECT_EQ(follow->followBehind, sets);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presets, FollowPresets,
                         ::testing::Values(
                             //               index damp rotD dist height yaw
                             FollowPresetCase{0, 5, 10, 2, 1.8f, 0},
                             FollowPresetCase{1, 5, 5, 8, 4, 90},
                             FollowPresetCase{2, 5, 5, 12, 7, -90},
                             FollowPresetCase{3, 2, 5, 12, 7, 180},
                             FollowPresetCase{4, 5, 5, 15, 1, 180},
                             FollowPresetCase{5, 5, 5, 10, 0.3f, 0},
                             FollowPresetCase{-1, 0.1f, 0.1f, 2.5f, 1.2f, -30}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST_F(SmoothFollowTest, AnUnknownIndexChangesNothing) {
    SmoothFollow* follow = Rig(Train());
    Steps(1);
    // The table ends at index 5, so 6 is the first one past it. Here -1 really goes to
    // SwitchCamera, and it must not select the crash view. The values checked are the ones the
    // start preset left.
    follow->SwitchCamera(6);
    follow->SwitchCamera(-1);
    EXPECT_FLOAT_EQ(follow->distance, 2.0f);
    EXPECT_FLOAT_EQ(follow->wantedRotation, 0.0f);
}

TEST_F(SmoothFollowTest, CrashCamAfterASideViewInTheSameFrameKeepsTheCrashView) {
    SmoothFollow* follow = Rig(Train());
    Steps(1);
    follow->SwitchCamera(1);
    // No step runs between the two calls. The 30 steps that follow give anything left over from
    // the side view time to show, which would pull the yaw towards 90 or the damping back to 5.
    follow->CrashCam();
    Steps(30);
    EXPECT_FLOAT_EQ(follow->wantedRotation, -30.0f);
    EXPECT_FLOAT_EQ(follow->damping, 0.1f);
}

TEST_F(SmoothFollowTest, TrailsAPivotOnACartRidingABankedPieceAndRollsWithIt) {
    tt::Track* bank = Piece("Bank", tt::SimpleTransform(),
                            tt::SimpleTransform(Vector3(0, 0, 20), Quaternion::Euler(0, 0, 30)));
    tt::Track* banked = Append(bank, "Banked", tt::SimpleTransform(Vector3(0, 0, 60)));
    banked->outOfTrack = tt::EndOfLineBehavior::ContinueStraight;
    tt::TrackCart* cart = Cart("Cart1", banked, 0.05f, 2.0f);
    SmoothFollow* follow = Rig(cart->gameObject());
    // Five seconds at 2 m/s is about 10 units, so the cart is still on the 60 unit piece with the
    // constant bank. The assertion below confirms this before the banked frame is used for
    // measuring.
    SimSeconds(5.0f);
    ASSERT_EQ(cart->CurrentTrack(), banked);
    Transform* cam = follow->transform();
    Transform* p = pivot->transform();
    // Behind and above the pivot in its banked frame, lagging a little at 2 m/s.
    const Vector3 local = p->InverseTransformPoint(cam->position());
    EXPECT_NEAR(local.x, 0.0f, 0.05f);
    EXPECT_NEAR(local.y, 1.8f, 0.3f);
    EXPECT_NEAR(local.z, -2.0f, 0.6f);
    // The camera rolls with the bank: its right axis is the cart's, 30 degrees off the horizon.
    EXPECT_GT(Vector3::Dot(cam->right(), cart->transform()->right()), std::cos(5.0f * Mathf::Deg2Rad));
    // For a 30 degree roll, the upward part of the right axis is sin 30 = 0.5. The absolute value
    // accepts a bank to either side.
    EXPECT_NEAR(std::fabs(Vector3::Dot(cam->right(), Vector3::up)), 0.5f, 0.08f);
    // And looks at the pivot.
    EXPECT_GT(Vector3::Dot(cam->forward(), (p->position() - cam->position()).normalized()), 0.99f);
}

TEST_F(SmoothFollowTest, SideViewSwingsThePivotRoundAndTheCameraToTheTrainsSide) {
    GameObject* train = Train();
    SmoothFollow* follow = Rig(train);
    Steps(1);
    follow->SwitchCamera(1);
    Steps(1);
    const float early = YawOf(pivot->transform()->localRotation);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 10.0f) << "the swing is gradual";
    SimSeconds(8.0f);
    EXPECT_NEAR(YawOf(pivot->transform()->localRotation), 90.0f, 1.0f);
    // The pivot faces the train's right, so the camera trails it on the train's left.
    const Vector3 local = train->transform()->InverseTransformPoint(follow->transform()->position());
    // The preset distance is 8, so a limit of 6 leaves room for the easing that has not quite
    // finished.
    EXPECT_LT(local.x, -6.0f);
}

TEST_F(SmoothFollowTest, FrontViewSnapsThePivotRoundAtOnce) {
    SmoothFollow* follow = Rig(Train());
    Steps(1);
    follow->SwitchCamera(4);
    // No step runs after the switch, so the turn must happen inside the call itself. The absolute
    // value is needed because a half turn can read as 180 or, with slight rounding, as about -180.
    EXPECT_NEAR(std::fabs(YawOf(pivot->transform()->localRotation)), 180.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, WithoutATargetItStandsStill) {
    SmoothFollow* follow = Rig(Train());
    Steps(1);
    follow->target = nullptr;
    // The camera is moved after its target is cleared, so any following still going on would show
    // as drift from this spot.
    follow->transform()->SetPosition(Vector3(3, 3, 3));
    SimSeconds(1.0f);
    EXPECT_VEC3_NEAR(follow->transform()->position(), Vector3(3, 3, 3), 1e-6f);
}
