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
#include "scenes/BuildScene.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/SelectionScenes.h"
#include "scenes/MenuScenes.h"

using namespace FlowSceneUI;

void BuildLoadingScene(Scene&) {
    CreateMainCamera(kBackdropTop);
    Transform* canvas = CreateScreenCanvas("LoadingCanvas", kBackdropTop);
    Text* title = CreateTitle(canvas, "Coaster Drive", kGold);
    title->fontSize = 120;
    UIFactory::CreateText("LoadingLabel", canvas, "Loading", 52, {0.5f, 0.5f}, {0, 40}, {800, 80});
    UIFactory::CreateImage("BarBack", canvas, {0.5f, 0.5f}, {0, -60}, {1000, 56}, Color::FromHex(0x0E1B2C));
    Image* fill = UIFactory::CreateImage("fillBar", canvas, {0.5f, 0.5f}, {0, -60}, {980, 40}, kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    Text* pct = UIFactory::CreateText("progressTxt", canvas, "0%", 44, {0.5f, 0.5f}, {0, -140}, {400, 70});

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
