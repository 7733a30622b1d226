#pragma once
// The main menu, the hub of the game: Play, settings, the park, the daily bonus and free rewards pages,
// the about and quit pages, store links, and the coin balance.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;
class Image;
class Text;

class MarloWindMainMenu : public Behaviour {
public:
    static inline MarloWindMainMenu* instance = nullptr;  // the live menu
    // The screen last entered; informational only.
    static inline std::string currentSceneLoaded;
    static constexpr int kTargetFrameRate = 600;
    static constexpr float kTitleFromY = -152.0f;   // world y the title slides in from
    static constexpr float kTitleSlideTime = 0.5f;  // s

    MarloWindMainMenu();
    ~MarloWindMainMenu() override;

    Ref<GameObject> title;
    Ref<Image> quitPage;  // shown and hidden by its scale (1 shown, 0 hidden)
    Ref<Text> totalCoinsTxt;
    Ref<GameObject> dailybonuspage, freerewardspage, aboutuspage;
    std::vector<Ref<GameObject>> objects3d;  // hidden while an overlay page is open
    Ref<Image> loadingBg;                    // fill amount set by FillAmountValue
    std::vector<Ref<Image>> fadeButtons;     // made opaque through their canvas groups
    std::shared_ptr<AudioClip> btnSound;     // the click clip, loaded when the menu starts

    // The theme-unlock rule applied when the menu opens.
    static void ApplyThemeUnlocks();

    void LoadOnPlay();
    void LoadNext();
    void LoadOnSettings();
    void LoadSettings();
    void DailyBonus();
    void FreeRewards();
    void AboutUs();
    void BackON();
    void OnExitButtonClicked();
    void QuitYes();
    void QuitNo();
    void OnQuitNo();
    void BuildEnvironment();
    void MoreGames();
    void Rate_US();
    void Achievement();
    void LeaderBoard();
    void ShowBannerAd();
    void HideBannerAd();
    void FillAmountValue(float currentVal);
    void FadeButtons();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Click();
    void Show3d(bool on);
    void OpenPage(const Ref<GameObject>& page);
    void SetQuitScale(float s);
};
