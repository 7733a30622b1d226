#pragma once
// A headless platform (physics, input, audio, tweens, UI) with a fresh in-memory store, plus builders for
// the small objects presentation tests need.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/GameManager.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

class PresentationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
    }
    void TearDown() override {
        platform.reset();
        Time::timeScale = 1.0f;
        PlayerPrefs::UseMemoryOnly();
    }

    Engine& engine() { return platform->engine(); }
    ScriptedInputBackend& input() { return *platform->scripted(); }
    void Frames(int n, float dt = 1.0f / 60.0f) { engine().RunFrames(n, dt); }
    void Seconds(float s, float dt = 1.0f / 60.0f) { engine().RunSeconds(s, dt); }

    static GameObject* Obj(const std::string& name, const Vector3& at = Vector3::zero,
                           Transform* parent = nullptr) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        return go;
    }
    // A level controller that only holds fields: disabled, so its level start never runs.
    static GameManager* Manager() {
        BuildScope scope;
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->SetEnabled(false);
        return gm;
    }
    // A static trigger box.
    static GameObject* Volume(const std::string& name, const Vector3& at,
                              const Vector3& size = Vector3(2, 2, 2)) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    // A kinematic box moved by code, so it meets trigger volumes.
    static GameObject* Mover(const std::string& name, const Vector3& at, const std::string& tag = "Untagged",
                             Transform* parent = nullptr) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name, parent);
        go->tag = tag;
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
        return go;
    }

    std::unique_ptr<Platform> platform;
};
