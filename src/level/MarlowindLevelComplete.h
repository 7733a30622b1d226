#pragma once
// The level complete screen: pays the level's reward, shows it and the balance, offers a video that pays
// it again, and leads to the next level, the same level again or the menu.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;
class Text;

class MarlowindLevelComplete : public Behaviour {
public:
    static inline MarlowindLevelComplete* Instance = nullptr;  // the live screen, set when it starts

    Ref<Text> levelScoreTxt;  // the reward
    Ref<Text> totalScoreTxt;  // the coin balance
    Ref<GameObject> homeBtn;
    Ref<GameObject> continueBtn;
    Ref<GameObject> ReteyBtn;
    Ref<GameObject> watchVideoBtn;
    std::shared_ptr<AudioClip> btnSound;  // "buttonSound"
    bool canClick = false;                // continue and home work; true 2.5 s after the start
    int countReward = 1;                  // times the reward was paid on this screen

    std::string rateUrl;       // store page the rate button opens
    std::string moreGamesUrl;  // publisher page the more-games button opens

    MarlowindLevelComplete();
    ~MarlowindLevelComplete() override;

    void Start() override;

    void EnableClick();
    void ShowAd();
    void WatchVideoForDoubleReward();
    void OnSuccessFullReward();
    void ContinueGame();
    void OnRetry();
    void GoToHome();
    void OnHome();
    void RateClick();
    void MoreGames();
    void ShareNow();

    // The texts' prefix before a number.
    static constexpr const char* kPrefix = ":  ";

private:
    void ClickSound();
};
