/*
 * Gives each test its own engine, created in SetUp and destroyed in TearDown, plus a behaviour
 * that counts its callbacks and passes them on to lambdas.
 */
#pragma once
// A fresh headless engine per test, with helpers to drive frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Core.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<Engine>(EngineConfig{true}); }
    void TearDown() override { engine.reset(); }

    // The step is given, not measured, so 60 frames at the default advance the game by one second
    // however long they really take.
    void Frames(int n, float dt = 1.0f / 60.0f) { engine->RunFrames(n, dt); }
    void Seconds(float s, float dt = 1.0f / 60.0f) { engine->RunSeconds(s, dt); }

    std::unique_ptr<Engine> engine;
};

// A behaviour whose callbacks are lambdas, for wiring small test cases.
struct ProbeBehaviour : Behaviour {
    std::function<void()> onAwake, onEnable, onStart, onFixed, onUpdate, onLate, onDisable, onDestroy, onQuit;
    // A counter goes up before its lambda runs, so onUpdate sees updates equal to 1 on the first
    // call. Empty lambdas are skipped.
    int awakes = 0, enables = 0, starts = 0, fixeds = 0, updates = 0, lates = 0, disables = 0, destroys = 0;
    void Awake() override { ++awakes; if (onAwake) onAwake(); }
    void OnEnable() override { ++enables; if (onEnable) onEnable(); }
    void Start() override { ++starts; if (onStart) onStart(); }
    void FixedUpdate() override { ++fixeds; if (onFixed) onFixed(); }
    void Update() override { ++updates; if (onUpdate) onUpdate(); }
    void LateUpdate() override { ++lates; if (onLate) onLate(); }
    void OnDisable() override { ++disables; if (onDisable) onDisable(); }
    void OnDestroy() override { ++destroys; if (onDestroy) onDestroy(); }
    // Quitting has no counter, so a test that needs one must count in onQuit.
    void OnApplicationQuit() override { if (onQuit) onQuit(); }
    using Behaviour::RegisterMethod;
};
