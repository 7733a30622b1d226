/*
 * Checks that fixed steps, game time and delayed calls keep to game time whatever the frame
 * length. The step count is compared with the elapsed time after every frame, for several frame
 * patterns. Delayed calls are asked for on a behaviour, by registered name or as a function, and
 * fire as Seconds moves the engine past their due time; a time scale of zero holds them all still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/EngineFixture.h"

using TimeAndDelays = EngineFixture;

// Frame lengths that do not divide the fixed step must neither skip nor double a step.
struct StepFrameCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<float> pattern;  // repeated
    int frames;
    // GoogleTest finds this by argument type and prints the name instead of raw bytes.
    friend void PrintTo(const StepFrameCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class FixedStepCount : public EngineFixture, public ::testing::WithParamInterface<StepFrameCase> {};

TEST_P(FixedStepCount, MatchesElapsedGameTime) {
    auto* p = GameObject::Create("P")->AddComponent<ProbeBehaviour>();
    // A frame of zero length gets Start out of the way without adding game time, so total can
    // begin at 0.
    Frames(1, 0.0f);  // Start
    double total = 0.0;
    int maxPerFrame = 0;
    const auto& c = GetParam();
    for (int i = 0; i < c.frames; ++i) {
        float dt = c.pattern[i % c.pattern.size()];
        int before = p->fixeds;
        engine->Frame(dt);
        total += dt;
        maxPerFrame = std::max(maxPerFrame, p->fixeds - before);
        // Six frames of 1/60 s make 0.1 s, which is 5 steps of 0.02 s. The small margin keeps a
        // quotient that rounding leaves just under a whole number from losing a step.
        ASSERT_EQ(p->fixeds, static_cast<int>(std::floor(total / static_cast<double>(Time::fixedDeltaTime) + 1e-6))) << "after frame " << i;
    }
    // The longest frame sets the cap: 0.0329 s allows 2 steps and 1/60 s allows 1, so steps may
    // not pile up and run together later.
    EXPECT_LE(maxPerFrame, static_cast<int>(std::ceil(*std::max_element(c.pattern.begin(), c.pattern.end()) / 0.02f)));
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepCount,
                         ::testing::Values(StepFrameCase{"sixty", {1.0f / 60.0f}, 600},
                                           StepFrameCase{"exact", {0.02f}, 500},
                                           StepFrameCase{"thirty", {1.0f / 30.0f}, 300},
                                           StepFrameCase{"jitter", {0.013f, 0.027f, 0.0071f, 0.0329f}, 800},
                                           StepFrameCase{"oneforty4", {1.0f / 144.0f}, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeAndDelays, TimeScaleZeroFreezesFixedStepsGameTimeAndInvokes) {
    auto* p = GameObject::Create("P")->AddComponent<ProbeBehaviour>();
    int fired = 0;
    p->RegisterMethod("StartGame", [&] { ++fired; });
    Frames(1);
    // The call is already pending when time stops, so the test covers freezing a delay that is
    // under way.
    p->Invoke("StartGame", 0.5f);
    Time::timeScale = 0.0f;
    int fixedBefore = p->fixeds;
    float timeBefore = Time::time;
    Seconds(5.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(p->fixeds, fixedBefore);
    EXPECT_FLOAT_EQ(Time::time, timeBefore);
    EXPECT_GT(Time::unscaledTime, 4.9f);
    EXPECT_GT(p->updates, 200);  // frames keep running while paused
    Time::timeScale = 1.0f;
    // The five frozen seconds count for nothing: the call is not due at 0.45 s of game time and
    // has fired by 0.55 s.
    Seconds(0.45f);
    EXPECT_EQ(fired, 0);
    Seconds(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimeAndDelays, InvokeByNameRepeatingAndCancel) {
    auto* p = GameObject::Create("P")->AddComponent<ProbeBehaviour>();
    int ticks = 0;
    p->RegisterMethod("CountDown", [&] { ++ticks; });
    p->InvokeRepeating("CountDown", 1.0f, 1.0f);
    EXPECT_TRUE(p->IsInvoking("CountDown"));
    // Ticks fall at 1, 2 and 3 s, and the extra half second keeps the count clear of frame
    // rounding.
    Seconds(3.5f);
    EXPECT_EQ(ticks, 3);
    p->CancelInvoke("CountDown");
    Seconds(3.0f);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(p->IsInvoking());
}

TEST_F(TimeAndDelays, InvokeUnknownMethodLogsAndDoesNothing) {
    LogCapture log;
    auto* p = GameObject::Create("P")->AddComponent<ProbeBehaviour>();
    p->Invoke("NoSuchMethod", 0.1f);
    Seconds(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchMethod"), 1);
}

TEST_F(TimeAndDelays, InvokeFiresWhileDisabledButNotAfterDestroy) {
    auto* a = GameObject::Create("A")->AddComponent<ProbeBehaviour>();
    auto* b = GameObject::Create("B")->AddComponent<ProbeBehaviour>();
    int fa = 0, fb = 0;
    a->RegisterMethod("LevelComplete", [&] { ++fa; });
    b->RegisterMethod("OnLevelFailed", [&] { ++fb; });
    a->Invoke("LevelComplete", 0.2f);
    b->Invoke("OnLevelFailed", 0.2f);
    a->SetEnabled(false);
    // The object is gone at the end of the next frame, well before 0.2 s, and its pending call
    // goes with it. Disabling a does not cancel its call.
    Object::Destroy(b->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(fa, 1);
    EXPECT_EQ(fb, 0);
}

TEST_F(TimeAndDelays, InvokesFireInDueOrder) {
    auto* p = GameObject::Create("P")->AddComponent<ProbeBehaviour>();
    std::string order;
    p->Invoke([&] { order += "b"; }, 0.3f);
    p->Invoke([&] { order += "a"; }, 0.1f);
    // Due at the same time as b, so the tie is settled by the order of asking. The call for a was
    // made second but is due first.
    p->Invoke([&] { order += "c"; }, 0.3f);
    Seconds(1.0f);
    EXPECT_EQ(order, "abc");
}
