/*
 * Builds the loading screen and registers the scenes between levels with the scene manager. The
 * loading screen takes the name of the scene to come from MarlowindLoading, turns it into a title
 * and a line for the player, and lays these over a themed backdrop with a progress bar. The bar
 * and the percentage are then handed to a MarlowindLoading component. Saved preferences supply the
 * theme and level numbers.
 */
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
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/BuildScene.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/MenuScenes.h"
#include "scenes/ResultBackdrop.h"
#include "scenes/SelectionScenes.h"

using namespace FlowSceneUI;

namespace {

// Where the loading screen leads, as the player knows it: the level and its theme for a level scene,
// else the screen's name.
struct NextStop {
    std::string title;  // big, gold
    std::string line;   // under it
};

// Level scenes are matched first, by comparing the name with that of each theme. The theme shown
// for them comes from the scene itself, whereas "Build" and "Entro_00" use the saved theme. A name
// that matches nothing falls through to the main menu wording.
NextStop NextStopFor(const std::string& scene) {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    for (int t = 1; t <= 3; ++t)
        if (scene == ThemeLevel::Scene(t)) {
            const int themeLevel = ThemeLevel::Get(t);
            // The theme's own level wins when it is above 0, else the selected level is used. For
            // theme 2 with 0 and a selected level of 7, the screen reads "Mountain Pass" and
            // "Level 7"; with both at 0 it reads "Next ride".
            const int level = themeLevel > 0 ? themeLevel : PlayerPrefs::GetInt(PrefKeys::selectedLevel);
            return {ThemeName(t), level > 0 ? "Level " + std::to_string(level) : std::string("Next ride")};
        }
    // A saved theme outside 1..3 is harmless here, as ThemeName then gives "Coaster Drive".
    if (scene == "Build") return {ThemeName(theme), "Your park"};
    if (scene == "Entro_00") return {ThemeName(theme), "Here comes the ride!"};
    if (scene == "LevelSelection") return {"Coaster Drive", "Pick a level"};
    if (scene == "CoasterSelection") return {"Coaster Drive", "Coaster showroom"};
    return {"Coaster Drive", "Main menu"};
}

}  // namespace

void BuildLoadingScene(Scene&) {
    // The screen loads "Menu" when nothing was handed to it.
    const std::string next = MarlowindLoading::nextlevel.empty() ? "Menu" : MarlowindLoading::nextlevel;
    // The backdrop follows the saved theme, even when the next scene is a menu.
    BuildResultBackdrop(PlayerPrefs::GetInt(PrefKeys::SelectTheme), BackdropScene::Station);
    // An alpha of 0.25 only tints the view, so the station behind stays visible.
    Transform* canvas = CreateScreenCanvas("LoadingCanvas", Color(0.04f, 0.07f, 0.14f, 0.25f));
    // The screen shows the medium rectangle, so its content keeps to one side of it.
    RectTransform* block =
        UIFactory::CreateRect("LoadingBlock", canvas, {0.5f, 0.5f}, Vector2::zero, {700, 480});
    block->gameObject()->AddComponent<AdSafeArea>();
    Transform* b = block->transform();
    // A plate behind the texts keeps them readable over the sky and the snow.
    Image* plate = UIFactory::CreateImage("Plate", b, {0.5f, 0.5f}, Vector2::zero, {700, 480}, kPanel);
    // The sprite is made for the plate's own size; if one changes, change the other, or the
    // corners stretch.
    plate->sprite = RoundSprite({700, 480}, 40.0f);
    plate->raycastTarget = false;
    const NextStop stop = NextStopFor(next);
    Text* title = UIFactory::CreateText("Title", b, stop.title, 72, {0.5f, 0.5f}, {0, 160}, {680, 110});
    title->bold = true;
    title->color = kGold;
    Text* name = UIFactory::CreateText("nextLevelTxt", b, stop.line, 56, {0.5f, 0.5f}, {0, 55}, {640, 90});
    name->bold = true;
    UIFactory::CreateImage("BarBack", b, {0.5f, 0.5f}, {0, -50}, {640, 56}, Color::FromHex(0x0E1B2C));
    // Centred on the bar's back and smaller than it, which leaves a rim of 10 units at the ends
    // and 8 above and below.
    Image* fill = UIFactory::CreateImage("fillBar", b, {0.5f, 0.5f}, {0, -50}, {620, 40}, kGold);
    // The fill amount works on a Filled image, here along its width. It starts at 0 to agree with
    // the "0%" text.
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
    // RegisterLevelScenes uses 6 to 8 for the ride scenes, hence the gap in the numbers here.
    SceneManager::RegisterScene("Loading", 1, BuildLoadingScene);
    RegisterMenuScenes();       // "Menu", "Settings", "Entro_00"
    RegisterSelectionScenes();  // "CoasterSelection", "LevelSelection"
    SceneManager::RegisterScene("Build", 5, BuildBuildScene);
    SceneManager::RegisterScene("LevelComplete", 9, BuildLevelCompleteScene);
    SceneManager::RegisterScene("LevelFailed", 10, BuildLevelFailedScene);
}
