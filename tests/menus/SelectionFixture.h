#pragma once
// The flow scenes with the two selection scenes, a stand-in intro scene, and helpers to reach the
// selection screens' components.
#include <gtest/gtest.h>

#include <string>

#include "level/FakeAdController.h"
#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/ModeSelection.h"
#include "menus/SelectCoster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SelectionScenes.h"

class SelectionFixture : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        MarlowindCoasterSlection::ForgetChoice();
        SceneManager::RegisterScene("Entro_00", -1, [](Scene&) { GameObject::Create("IntroRoot"); });
    }
    void TearDown() override {
        FlowSceneFixture::TearDown();
        MarlowindCoasterSlection::ForgetChoice();
    }

    static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }

    // Taps a named object, failing the test when it is not there, and runs the frame that handles it.
    void TapNow(const std::string& name) {
        ASSERT_TRUE(input().Tap(name)) << name << " is not on screen";
        Frames(1);
    }

    // Coaster selection.
    MarlowindCoasterSlection* Screen() const { return MarlowindCoasterSlection::_instance; }
    SelectCoster* Carousel() const { return FindObjectOfType<SelectCoster>(); }
    std::string Price() const { return Screen()->CoasterCostText->text; }
    // One arrow press, then long enough for the arrows to come back.
    void Arrow(const char* name) {
        TapNow(name);
        Seconds(1.1f);
    }
};
