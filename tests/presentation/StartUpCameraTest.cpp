/*
 * Tests three cameras: an opening flight between two markers that keeps facing a target, a
 * boarding view that gives way after the fourth passenger, and a chase camera that moves along z
 * alone. Each fixture places its objects and wires the component fields before any frame runs. The
 * tests then let time pass and compare positions, flags and whether a tween is still active.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "presentation/CameraChange.h"
#include "presentation/PlayerCamera.h"
#include "presentation/PresentationFixture.h"
#include "presentation/StartUpCamera.h"
#include "support/MathAsserts.h"

class StartUpCameraTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        from = Obj("From", Vector3(0, 20, -40));
        to = Obj("To", Vector3(0, 3, -6));
        look = Obj("Train", Vector3(0, 1, 0));
        BuildScope scope;
        cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        opening = cam->AddComponent<StartUpCamera>();
        opening->fromPos = from->transform();
        opening->toPos = to->transform();
        opening->target = look->transform();
    }
    // Angle in degrees between the view direction and the line to the target, so 0 means the
    // target is dead centre.
    float LookError() const {
        const Vector3 dir = (look->transform()->position() - cam->transform()->position()).normalized();
        return Vector3::Angle(cam->transform()->forward(), dir);
    }
    GameObject *from = nullptr, *to = nullptr, *look = nullptr, *cam = nullptr;
    StartUpCamera* opening = nullptr;
};

TEST_F(StartUpCameraTest, FliesFromTheFirstMarkerToTheSecondInSixSecondsLookingAtTheTarget) {
    Frames(1);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), from->transform()->position()), 1.0f);
    EXPECT_LT(LookError(), 0.5f);
    Seconds(1.0f);
    // easeOutExpo covers most of the way early.
    const float share = Vector3::Distance(cam->transform()->position(), from->transform()->position()) /
                        Vector3::Distance(to->transform()->position(), from->transform()->position());
    // One of six seconds is a sixth of the flight, where easeOutExpo gives 1 - 2^(-10/6), about
    // 0.68. A linear flight would have covered only 0.17 and would fail here.
    EXPECT_GT(share, 0.6f);
    EXPECT_LT(share, 0.95f);
    EXPECT_LT(LookError(), 0.5f);
    // Together with the second above this makes 6.1, just past the six second flight.
    Seconds(5.1f);
    EXPECT_VEC3_NEAR(cam->transform()->position(), to->transform()->position(), 1e-3f);
    EXPECT_FALSE(Tween::IsTweening(cam));
    EXPECT_LT(LookError(), 0.5f);
}

TEST_F(StartUpCameraTest, ParkingCameraTakesNineSeconds) {
    // Lets the six second opening flight finish first, so that the tween seen later can only be
    // the parking one.
    Seconds(7.0f);
    // The marker is moved before the call because the camera already stands at its old position.
    // The flight has to end at the new one.
    to->transform()->SetPosition(Vector3(10, 5, 10));
    opening->ParkingCamera();
    // 8.5 seconds is still inside the nine, and the further 0.6 brings the total to 9.1, so the
    // two checks bracket the duration.
    Seconds(8.5f);
    EXPECT_TRUE(Tween::IsTweening(cam));
    Seconds(0.6f);
    EXPECT_FALSE(Tween::IsTweening(cam));
    EXPECT_VEC3_NEAR(cam->transform()->position(), Vector3(10, 5, 10), 1e-3f);
}

class CameraChangeTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        GameObject* boardingCam = Obj("BoardingCam");
        {
            BuildScope scope;
            boarding = boardingCam->AddComponent<Camera>();
        }
        ui = Obj("GameUI");
        ui->SetActive(false);
        volume = Volume("BoardingVolume", Vector3(0, 0, 0), Vector3(4, 4, 4));
        BuildScope scope;
        change = volume->AddComponent<CameraChange>();
        change->cam1 = boarding;
    }
    // A passenger stepping into the volume.
    void Enter(const std::string& tag) {
        // The running count gives each passenger its own name and its own starting place.
        ++count;
        GameObject* m = Mover("Passenger" + std::to_string(count), Vector3(0, 0, -10.0f - count), tag);
        // The passenger spends two frames outside the volume, so the jump inside is seen as an
        // entry and not as an overlap from the start.
        Frames(2);
        // Spreads the arrivals over z = 0.5, 1 and 0 in turn, because earlier passengers stay in
        // the volume.
        m->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.5f * (count % 3)));
        Frames(3);
    }
    Camera* boarding = nullptr;
    GameObject *ui = nullptr, *volume = nullptr;
    CameraChange* change = nullptr;
    int count = 0;
};

TEST_F(CameraChangeTest, TheFourthPassengerEndsTheBoardingViewAndLaterOnesAreNotCounted) {
    change->GameUI = ui;
    for (int i = 0; i < 3; ++i) Enter("Character");
    // Comes between the third and fourth real passengers. If the tag were ignored, this entry
    // would already end the boarding view.
    Enter("Untagged");
    EXPECT_EQ(change->peoplenumber, 3);
    EXPECT_TRUE(boarding->enabled());
    EXPECT_FALSE(ui->activeSelf());
    Enter("Character");
    EXPECT_EQ(change->peoplenumber, 4);
    EXPECT_FALSE(boarding->enabled());
    EXPECT_TRUE(ui->activeSelf());
    // The component switches itself off at the hand-over, and the next entry must leave the count
    // at 4.
    EXPECT_FALSE(change->enabled());
    Enter("Character");
    EXPECT_EQ(change->peoplenumber, 4);
}

TEST_F(CameraChangeTest, WithoutAGameUiItStillHandsOver) {
    // GameUI is left unset here, so reaching the fourth passenger must not depend on having a UI
    // to show.
    for (int i = 0; i < 4; ++i) Enter("Character");
    EXPECT_FALSE(boarding->enabled());
    EXPECT_FALSE(change->enabled());
}

class PlayerCameraTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The player differs from the camera in x and y as well as z, so any movement on the wrong
        // axis would show in the final position.
        player = Obj("Player", Vector3(3, 1, 20));
        GameObject* cam = Obj("ChaseCam", Vector3(-2, 5, 0));
        BuildScope scope;
        chase = cam->AddComponent<PlayerCamera>();
        chase->Player = player->transform();
        chase->damping = 3.0f;
        chase->distance = 6.0f;
    }
    GameObject* player = nullptr;
    PlayerCamera* chase = nullptr;
};

TEST_F(PlayerCameraTest, FrontChaseSlidesOnlyAlongZToThePlayer) {
    // Neither flag is touched, so this relies on the front chase being the default. Only z
    // changes, from 0 to the player's 20.
    Seconds(4.0f);
    EXPECT_VEC3_NEAR(chase->transform()->position(), Vector3(-2, 5, 20), 1e-2f);
}

TEST_F(PlayerCameraTest, BackChaseStaysItsDistanceBehindAlongZ) {
    // The front chase is on by default, so it is cleared when the back chase is chosen. The camera
    // should settle at 20 - 6 = 14 on z.
    chase->isFront = false;
    chase->isBack = true;
    Seconds(4.0f);
    EXPECT_VEC3_NEAR(chase->transform()->position(), Vector3(-2, 5, 14), 1e-2f);
}

TEST_F(PlayerCameraTest, WithoutAPlayerItStandsStill) {
    chase->Player = nullptr;
    Seconds(1.0f);
    EXPECT_VEC3_NEAR(chase->transform()->position(), Vector3(-2, 5, 0), 1e-6f);
}
