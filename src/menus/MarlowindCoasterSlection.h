#pragma once
// The coaster selection screen: browse the coaster models, see price and performance, buy a coaster
// with coins or unlock the second one with a video, and continue into the level with the coaster on
// display. The level reads the choice back through Chosen() (it outlives the scene).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;
class Image;
class Text;

class MarlowindCoasterSlection : public Behaviour {
public:
    static constexpr int kBrowsable = 5;  // coasters 1..5 are offered

    Ref<GameObject> watchVideoObj;    // root of the coins popup (a video for coins)
    Ref<GameObject> watchVideoPopUp;  // the popup's panel that scales in
    int currentCoaster = 0;           // coaster number last set by CheckCurrentIndx
    Ref<Text> totalCoinsTxt;

    static inline MarlowindCoasterSlection* _instance = nullptr;  // the live screen

    std::vector<Ref<GameObject>> allCarts;  // display object of coaster k at k − 1
    Ref<GameObject> continueBtn;
    Ref<GameObject> buyBtn;
    Ref<GameObject> watchVideoToUnlockBtn;         // offers a video to unlock coaster 2
    std::vector<int> allCost;                      // coins; price of coaster k at k − 1
    std::vector<Ref<GameObject>> allCoasterLocks;  // lock icon of coaster k at k − 1
    Ref<GameObject> watchVideoBtn;                 // per-coaster video buttons of an earlier scheme
    Ref<GameObject> watchVideoBtn2, watchVideoBtn3, watchVideoBtn4, watchVideoBtn5, watchVideoBtn6;
    std::shared_ptr<AudioClip> btnSound;
    Ref<Text> CoasterCostText;  // price text

    int costindex = 0;                    // 0-based position of the coaster whose price is shown
    Ref<Image> speed, accelerator, grip;  // performance bars (fill amount)
    Ref<Text> speedtext, accetext, griptext;
    int continueIndx = 0;  // coaster number on display; 0 becomes 1 at start
    int videoViews = 5;
    Ref<Text> viewsText;

    // What the level needs of the screen: the live screen's values, else those it had when its scene
    // went; none when the screen was never shown in this run.
    struct Choice {
        int costindex = 0;
        int currentCoaster = 0;
        int continueIndx = 0;
    };
    static std::optional<Choice> Chosen();
    static void ForgetChoice() { left_.reset(); }

    // The preference key of coaster k ("coaster1"...) and whether it holds "unlock".
    static std::string CoasterKey(int k) { return "coaster" + std::to_string(k); }
    static bool IsOwned(int k);

    // Bar fills and texts of coaster k (the table the screen shows every frame).
    struct Performance {
        float speedFill, gripFill, accelFill;
        std::string speedText, gripText, accelText;
    };
    static Performance PerformanceOf(int k);
    // Shortest plain decimal form of a value (62.5, 0.23, 10).
    static std::string PlainNumber(double v);

    MarlowindCoasterSlection();
    ~MarlowindCoasterSlection() override;

    void CheckCurrentIndx(int k);
    void CheckNextCoasterCost();
    void CheckPrevCoasterCost();
    void CheckFor2ndCoaster();
    void BuyCoaster();
    void WatchVideoForSecondCoaster();
    void OnWatchVideoFor2ndCoasterSuccess();
    void WatchVideoForCoins();
    // The screen's side of a paid coins video (the reward callback has already added the coins): the
    // balance is shown again and the coins popup closes.
    void OnWatchVideoForCoinsSuccess();
    void UpdateCoins();
    void ContinueGame();
    void OnContinue();
    void LoadLevelSeletion();
    void LoadOnBack();
    void GoToHome();
    void LoadOnHome();
    void MoreGames();
    void ShareNow() {}
    void WatchVideo() {}
    void CoinsVideo() {}
    void Reward();
    void AfterWatchingVideos();
    void AfterWatchingVideosforCoaster(int k);

    // Opens the coins popup (scales its panel in).
    void OpenCoinsPopup();
    // Fades the continue button's image to `alpha` over 0.2 s of real time.
    void FadeContinue(float alpha);
    // Shows the price of entry i of allCost; entries the list does not hold leave the text as it is.
    void ShowPrice(int i);

protected:
    void Start() override;
    void Update() override;

private:
    static inline std::optional<Choice> left_;
};
