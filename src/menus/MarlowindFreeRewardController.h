#pragma once
// The free rewards page: four links that each pay 1000 coins the first time, and a rewarded video that
// pays 1000 coins whenever it is watched to the end (paid by the ad facade's reward callback).
#include "menus/RewardLinks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;
class Text;

class MarlowindFreeRewardController : public Behaviour {
public:
    int coinscore = 0;  // this page's bonus counter; written over "Coins" on each paid link
    Ref<Text> totalCoinsTxt;
    Ref<GameObject> rewardspage;
    RewardLinks links = RewardLinks::Current();

    static constexpr int kLinkReward = 1000;

    MarlowindFreeRewardController();

    void Start() override;
    void Update() override;

    void OpenFacebookUrl();
    void OpenYoutubeUrl();
    void AddGift();
    void OpenShare();
    void OpenVideoLink();
    void Back();

private:
    void LinkReward(const std::string& url, const char* key);
    void ShowBalance();
};
