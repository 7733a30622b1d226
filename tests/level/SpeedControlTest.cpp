/*
 * Plays the throttle control over short straight courses and checks what reaches the speedometer,
 * the slider and the target speeds kept on the track pieces. A test builds the pieces, the
 * manager, the lead cart and the control in that order, presses or releases the trigger, and then
 * steps the engine, because most effects only show after a frame has run. Two tables add the
 * per-level speed caps and the switch button. Preferences, the time scale and the selected level
 * are global state, so tests that depend on them set them first.
 */
#include <algorithm>
#include <cmath>

#include "level/CanvasButtonEvents.h"
#include "level/DriveFixture.h"
#include "level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "track/TrackSwitcher.h"

namespace {

class Throttle : public DriveFixture {
protected:
    // The control is handed the first piece and the cart, so both have to exist before it. The
    // closing frame lets the control run once before a test presses anything.
    void SetUp() override {
        DriveFixture::SetUp();
        pieces = StraightRide(3, 80.0f);
        Manager();
        cart = Lead(pieces[0], 0.2f);
        Control(pieces[0], cart);
        Frames(1);
    }
    // Presses and never releases, so a second Hold carries on from the throttle the first one
    // reached. Rounding keeps the frame count right when the division lands just under a whole
    // number: 8 s at 1/60 s is 480 frames, and truncation could give 479.
    void Hold(float seconds, float dt = 1.0f / 60.0f) {
        sc->istriggermove(true);
        engine->RunFrames(static_cast<int>(std::lround(seconds / dt)), dt);
    }
    std::vector<tt::Track*> pieces;
    tt::TrackCart* cart = nullptr;
};

TEST_F(Throttle, HoldingRaisesSpeedometerTo200In8sThenStopsAt240) {
    // At 25 per second, 8 s bring the speedometer and the slider to 200 together.
    Hold(8.0f);
    EXPECT_NEAR(sc->speed, 200.0f, 0.05f);
    EXPECT_NEAR(slider->value(), 200.0f, 0.05f);
    EXPECT_TRUE(sc->presed->activeSelf());
    EXPECT_FALSE(sc->ISPRESS->activeSelf());
    EXPECT_NEAR(sc->fill->fillAmount(), 0.72f, 0.01f);
    // Another 1.6 s is worth 40, just the gap from 200 to 240, so from here the two values part.
    Hold(1.6f);
    EXPECT_FLOAT_EQ(sc->speed, 240.0f);
    EXPECT_EQ(sc->speedshow->text, "240");
    EXPECT_FLOAT_EQ(slider->value(), 200.0f);  // the slider's range ends the throttle
}

TEST_F(Throttle, ReleaseDropsThrottleAtOnceAndSpeedometerBy100PerSecond) {
    // 6 s at 25 per second give 150. The targets must be above zero before the release, or the
    // zeros checked later would prove nothing.
    Hold(6.0f);
    ASSERT_NEAR(sc->speed, 150.0f, 0.05f);
    ASSERT_GT(Target(pieces[0]), 0.0f);
    sc->istriggermove(false);
    // The release is acted on in the next frame, and that one frame must clear the slider and both
    // targets of each piece.
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    for (tt::Track* p : pieces) {
        EXPECT_FLOAT_EQ(p->acceleration->targetSpeed, 0.0f);
        EXPECT_FLOAT_EQ(p->brakes->targetSpeed, 0.0f);
    }
    EXPECT_FALSE(sc->presed->activeSelf());
    EXPECT_TRUE(sc->ISPRESS->activeSelf());
    // With the frame already run this makes 30 frames, or 0.5 s: 150 less 50 leaves 100.
    Frames(29);
    EXPECT_NEAR(sc->speed, 100.0f, 0.1f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(sc->speed, 0.0f);  // below 2 it snaps to 0
    EXPECT_EQ(sc->speedshow->text, "0");
}

TEST_F(Throttle, ALongFrameAfterReleaseNeverShowsANegativeSpeed) {
    // 6 frames at 25 per second give 2.5. That is above the snap limit of 2, so the long frame
    // itself has to carry the value past zero: 2.5 less 5 would be -2.5.
    Hold(0.1f);
    ASSERT_GT(sc->speed, 2.0f);
    ASSERT_LT(sc->speed, 3.0f);
    sc->istriggermove(false);
    engine->RunFrames(1, 0.05f);  // 100 km/h a second takes 5 off: past zero
    EXPECT_FLOAT_EQ(sc->speed, 0.0f);
    EXPECT_EQ(sc->speedshow->text, "0");
}

// The same throttle gives the same target speed whatever the frame rate.
class ThrottleFrameRate : public Throttle, public ::testing::WithParamInterface<float> {};

TEST_P(ThrottleFrameRate, TwoSecondsOfThrottleGiveTheSameTargetSpeed) {
    // Each rate turns the 2 s into a whole number of frames: 60, 120 and 288.
    const float dt = 1.0f / GetParam();
    Hold(2.0f, dt);
    // 2 s at 25 per second = throttle 50; 50 per reference frame of 1/60 s times factor 30 = 25.
    EXPECT_NEAR(slider->value(), 50.0f, 0.01f);
    for (tt::Track* p : pieces) {
        EXPECT_NEAR(p->acceleration->targetSpeed, 25.0f, 0.01f);
        EXPECT_NEAR(p->brakes->targetSpeed, 25.0f, 0.01f);
    }
}

// 60 is the reference rate, with one slower and one faster rate beside it. A target that ignored
// the frame time would pass at 60 and miss at the other two.
INSTANTIATE_TEST_SUITE_P(Fps, ThrottleFrameRate, ::testing::Values(30.0f, 60.0f, 144.0f));

struct CapCase {
    int theme;  // the theme being played
    // Written for themes 2 and 3 as well, to show that it has no effect there.
    int themeOneLevel;
    float maxSpeed;
    // In the first row 200 / 60 x 15 = 50 stays under the cap of 90, so it tests the factor. In
    // the rows with 70 the cap is what decides.
    float fullThrottleTarget;
};
// Builds on the plain drive fixture, because Throttle would already have made the manager and the
// control before the test could choose the theme and level.
class ThrottleCap : public DriveFixture, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ThrottleCap, FullThrottleIsCappedByTheLevelsMaximum) {
    PlayerPrefs::UseMemoryOnly();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    MarlowindLevelSelection::selectedLevel = GetParam().themeOneLevel;
    auto pieces = StraightRide(2);
    Manager();
    auto* cart = Lead(pieces[0], 0.2f);
    Control(pieces[0], cart);
    Frames(1);
    EXPECT_FLOAT_EQ(sc->cartMaxSpeed, GetParam().maxSpeed);
    sc->istriggermove(true);
    // Full throttle takes 8 s, so 9 s leave a second in which the target must stay put.
    Seconds(9.0f);
    for (tt::Track* p : pieces) EXPECT_NEAR(Target(p), GetParam().fullThrottleTarget, 0.01f);
}

// columns: theme, theme-1 level number, cap, target at full throttle (200 / 60 x factor, capped). The
// theme-1 level number stays behind after theme 1's levels; other themes drive with their own cap.
INSTANTIATE_TEST_SUITE_P(Levels, ThrottleCap,
                         ::testing::Values(CapCase{1, 1, 90.0f, 50.0f}, CapCase{1, 3, 70.0f, 70.0f},
                                           CapCase{1, 2, 70.0f, 70.0f}, CapCase{2, 1, 70.0f, 70.0f},
                                           CapCase{3, 1, 70.0f, 70.0f}));

TEST_F(Throttle, TargetSpeedsMoveTheCartAlongTheCourse) {
    Hold(4.0f);  // throttle 100: target 50
    EXPECT_NEAR(Target(pieces[1]), 50.0f, 0.05f);
    EXPECT_GT(Speed(cart), 20.0f);
    EXPECT_LE(Speed(cart), Target(cart->CurrentTrack()) + 0.5f);  // pushed towards, never past, the target
    // The trigger is still down, so the cart keeps gaining. The first piece is 80 long, so a z
    // above 80 and a new current track confirm each other.
    Hold(1.0f);
    EXPECT_GT(cart->transform()->position().z, 80.0f);
    EXPECT_NE(cart->CurrentTrack(), pieces[0]);  // handed on along the chain
}

TEST_F(Throttle, ARelinkedCourseGetsTheThrottleOnItsNewPieces) {
    Hold(2.0f);
    const float first = Target(pieces[2]);
    EXPECT_GT(first, 0.0f);
    // The last piece leaves the course; a new one takes its place.
    tt::Track* spare = StraightRide(1, 80.0f)[0];
    // The chain is linked both ways, so the new neighbours must point at each other, and the
    // dropped piece loses its link back.
    pieces[1]->SetNextTrack(spare);
    spare->SetPrevTrack(pieces[1]);
    pieces[2]->SetPrevTrack(nullptr);
    // The throttle goes on from 50 to 100, which doubles the target from 25 to 50 on the linked
    // pieces only.
    Hold(2.0f);
    EXPECT_GT(Target(spare), first);      // the throttle climbed further, onto the new piece
    EXPECT_NEAR(Target(pieces[2]), first, 1e-4f);  // the piece that left keeps what it had
}

TEST_F(Throttle, AccelerateLessonEndsExactlyAtFullThrottle) {
    gm->firstAccelHelp = true;
    GameManager::gameIsActive = false;
    ASSERT_EQ(GameManager::_instance, gm);
    // 7.9 s give 197.5, just short of 200. The further 0.2 s add 5 and cross the limit, so the
    // lesson has to end in that short stretch.
    Hold(7.9f);
    EXPECT_TRUE(gm->firstAccelHelp);
    EXPECT_FALSE(GameManager::gameIsActive);
    Hold(0.2f);
    EXPECT_FALSE(gm->firstAccelHelp);
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    for (tt::Track* p : pieces) {
        // Full throttle would work out at 200 / 60 x 30 = 100 before any cap, so an exact 55 is a
        // value set by the end of the lesson.
        EXPECT_FLOAT_EQ(p->acceleration->targetSpeed, 55.0f);
        EXPECT_FLOAT_EQ(p->brakes->targetSpeed, 55.0f);
    }
}

TEST_F(Throttle, BrakeLessonEndsOnBrakeWhileFrozenAndCapsTheRestAt10) {
    Hold(3.0f);
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it must be removed before the test
    // returns.
    int sink = Log::AddSink([&](const LogLine& l) { lines.push_back(l.message); });
    gm->firstBreakHelp = true;
    Time::timeScale = 0.0f;
    sc->istriggermove(false);
    Frames(3);  // frozen: the release alone does not move the throttle
    EXPECT_GT(slider->value(), 0.0f);
    EXPECT_TRUE(gm->firstBreakHelp);
    // The same release without this call left the lesson waiting, so the brake alone is what ends
    // it.
    sc->Break();
    Frames(1);
    Log::RemoveSink(sink);
    EXPECT_FALSE(gm->firstBreakHelp);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(sc->cartMaxSpeed, 10.0f);
    for (tt::Track* p : pieces) EXPECT_FLOAT_EQ(Target(p), 10.0f);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Stop here"), lines.end());
    // Long enough for full throttle, which shows that the cap of 10 stays after the lesson.
    Hold(9.0f);
    for (tt::Track* p : pieces) EXPECT_FLOAT_EQ(Target(p), 10.0f);
}

TEST_F(Throttle, TheBrakeLessonsPromptLeavesWithTheLesson) {
    Hold(3.0f);
    GameObject* prompt = GameObject::Create("handStopAnimation");
    // The prompt is attached before the lesson starts, so the frames that follow can show it.
    gm->handStopAnimation = prompt;
    gm->firstBreakHelp = true;
    Time::timeScale = 0.0f;
    sc->istriggermove(false);
    Frames(3);
    EXPECT_TRUE(prompt->activeSelf()) << "up while the lesson waits";
    sc->Break();
    Frames(1);
    EXPECT_FALSE(gm->firstBreakHelp);
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(Throttle, BrakeStopsTheLeadCartsTrackAndZeroesTheControls) {
    Hold(3.0f);
    sc->istriggermove(false);
    // Read before braking, so the check is on the piece the cart stood on at that moment. No frame
    // runs after Break, so it must do all of this within the call.
    tt::Track* under = cart->CurrentTrack();
    ASSERT_NE(under, nullptr);
    sc->Break();
    EXPECT_FLOAT_EQ(under->brakes->targetSpeed, 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(sc->speed, 0.0f);
    EXPECT_FLOAT_EQ(sc->fill->fillAmount(), 0.0f);
    EXPECT_EQ(sc->speedshow->text, "0");
}

TEST_F(Throttle, ChangeMovesACartOffTheCourseToItsStart) {
    // A piece that is not part of the course.
    tt::Track* away = Piece("Away", tt::SimpleTransform(Vector3(50.0f, 0.0f, 0.0f), Quaternion::identity),
                            tt::SimpleTransform(Vector3(0.0f, 0.0f, 20.0f), Quaternion::identity), false);
    // The piece lies at x = 50 and the course at x = 0, so the x position alone tells whether the
    // cart was brought back.
    cart->SetCurrentTrack(away);
    Hold(0.5f);
    EXPECT_EQ(cart->CurrentTrack(), pieces[0]);
    EXPECT_NEAR(cart->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(cart->transform()->position().z, 3.0f);  // from the start, 0.5 s of rolling
}

TEST_F(Throttle, ChangeLeavesADerailedCartWhereItIs) {
    tt::Track* away = Piece("Away", tt::SimpleTransform(Vector3(50.0f, 0.0f, 0.0f), Quaternion::identity),
                            tt::SimpleTransform(Vector3(0.0f, 0.0f, 20.0f), Quaternion::identity), false);
    cart->SetCurrentTrack(away);
    // The disabled cart is the only difference from the previous test, and it must be enough to
    // keep the cart from being moved.
    cart->SetEnabled(false);
    Hold(0.5f);
    EXPECT_EQ(cart->CurrentTrack(), away);
}

TEST_F(Throttle, SwitchButtonsDoNothingUntilSwitchingIsAllowed) {
    tt::TrackSwitcher* sw = nullptr;
    {
        BuildScope scope;
        sw = GameObject::Create("Switch")->AddComponent<tt::TrackSwitcher>();
    }
    sw->track = pieces[1];
    sw->positions = {pieces[1], pieces[2]};
    // Starts at 1, so a call that asks for position 0 leaves a visible change.
    sw->desiredPosition = 1;
    sc->tSwitcher = sw;
    sc->canSwitch = false;
    sc->SwitchTrack0();
    EXPECT_EQ(sw->desiredPosition, 1);
    sc->canSwitch = true;
    sc->SwitchTrack0();
    EXPECT_EQ(sw->desiredPosition, 0);
}

struct SwitchButtonCase {
    int theme;  // the theme being played
    int themeOneLevel;
    bool lesson;
    bool switches;
};
class SwitchButton : public Throttle, public ::testing::WithParamInterface<SwitchButtonCase> {};

TEST_P(SwitchButton, ForwardsToTheThrottleExceptOutsideLevelTwosLesson) {
    tt::TrackSwitcher* sw = nullptr;
    CanvasButtonEvents* events = nullptr;
    {
        BuildScope scope;
        sw = GameObject::Create("Switch")->AddComponent<tt::TrackSwitcher>();
        events = GameObject::Create("SwitchButton")->AddComponent<CanvasButtonEvents>();
    }
    sw->track = pieces[1];
    sw->positions = {pieces[1], pieces[2]};
    sw->desiredPosition = 0;
    sc->tSwitcher = sw;
    // Switching is allowed here, so when the switch stays still the rule for the level is the
    // reason.
    sc->canSwitch = true;
    PlayerPrefs::UseMemoryOnly();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    // No frame runs between these settings and the press, so the button has to read them when it
    // is pressed.
    MarlowindLevelSelection::selectedLevel = GetParam().themeOneLevel;
    gm->firstSwitchHelp = GetParam().lesson;
    events->tSwitch();
    EXPECT_EQ(sw->desiredPosition != 0, GetParam().switches);
}

// columns: theme, theme-1 level number, switch lesson running, the switch moves. Theme 1's level 2 keeps
// the button for its lesson; the theme-1 level number left behind does not reach the other themes.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchButton,
    ::testing::Values(SwitchButtonCase{1, 2, false, false}, SwitchButtonCase{1, 2, true, true},
                      SwitchButtonCase{1, 3, false, true}, SwitchButtonCase{1, 1, false, true},
                      SwitchButtonCase{2, 2, false, true}, SwitchButtonCase{3, 2, false, true}));

TEST_F(Throttle, SwitchButtonEndsTheSwitchLesson) {
    CanvasButtonEvents* events = nullptr;
    {
        BuildScope scope;
        events = GameObject::Create("SwitchButton")->AddComponent<CanvasButtonEvents>();
    }
    // Sets up the frozen lesson by hand. The press alone must undo all three settings, since no
    // frame follows it.
    gm->firstSwitchHelp = true;
    gm->trackSwitchHandAnim->SetActive(true);
    Time::timeScale = 0.0f;
    events->tSwitch();
    EXPECT_FALSE(gm->firstSwitchHelp);
    EXPECT_FALSE(gm->trackSwitchHandAnim->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
