/*
 * Drives coroutines frame by frame and checks when each kind of wait resumes and what stops it.
 * Routines supplies the bodies, which report through a log or through pointers to the test's
 * locals. StartCoroutine runs a body up to its first wait before returning, so the expected counts
 * include that first run.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {
struct Routines : ProbeBehaviour {
    std::vector<std::string> log;
    Coroutine Steps() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0f};
        log.push_back("after 1s");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await Sub();
        log.push_back("after sub");
    }
    Coroutine Sub() {
        log.push_back("sub");
        co_await WaitForSeconds{0.5f};
        log.push_back("sub done");
    }
    // Counts before waiting, so the counter is 1 as soon as the coroutine starts and gains 1 per
    // frame. The pointer must stay valid for as long as the coroutine can resume.
    Coroutine Forever(int* counter) {
        while (true) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Coroutine Fixed(std::vector<int64_t>* steps) {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate{};
            steps->push_back(Engine::Current()->fixedStepCount());
        }
    }
    Coroutine Realtime(bool* done) {
        co_await WaitForSecondsRealtime{0.5f};
        *done = true;
    }
    Coroutine Until(bool* flag, bool* done) {
        // The condition reads the flag through the pointer each time it is evaluated, so a later
        // change by the test is seen.
        co_await WaitUntil{[flag] { return *flag; }};
        *done = true;
    }
    Coroutine EndOfFrame(int64_t* frame) {
        co_await WaitForEndOfFrame{};
        *frame = Time::frameCount;
    }
};
}  // namespace

using Coroutines = EngineFixture;

TEST_F(Coroutines, RunToFirstWaitThenResumeInGameTime) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    r->StartCoroutine(r->Steps());
    ASSERT_EQ(r->log, std::vector<std::string>{"begin"});
    Seconds(0.9f);
    EXPECT_EQ(r->log.size(), 1u);
    // Single frames find the one in which the wait ends, without depending on how frame times
    // round. The limit of 12 stops the loop if it never resumes.
    for (int i = 0; i < 12 && r->log.size() < 2; ++i) Frames(1);
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_NEAR(Time::time, 1.0f, 1.0f / 60.0f + 1e-4f);
    Frames(1);
    EXPECT_EQ(r->log.back(), "sub");  // next frame, then straight into the sub-routine
    Seconds(0.6f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "after 1s", "next frame", "sub", "sub done", "after sub"}));
}

TEST_F(Coroutines, NeverResumesAfterOwnerDestroyed) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    int counter = 0;
    r->StartCoroutine(r->Forever(&counter));
    Frames(3);
    int before = counter;
    // Destroy takes effect only after the next frame's coroutines have run: the counter is 4 here
    // and ends at 5. DestroyImmediate would not give that extra run.
    Object::Destroy(r->gameObject());
    Frames(5);
    EXPECT_EQ(counter, before + 1);  // the frame of the destroy still ran it once
}

TEST_F(Coroutines, StoppedWhenOwnerDisabledOrDeactivated) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    int a = 0, b = 0;
    r->StartCoroutine(r->Forever(&a));
    Frames(2);
    r->SetEnabled(false);
    int atStop = a;
    Frames(3);
    EXPECT_EQ(a, atStop);
    // Enabled again so that the second half tests deactivating the object alone.
    r->SetEnabled(true);
    r->StartCoroutine(r->Forever(&b));
    r->gameObject()->SetActive(false);
    int bStop = b;
    Frames(3);
    EXPECT_EQ(b, bStop);
}

TEST_F(Coroutines, StopCoroutineByHandleLeavesOthers) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    int a = 0, b = 0;
    auto ha = r->StartCoroutine(r->Forever(&a));
    r->StartCoroutine(r->Forever(&b));
    Frames(2);
    r->StopCoroutine(ha);
    Frames(3);
    // One run at the start plus two frames gives 3, where a stops; b runs three frames more and
    // reaches 6.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
}

TEST_F(Coroutines, WaitForSecondsFrozenByTimeScaleRealtimeIsNot) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    bool real = false;
    r->StartCoroutine(r->Steps());
    r->StartCoroutine(r->Realtime(&real));
    Time::timeScale = 0.0f;
    // Long enough for both waits if both followed real time, so the log staying at "begin" shows
    // that the scaled one is frozen.
    Seconds(2.0f);
    EXPECT_TRUE(real);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(Coroutines, WaitForFixedUpdateResumesOncePerStep) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    std::vector<int64_t> steps;
    r->StartCoroutine(r->Fixed(&steps));
    Frames(10, 0.02f);
    // A second resume within a step would repeat a number, and a missed step would leave a gap.
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(Coroutines, WaitUntilAndEndOfFrame) {
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    bool flag = false, done = false;
    int64_t endFrame = 0;
    r->StartCoroutine(r->Until(&flag, &done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
    int64_t startedIn = Time::frameCount;
    r->StartCoroutine(r->EndOfFrame(&endFrame));
    // The coroutine starts between frames, so the end it waits for is that of the next frame,
    // hence startedIn + 1.
    Frames(1);
    EXPECT_EQ(endFrame, startedIn + 1);
}

TEST_F(Coroutines, StartOnInactiveBehaviourIsAnError) {
    LogCapture log;
    auto* r = GameObject::Create("R")->AddComponent<Routines>();
    r->gameObject()->SetActive(false);
    int n = 0;
    // The returned handle tests false. Forever increments at once when run, so n staying 0 shows
    // that the body never began.
    EXPECT_FALSE(r->StartCoroutine(r->Forever(&n)));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Coroutine couldn't be started"), 1);
}
