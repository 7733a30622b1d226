#pragma once
// The level controller: runs one level from its start to its result.
#include <string>
#include <vector>

#include "level/FailCause.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace TarWhistle::Track {
class Track;
class TrackCart;
}  // namespace TarWhistle::Track

class SpeedControl;
class CrashPopupHandler;
class LevelManager;

class GameManager : public Behaviour {
public:
    // Statics live for the process; _instance is cleared when its controller is destroyed.
    static inline GameManager* _instance = nullptr;
    static inline bool gameIsActive = false;  // the train is in the player's hands
    static inline bool gameIsPause = false;   // the pause page is open
    static inline int levelScore = 0;         // coins the current level pays
    static inline int levelMoney = 0;         // same value as levelScore; nothing reads it
    // What failed the level played last: the first cause noted since it started (a missed tilt that
    // breaks the couplings stays a missed tilt). Read by the failed screen.
    static inline FailCause failCause = FailCause::None;
    static void NoteFailCause(FailCause cause) {
        if (failCause == FailCause::None) failCause = cause;
    }
    // Why the last level scene had no content to play (the loader's first error); empty when it had.
    static inline std::string contentProblem;

    // Scene references.
    std::vector<Ref<TarWhistle::Track::TrackCart>> allCarts;
    Ref<SpeedControl> speedControl;
    Ref<GameObject> HUD;
    Ref<GameObject> pausePage;
    Ref<GameObject> timer;  // carries MarlowindTimer
    Ref<CrashPopupHandler> crashPopupHandler;
    Ref<CrashPopupHandler> timeoutpopup;
    Ref<GameObject> cartcamera;
    Ref<GameObject> maincamera;  // carries the opening camera
    Ref<GameObject> aiHelpPopUp;
    Ref<GameObject> okBtn;
    Ref<GameObject> handStopAnimation;
    Ref<GameObject> trackSwitchHandAnim;
    Ref<GameObject> ShowTiltpop;
    Ref<GameObject> RightTilt_Help;
    Ref<GameObject> LeftTilt_Help;
    Ref<GameObject> snowparticle;
    std::vector<Ref<GameObject>> encouragementTxt;
    Ref<GameObject> rainPrefab;
    Ref<GameObject> coasterHead;
    bool isTestMode = false;  // development: force theme 1 before reading it

    // Working state.
    int levelToLoad = 0;   // number of the level content and of the time limit
    int currentLevel = 0;  // copy of levelToLoad
    Ref<GameObject> lvl;   // the level content
    Ref<LevelManager> levelManager;
    Ref<TarWhistle::Track::Track> mainTrack;
    Ref<GameObject> AiCart;
    static constexpr float sceneMainSpeed = 0.0f;  // world units per second, cartMainSpeed as the scene sets it
    float cartMainSpeed = sceneMainSpeed;  // brake target of "TrackMain", world units per second (themes 2, 3)
    // Whether the controller keeps cartMainSpeed up to date in a theme; elsewhere it keeps its scene value.
    static constexpr bool RefreshesMainSpeed(int theme) { return theme != 1; }
    bool isLevelFailed = false;
    int camIndx = 1;
    bool firstAccelHelp = false;
    bool firstBreakHelp = false;
    bool firstSwitchHelp = false;

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void CheckLevel();
    void ReachedStation();
    void AfterStation();
    void CartParked();
    void LevelComplete();
    void LevelFailed();
    void LevelFailed_time();
    void OnLevelFailed();
    void PauseGame();
    void PauseOnQuit();
    void ResumeGame();
    void ChangeCam();
    void OkBton();
    void ShowBannerAd();
    void HideBannerAd();

    // The resource name of level n's content in theme t ("level3n", "level5w", "level2"); empty when
    // the theme has none.
    static std::string ContentName(int theme, int level);
    // Seconds on the clock a theme's level starts with: its content level's limit, or 3:00 for level 6
    // outside theme 2.
    static int TimeLimitSeconds(int theme, int level);
    static constexpr bool HeldToThreeMinutes(int theme, int level) { return theme != 2 && level == 6; }
    // The content number a theme's level plays (theme 2's levels 8..10 replay 5..7's content).
    static int ContentLevel(int theme, int level);
    // The reward of level L in theme t, or -1 where the level pays no fixed amount.
    static int RewardFor(int theme, int level);
    // The current theme's level number: the theme screen's static selectedLevel.
    static int CurrentThemeLevel(int theme);

private:
    void ChooseOpeningCamera();
    void Fail(CrashPopupHandler* banner);
    void ShowBanner(CrashPopupHandler* banner);
    void SetTiltEnabled(bool on);
    void SwitchFollowCamera(int index);
    void HandTracksToSpeedControl();
    void ShowHud(bool on);
    static void SetShown(const Ref<GameObject>& obj, bool on);
    // nextlevel = scene, then "Loading".
    static void LoadThroughLoading(const std::string& scene);
};
