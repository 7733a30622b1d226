/*
 * Plays scripted key and finger events into the input module and checks what Input reports to game
 * code frame by frame. The fixture adds the module, takes its scripted backend, and gives a probe
 * behaviour an update callback that records the state of one key. Tests script events first and
 * then call Frames, since an event shows up in the frames run after it. Some tests swap the
 * callback for their own or read Input directly once the frame is over.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "support/EngineFixture.h"

class InputState : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The module has to be added before the next line, because the scripted backend is fetched
        // from it.
        input = engine->AddModule(InputModule::Create(true));
        script = input->scripted();
        probe = GameObject::Create("Probe")->AddComponent<ProbeBehaviour>();
        // Samples are taken from inside the update, one per frame. A test that assigns its own
        // onUpdate stops seen from filling.
        probe->onUpdate = [this] {
            seen.push_back({Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space),
                            Input::GetKeyUp(KeyCode::Space), Input::anyKey()});
        };
    }
    struct Sample {
        bool down, held, up, any;
        bool operator==(const Sample&) const = default;
    };
    InputModule* input = nullptr;
    ScriptedInputBackend* script = nullptr;
    ProbeBehaviour* probe = nullptr;
    std::vector<Sample> seen;
};

TEST_F(InputState, KeyDownAndUpLastOneFrameHeldLastsBetween) {
    // One idle frame gives the all-false baseline in seen[0]. The press then covers samples 1 to
    // 3, and the release covers samples 4 and 5.
    Frames(1);
    script->PressKey(KeyCode::Space);
    Frames(3);
    script->ReleaseKey(KeyCode::Space);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<Sample>{{false, false, false, false},
                                         {true, true, false, true},
                                         {false, true, false, true},
                                         {false, true, false, true},
                                         {false, false, true, false},
                                         {false, false, false, false}}));
}

TEST_F(InputState, TapWithinOneFrameIsSeenAsDownAndUp) {
    script->TapKey(KeyCode::Space);
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    // Down and up are both set while held is false, so code that polls only GetKey misses such a
    // tap.
    EXPECT_EQ(seen[0], (Sample{true, false, true, false}));
}

TEST_F(InputState, BackKeyIsEscape) {
    bool back = false;
    // The flag latches across frames, which is why the Return tap has to be checked before Escape
    // is tapped.
    probe->onUpdate = [&] { back = back || Input::backKeyDown(); };
    script->TapKey(KeyCode::Return);
    Frames(1);
    EXPECT_FALSE(back);
    script->TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(back);
}

TEST_F(InputState, TouchPhasesAndTheSimulatedMouse) {
    struct Frame {
        int touches;
        TouchPhase phase;
        bool mouseDown, mouseHeld, mouseUp;
        Vector3 mouse;
    };
    std::vector<Frame> frames;
    probe->onUpdate = [&] {
        // GetTouch(0) is asked only when there is a touch. Canceled is a filler for frames without
        // one.
        Frame f{Input::touchCount(),
                Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled,
                Input::GetMouseButtonDown(0),
                Input::GetMouseButton(0),
                Input::GetMouseButtonUp(0),
                Input::mousePosition()};
        frames.push_back(f);
    };
    int finger = script->FingerDown({100, 200});
    Frames(1);
    Frames(1);
    script->FingerMove(finger, {110, 230});
    Frames(1);
    script->FingerUp(finger, {110, 230});
    Frames(1);
    Frames(1);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].phase, TouchPhase::Began);
    EXPECT_TRUE(frames[0].mouseDown);
    EXPECT_EQ(frames[0].mouse, Vector3(100, 200, 0));
    EXPECT_EQ(frames[1].phase, TouchPhase::Stationary);
    EXPECT_TRUE(frames[1].mouseHeld);
    EXPECT_FALSE(frames[1].mouseDown);
    EXPECT_EQ(frames[2].phase, TouchPhase::Moved);
    EXPECT_EQ(frames[2].mouse, Vector3(110, 230, 0));
    EXPECT_EQ(frames[3].phase, TouchPhase::Ended);
    EXPECT_TRUE(frames[3].mouseUp);
    EXPECT_EQ(frames[4].touches, 0);
    EXPECT_FALSE(frames[4].mouseHeld);
}

TEST_F(InputState, TwoFingersAreTwoTouchesAndOnlyTheFirstDrivesTheMouse) {
    int a = script->FingerDown({10, 10});
    int b = script->FingerDown({500, 500});
    EXPECT_NE(a, b);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
    // The ended touch still counts in the frame that reports it, so a second frame is needed
    // before b is the only touch and moves to index 0.
    script->FingerUp(a, {10, 10});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));  // the second finger does not take the mouse over
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, b);
}

TEST(InputWithoutModule, ReadsNothingPressedAndAFlatPhone) {
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}
