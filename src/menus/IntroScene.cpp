/*
 * Start schedules the control by method name; Skip, which a finished ride may also call, updates
 * the stored progress and opens the loading screen.
 */
#include "menus/IntroScene.h"

#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

IntroScene::IntroScene() {
    SetCallbacks(0);
    REGISTER_METHOD(IntroScene, DealySkip);
    REGISTER_METHOD(IntroScene, Skip);
}

void IntroScene::Start() {
    Invoke("DealySkip", kSkipDelay);
}

void IntroScene::DealySkip() {
    if (GameObject* b = skipbtn.get()) b->SetActive(true);
}

void IntroScene::Skip() {
    if (GameObject* b = skipbtn.get()) b->SetActive(false);
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    // Intros advance in theme order: theme 2 needs a stored 1 and leaves 2. Otherwise both the
    // stored value and nextlevel stay as they were.
    if (theme >= 1 && theme <= 3 && PlayerPrefs::GetInt(PrefKeys::Intro) == theme - 1) {
        MarlowindLoading::nextlevel = ThemeLevel::Scene(theme);
        PlayerPrefs::SetInt(PrefKeys::Intro, theme);
    }
    SceneManager::LoadScene("Loading");
}
