#include "scenes/FlowScenes.h"

#include <algorithm>
#include <functional>

#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/BuildScene.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/MenuScenes.h"
#include "scenes/SelectionScenes.h"

using namespace FlowSceneUI;

void BuildLoadingScene(Scene&) {
    CreateMainCamera(kBackdropTop);
    Transform* canvas = CreateScreenCanvas("LoadingCanvas", kBackdropTop);
    // The screen shows the medium rectangle, so its content keeps to one side of it.
    RectTransform* block =
        UIFactory::CreateRect("LoadingBlock", canvas, {0.5f, 0.5f}, Vector2::zero, {700, 480});
    block->gameObject()->AddComponent<AdSafeArea>();
    Transform* b = block->transform();
    Text* title = UIFactory::CreateText("Title", b, "Coaster Drive", 80, {0.5f, 0.5f}, {0, 170}, {680, 130});
    title->bold = true;
    title->color = kGold;
    UIFactory::CreateText("LoadingLabel", b, "Loading", 52, {0.5f, 0.5f}, {0, 40}, {600, 80});
    UIFactory::CreateImage("BarBack", b, {0.5f, 0.5f}, {0, -50}, {640, 56}, Color::FromHex(0x0E1B2C));
    Image* fill = UIFactory::CreateImage("fillBar", b, {0.5f, 0.5f}, {0, -50}, {620, 40}, kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    Text* pct = UIFactory::CreateText("progressTxt", b, "0%", 44, {0.5f, 0.5f}, {0, -150}, {400, 70});

    GameObject* holder = GameObject::Create("Loading");
    auto* loading = holder->AddComponent<MarlowindLoading>();
    loading->fillBar = fill;
    loading->progressTxt = pct;
    CreateFadeObject(canvas);
}

void RegisterFlowScenes() {
    SceneManager::RegisterScene("Loading", 1, BuildLoadingScene);
    RegisterMenuScenes();       // "Menu", "Settings", "Entro_00"
    RegisterSelectionScenes();  // "CoasterSelection", "LevelSelection"
    SceneManager::RegisterScene("Build", 5, BuildBuildScene);
    SceneManager::RegisterScene("LevelComplete", 9, BuildLevelCompleteScene);
    SceneManager::RegisterScene("LevelFailed", 10, BuildLevelFailedScene);
}
