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
#include "scenes/FlowSceneUI.h"
#include "scenes/SelectionScenes.h"

using namespace FlowSceneUI;

namespace {

// Plays the current theme's level at the selected level, through the loading screen.
void PlayCurrentLevel() {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    const std::string scene = ThemeLevel::Scene(theme);
    if (!scene.empty()) MarlowindLoading::nextlevel = scene;
    SceneManager::LoadScene("Loading");
}

// The stand-in screens' buttons, bound by name so the autoplay driver and tests can tap them.
class PlaceholderScreen : public Behaviour {
public:
    PlaceholderScreen() { SetCallbacks(0); }
};

struct PlaceholderButton {
    std::string name, label;
    Color color;
    std::function<void()> action;
};

void BuildPlaceholder(const std::string& title, const std::string& subtitle,
                      const std::vector<PlaceholderButton>& buttons) {
    CreateMainCamera(kBackdropTop);
    Transform* canvas = CreateScreenCanvas(title + "Canvas", kBackdropTop);
    CreateTitle(canvas, title);
    Text* sub = UIFactory::CreateText("Subtitle", canvas, subtitle, 44, {0.5f, 1.0f}, {0, -290}, {1600, 80});
    sub->color = Color(1, 1, 1, 0.8f);
    canvas->gameObject()->AddComponent<PlaceholderScreen>();
    float x = -(static_cast<float>(buttons.size()) - 1.0f) * 220.0f;
    for (const auto& b : buttons) {
        Button* btn = CreateButton(canvas, b.name, b.label, {x, -120}, b.color, {400, 130});
        auto action = b.action;
        btn->onClick.AddPersistentListener([action] {
            MenuClick();
            action();
        });
        x += 440.0f;
    }
    CreateFadeObject(canvas);
}

void GoToMenu() {
    SceneManager::LoadScene("Menu");
}

}  // namespace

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

void BuildMenuPlaceholder(Scene&) {
    BuildPlaceholder("Menu", "Pick up where you left off",
                     {
                         {"Play", "Play", kGreen,
                          [] {
                              // Theme 1 at its highest unlocked level, as its level screen's last tile would
                              // start it.
                              const int level = std::max(1, PlayerPrefs::GetInt(PrefKeys::unlockLevels));
                              PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
                              PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
                              ThemeLevel::Set(1, level);
                              MarlowindLoading::nextlevel = ThemeLevel::Scene(1);
                              SceneManager::LoadScene("Loading");
                          }},
                         {"Build", "Park", kPurple, [] { SceneManager::LoadScene("Build"); }},
                     });
}

void BuildBuildPlaceholder(Scene&) {
    BuildPlaceholder("Build", "The park is under construction",
                     {
                         {"Continue", "Next level", kGreen, PlayCurrentLevel},
                         {"homeBtn", "Menu", kBlue, GoToMenu},
                     });
}

void RegisterFlowScenes() {
    SceneManager::RegisterScene("Loading", 1, BuildLoadingScene);
    SceneManager::RegisterScene("Menu", 2, BuildMenuPlaceholder);
    RegisterSelectionScenes();
    SceneManager::RegisterScene("Build", 5, BuildBuildPlaceholder);
    SceneManager::RegisterScene("LevelComplete", 9, BuildLevelCompleteScene);
    SceneManager::RegisterScene("LevelFailed", 10, BuildLevelFailedScene);
}
