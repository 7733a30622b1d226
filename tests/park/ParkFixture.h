#pragma once
// The flow scenes with a stand-in "LevelSelection", for following the park out after a purchase.
#include <string>

#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"
#include "park/BuildPark.h"
#include "platform/prefs/PlayerPrefs.h"

class ParkFixture : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        SceneManager::RegisterScene("LevelSelection", 3,
                                    [](Scene&) { GameObject::Create("LevelSelectionRoot"); });
    }

    static void Coins(int n) { PlayerPrefs::SetInt(PrefKeys::totalMoney, n); }
    static int Coins() { return PlayerPrefs::GetInt(PrefKeys::totalMoney); }
    static void Built(int i) { PlayerPrefs::SetInt(PrefKeys::attractions[static_cast<size_t>(i)], 1); }
    static bool IsBuilt(int i) {
        return PlayerPrefs::GetInt(PrefKeys::attractions[static_cast<size_t>(i)]) == 1;
    }
    // A later visit: the first-visit hint was already shown.
    static void Visited() { PlayerPrefs::SetInt(PrefKeys::GameObjectEnabled, 1); }

    BuildPark* OpenPark() {
        Open("Build");
        return BuildPark::instance;
    }
    // Opens attraction i's panel with its selection button and presses its buy button.
    void Buy(int i) {
        const std::string n = std::to_string(i + 1);
        ASSERT_TRUE(input().Tap("Cam" + n)) << "selection button Cam" << n;
        Frames(1);
        ASSERT_TRUE(input().Tap("Btnbuy" + n)) << "buy button Btnbuy" << n;
        Frames(1);
    }
    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }
    static int Price(const BuildPark& park, int i) { return park.parkPrice[static_cast<size_t>(i)]; }
};
