#pragma once
// The level failed screen: shows the balance, offers a video that pays coins, retries or goes home.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;
class Text;

class MarlowindLevelFailed : public Behaviour {
public:
    static inline MarlowindLevelFailed* instance = nullptr;  // the live screen, set when it starts

    Ref<Text> totalCoinsTxt;  // "totalMoney"
    Ref<Text> totalScoreTxt;  // "totalScore" (nothing writes it, so 0)
    Ref<Text> failCauseTxt;   // what failed the level, in the player's words
    Ref<GameObject> homeBtn;
    Ref<GameObject> retryBtn;
    Ref<GameObject> watchVideoBtn;
    std::shared_ptr<AudioClip> btnSound;  // "buttonSound"
    bool canClick = false;                // retry and home work; true 2.5 s after the start

    std::string rateUrl;
    std::string moreGamesUrl;

    MarlowindLevelFailed();
    ~MarlowindLevelFailed() override;

    void Start() override;

    void EnableClick();
    void ShowAd();
    void WatchVideoForCoins();
    void UpdateCoins();
    void RetryGame();
    void OnRetry();
    void GoToHome();
    void OnHome();
    void RateClick();
    void MoreGames();

private:
    void ClickSound();
};
