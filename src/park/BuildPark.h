#pragma once
// The park scene's driver: eight attractions bought in a fixed order with coins, each upgradable again
// and again; an upgrade sets the park's income rate. A purchase celebrates and then leads on to
// "LevelSelection".
#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Animator;
class GameObject;
class Text;
class TweenAnimation;

class BuildPark : public Behaviour {
public:
    static constexpr int kCount = 8;
    static constexpr int kRollWheel = 3, kFountain = 6, kFunHouse = 7;

    // Entry i for attraction i (0 Giant Wheel .. 7 Fun House).
    std::vector<Ref<GameObject>> particles;      // celebration effect, activated after a purchase
    std::vector<Ref<GameObject>> enableobjects;  // the models; unbuilt ones start at scale 0
    Ref<GameObject> Cameramain;                  // flies between the viewpoints
    int remainingCost = 0;                       // coins left after the last purchase
    std::vector<int> parkPrice;                  // coins per build and per upgrade
    std::vector<Ref<GameObject>> ParkEffect;     // marker on a plot while it is not built
    Ref<GameObject> notenoughcoins;
    Ref<GameObject> congratesbg;
    Ref<Text> TotalCash;
    Ref<Text> congratestext;
    std::vector<Ref<GameObject>> bt;   // selection buttons
    std::vector<Ref<GameObject>> buy;  // buy panels
    std::vector<Ref<GameObject>> cam;  // viewpoints
    std::vector<Ref<Text>> buytext;    // buy button labels
    Ref<GameObject> hint;              // first-visit hint

    static inline BuildPark* instance = nullptr;
    static constexpr const char* EnabledKey = "GameObjectEnabled";

    Ref<GameObject> lockpop;    // the prerequisite is missing
    Ref<GameObject> unlockpop;  // upgrade message panel
    Ref<Text> unlockpop1;       // its text
    Ref<TweenAnimation> Plac;   // the Roll Wheel's spin; each upgrade makes a turn 1 s shorter
    Ref<Animator> JWheeleanim;  // the Fun House's wheel; each upgrade adds 10 to its speed

    // Income rate ("MoneyIncrement") written by an upgrade of attraction i.
    static constexpr std::array<int, kCount> kUpgradeRate = {6, 7, 8, 9, 10, 11, 180, 13};
    static const std::array<const char*, kCount> kBuildMessages;
    static const std::array<const char*, kCount> kUpgradeMessages;
    static constexpr float kCameraFlightTime = 0.5f;  // s
    static constexpr float kPopupTime = 1.0f;         // s a popup stays up
    static constexpr float kCelebrateDelay = 0.3f;    // s from a purchase to the celebration
    static constexpr float kLeaveDelay = 3.0f;        // s from the celebration to "LevelSelection"
    static constexpr float kMessageTime = 0.9f;       // s the build message stays up
    static constexpr float kGrowTime = 0.5f;          // s for a model to grow to full size

    BuildPark();
    ~BuildPark() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Cam1();
    void Cam2();
    void Cam3();
    void Cam4();
    void Cam5();
    void Cam6();
    void Cam7();
    void Cam8();
    // Flies to viewpoint i and opens buy panel i (what Cam1..Cam8 do for i = 0..7).
    void ShowAttraction(int i);
    void Btnbuy(int i);
    void NotEnoughCoins();
    void Congraetsbg();
    void lockedpop();
    void Unlockedpop();
    void Back();
    void SceneChange();

    [[nodiscard]] static bool IsBuilt(int i);

private:
    void HidePopups();
    void ShowBalance(int coins);
    template <class T>
    static T* At(const std::vector<Ref<T>>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
    }
};
