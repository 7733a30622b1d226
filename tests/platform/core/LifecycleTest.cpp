/*
 * Steps the engine frame by frame and checks when a behaviour's callbacks run. ProbeBehaviour
 * counts its callbacks and runs hooks set by the test, while Frames and Seconds move the engine
 * on. Awake and enable happen inside the call that adds or activates a component, but Start,
 * updates and ordinary destruction wait for a frame, so many checks sit between creation and the
 * first frame. BuildScope holds Awake back until it closes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/EngineFixture.h"

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, AwakeEnableAtOnceStartOnceBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<ProbeBehaviour>();
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 1);
    EXPECT_EQ(p->starts, 0);
    // Starts at -1 so that a Start hook that never ran cannot pass for one that ran before any
    // update.
    int updatesAtStart = -1;
    // Setting the hook after AddComponent is early enough, because Start waits for the first
    // frame.
    p->onStart = [&] { updatesAtStart = p->updates; };
    Frames(3);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(updatesAtStart, 0);
    EXPECT_EQ(p->updates, 3);
    // Re-enabling does not start again.
    p->SetEnabled(false);
    p->SetEnabled(true);
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->awakes, 1);
    // One enable comes from AddComponent, one from SetEnabled(true) and one from SetActive(true);
    // the last two each follow a disable.
    EXPECT_EQ(p->enables, 3);
    EXPECT_EQ(p->disables, 2);
}

TEST_F(Lifecycle, BuildScopeDefersAwakeUntilFieldsAreSet) {
    ProbeBehaviour* p = nullptr;
    int seen = 0;
    {
        // Without the scope AddComponent would call Awake at once, and the hook set below would
        // come too late. The closing brace releases it.
        BuildScope scope;
        p = GameObject::Create("A")->AddComponent<ProbeBehaviour>();
        EXPECT_EQ(p->awakes, 0);
        p->onAwake = [&] { seen = 42; };
    }
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(seen, 42);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndCascadesToChildren) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    parent->SetActive(false);
    // The child's own flag stays true, but an inactive parent is enough to hold back Awake, which
    // otherwise runs inside AddComponent.
    auto* cp = child->AddComponent<ProbeBehaviour>();
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(cp->awakes, 0);
    Frames(2);
    EXPECT_EQ(cp->updates, 0);
    parent->SetActive(true);
    EXPECT_EQ(cp->awakes, 1);
    EXPECT_EQ(cp->enables, 1);
    Frames(1);
    EXPECT_EQ(cp->starts, 1);
    EXPECT_EQ(cp->updates, 1);
    parent->SetActive(false);
    EXPECT_EQ(cp->disables, 1);
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotEnableOrStart) {
    // The optional lets the scope be closed partway through the test while p stays visible.
    std::optional<BuildScope> scope;
    scope.emplace();  // closed below, after the field is set
    auto* p = GameObject::Create("A")->AddComponent<ProbeBehaviour>();
    // This must come before the scope closes, or the component would already have been enabled
    // once. Awake still runs for a disabled behaviour; Start waits until it is enabled and a frame
    // passes.
    p->SetEnabled(false);
    scope.reset();
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 0);
    Frames(2);
    EXPECT_EQ(p->starts, 0);
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(p->starts, 1);
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndHandlesReadNull) {
    auto* go = GameObject::Create("Doomed");
    auto* p = go->AddComponent<ProbeBehaviour>();
    // The raw pointers must not be used once the object is destroyed. A Ref can still be asked,
    // and reads as null.
    Ref<GameObject> ref(go);
    Ref<ProbeBehaviour> pref(p);
    bool stillThereInLate = false;
    auto* watcher = GameObject::Create("W")->AddComponent<ProbeBehaviour>();
    Frames(1);
    watcher->onUpdate = [&] { Object::Destroy(go); };
    // Runs after the Destroy call in the same frame, so it shows that the object lives until the
    // frame ends.
    watcher->onLate = [&] { stillThereInLate = static_cast<bool>(ref); };
    Frames(1);
    EXPECT_TRUE(stillThereInLate);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(Lifecycle, DestroyRunsDisableAndDestroyOnChildrenToo) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    auto* cp = child->AddComponent<ProbeBehaviour>();
    int disablesAtDestroy = -1;
    // Reading the count inside the destroy hook proves the order: disable has already run once by
    // then.
    cp->onDestroy = [&] { disablesAtDestroy = cp->disables; };
    Object::Destroy(parent);
    Frames(1);
    EXPECT_EQ(disablesAtDestroy, 1);
    EXPECT_EQ(engine->objects().size(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("Later");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay and 0.6 s in total is past it, so both checks keep clear
    // of frame rounding.
    Seconds(0.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<ProbeBehaviour>();
    Object::Destroy(p);
    Frames(1);
    EXPECT_EQ(go->GetComponent<ProbeBehaviour>(), nullptr);
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, FindByNameTagTypeSkipsInactive) {
    auto* a = GameObject::Create("Control");
    a->tag = "MainCamera";
    auto* b = GameObject::Create("Hidden");
    b->AddComponent<ProbeBehaviour>();
    a->AddComponent<ProbeBehaviour>();
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Control"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), a);
    // Inactive objects are left out unless true is passed, so the same two probes give 1 and then
    // 2.
    EXPECT_EQ(FindObjectsOfType<ProbeBehaviour>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ProbeBehaviour>(true).size(), 2u);
    auto* child = GameObject::Create("Verticle Slider", a->transform());
    // A slash steps from an object to its child, while Transform::Find starts from the transform
    // it is called on.
    EXPECT_EQ(GameObject::Find("Control/Verticle Slider"), child);
    EXPECT_EQ(a->transform()->Find("Verticle Slider"), child->transform());
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedAndOthersStillRun) {
    LogCapture log;
    auto* bad = GameObject::Create("Bad")->AddComponent<ProbeBehaviour>();
    auto* good = GameObject::Create("Good")->AddComponent<ProbeBehaviour>();
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    Frames(2);
    EXPECT_EQ(good->updates, 2);
    // One entry for each of the two frames: a behaviour that throws is not switched off and is
    // called again in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 2);
}

// Whatever is thrown, not only standard exceptions: every phase's guard keeps the frame going.
TEST_F(Lifecycle, AnythingThrownFromAnyUpdatePhaseIsLoggedAndOthersStillRun) {
    // Pointers to members let one loop cover the three phases, pairing the hook that throws with
    // the counter that must keep rising on the other behaviour.
    struct Case {
        const char* phase;
        std::function<void()> ProbeBehaviour::*hook;
        int ProbeBehaviour::*count;
    };
    for (Case c : {Case{"Update", &ProbeBehaviour::onUpdate, &ProbeBehaviour::updates},
                   Case{"LateUpdate", &ProbeBehaviour::onLate, &ProbeBehaviour::lates},
                   Case{"FixedUpdate", &ProbeBehaviour::onFixed, &ProbeBehaviour::fixeds}}) {
        LogCapture log;
        auto* bad = GameObject::Create("Bad")->AddComponent<ProbeBehaviour>();
        auto* good = GameObject::Create("Good")->AddComponent<ProbeBehaviour>();
        // An int is not a std::exception, so a handler for that type alone would miss it.
        bad->*c.hook = [] { throw 42; };
        Frames(1);
        const int before = good->*c.count;
        // Several frames are run because one shorter than the fixed step may pass without a
        // FixedUpdate.
        Frames(6);
        EXPECT_GT(good->*c.count, before) << c.phase;
        EXPECT_GE(log.Count(LogLevel::Error, "Unknown exception"), 1) << c.phase;
        // Removed at once, so that this throwing hook cannot log into the next case's capture.
        Object::DestroyImmediate(bad->gameObject());
        Object::DestroyImmediate(good->gameObject());
    }
}

TEST_F(Lifecycle, QuitReachesEveryLiveBehaviourOnce) {
    int quits = 0;
    for (int i = 0; i < 3; ++i) GameObject::Create("Q")->AddComponent<ProbeBehaviour>()->onQuit = [&] { ++quits; };
    engine->Shutdown();
    // A second shutdown must not send quit again, which would bring the count to 6.
    engine->Shutdown();
    EXPECT_EQ(quits, 3);
}
