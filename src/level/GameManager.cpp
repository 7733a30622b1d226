/*
 * Runs a level as a chain of delayed steps. Start loads the content and hands its track to the
 * carts and the throttle, StartGame opens the controls, and CartParked or Fail closes them and
 * leads to the next scene. The content is picked from the stored theme and level, while rewards
 * and unlocks use the number from CurrentThemeLevel. The static gameIsActive flag and the HUD's
 * visibility together tell whether the player may drive.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "level/LevelManager.h"
#include "level/MarlowindTimer.h"
#include "level/PrefKeys.h"
#include "level/RideStats.h"
#include "level/ThemeLevel.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "services/AdController.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace tt = TarWhistle::Track;

namespace {

// Switches the Camera component and leaves the object active. Null is accepted, so the result of a
// lookup can be passed straight in.
void SetCameraEnabled(GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* cam = obj->GetComponent<Camera>()) cam->SetEnabled(on);
}

bool IsFirstLevelOfFirstTheme() {
    return PlayerPrefs::GetInt(PrefKeys::selectedLevel) == 1 &&
           PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1;
}

}  // namespace

GameManager::GameManager() {
    // Invoke finds a method by its string name, so a step that is scheduled that way must be
    // registered here under the same name.
    REGISTER_METHOD(GameManager, StartGame);
    REGISTER_METHOD(GameManager, CheckLevel);
    REGISTER_METHOD(GameManager, ReachedStation);
    REGISTER_METHOD(GameManager, AfterStation);
    REGISTER_METHOD(GameManager, CartParked);
    REGISTER_METHOD(GameManager, LevelComplete);
    REGISTER_METHOD(GameManager, LevelFailed);
    REGISTER_METHOD(GameManager, LevelFailed_time);
    REGISTER_METHOD(GameManager, OnLevelFailed);
    REGISTER_METHOD(GameManager, PauseGame);
    REGISTER_METHOD(GameManager, PauseOnQuit);
    REGISTER_METHOD(GameManager, ResumeGame);
    REGISTER_METHOD(GameManager, ChangeCam);
    REGISTER_METHOD(GameManager, OkBton);
    REGISTER_METHOD(GameManager, ShowBannerAd);
    REGISTER_METHOD(GameManager, HideBannerAd);
}

GameManager::~GameManager() {
    // Cleared only while it still points here, so a newer controller that has already taken over
    // in Awake is kept.
    if (_instance == this) _instance = nullptr;
}

int GameManager::TimeLimitSeconds(int theme, int level) {
    if (HeldToThreeMinutes(theme, level)) return 3 * 60;
    // The limit belongs to the content, not the level number: theme 2's level 9 uses the limit of
    // content 6.
    const MarlowindTimer::Limit l = MarlowindTimer::LimitFor(ContentLevel(theme, level));
    return l.minutes * 60 + l.seconds;
}

std::string GameManager::ContentName(int theme, int level) {
    switch (theme) {
        case 1:
            return "level" + std::to_string(level) + "n";
        case 2:
            return "level" + std::to_string(level) + "w";
        case 3:
            return "level" + std::to_string(level);
        default:
            return {};
    }
}

int GameManager::ContentLevel(int theme, int level) {
    return theme == 2 && level > 7 ? level - 3 : level;
}

int GameManager::RewardFor(int theme, int level) {
    static constexpr int kTable[10] = {1000, 1200, 1400, 1500, 1800, 2100, 2500, 2600, 2800, 3000};
    // Keeps the table index within 0 to 9. Level 3 pays 1400 in themes 1 and 3, and 15000 in theme
    // 2.
    if (level < 1 || level > 10) return -1;
    if (theme == 2) return 5000 * level;
    if (theme == 1 || theme == 3) return kTable[level - 1];
    return -1;
}

int GameManager::CurrentThemeLevel(int theme) { return ThemeLevel::Get(theme); }

// An unset reference is skipped, so callers need no test of their own.
void GameManager::SetShown(const Ref<GameObject>& obj, bool on) {
    if (GameObject* go = obj.get()) go->SetActive(on);
}

void GameManager::ShowHud(bool on) {
    SetShown(HUD, on);
}

void GameManager::Awake() {
    _instance = this;
}

void GameManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GameManager::OnEnable() {
    ChooseOpeningCamera();
}

// Called from OnEnable and again at the end of Start, where it picks up a theme that test mode has
// forced in between.
void GameManager::ChooseOpeningCamera() {
    if (IsFirstLevelOfFirstTheme()) {
        SetCameraEnabled(maincamera.get(), true);
    } else {
        SetShown(cartcamera, true);
        SetCameraEnabled(maincamera.get(), false);
    }
}

void GameManager::Start() {
    // Keeping the screen awake is the host window's job; a desktop window never dims on its own.
    if (isTestMode) PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);

    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    contentProblem.clear();
    // The loader tells what is wrong with a file only in the log: keep its first error line of this load.
    auto firstError = std::make_shared<std::string>();
    // The thread id keeps errors logged by other threads during the load out of the result.
    const auto self = std::this_thread::get_id();
    // The string is captured as a shared pointer by value, so it lives as long as the sink does.
    const int sink = Log::AddSink([firstError, self](const LogLine& line) {
        if (line.level == LogLevel::Error && firstError->empty() && std::this_thread::get_id() == self)
            *firstError = line.message;
    });
    // With any other theme lvl stays as it was, and ContentName would give an empty name.
    if (theme >= 1 && theme <= 3) {
        levelToLoad = ContentLevel(theme, PlayerPrefs::GetInt(PrefKeys::selectedLevel));
        lvl = Resources::Instantiate(ContentName(theme, levelToLoad));
    }
    // Removed right after the load, so later errors are not taken for content errors.
    Log::RemoveSink(sink);
    if (GameObject* content = lvl.get()) levelManager = content->GetComponent<LevelManager>();
    if (!levelManager || !levelManager->mainTrack) {
        // Without a track there is nothing to drive: leave for the menu rather than strand the player.
        const std::string failure =
            "no playable level content for theme " + std::to_string(theme) + " level " +
            std::to_string(PlayerPrefs::GetInt(PrefKeys::selectedLevel)) +
            (theme >= 1 && theme <= 3 ? " (\"" + ContentName(theme, levelToLoad) + "\")" : std::string());
        // The loader's own message wins here; the log line below carries the theme and level in
        // either case.
        contentProblem = firstError->empty() ? failure : *firstError;
        Log::Error("GameManager: " + failure + "; returning to the menu.", gameObject());
        gameIsActive = false;
        ShowHud(false);
        SetShown(pausePage, false);
        LoadThroughLoading("Menu");
        // Returning here leaves StartGame unscheduled, so neither the clock nor the ride starts.
        return;
    }
    // Must be set before the carts and the throttle are served, as both take the track from this
    // field.
    mainTrack = levelManager->mainTrack;

    for (auto& cart : allCarts)
        if (tt::TrackCart* c = cart.get()) c->SetCurrentTrack(mainTrack.get());
    HandTracksToSpeedControl();
    currentLevel = levelToLoad;
    if (levelManager->aiCart) AiCart = levelManager->aiCart;

    // The timer gets the content number, so theme 2's level 8 is timed as content 5.
    if (GameObject* t = timer.get())
        if (auto* mt = t->GetComponent<MarlowindTimer>()) mt->SetTimer(levelToLoad);

    if (auto* ads = AdController::instance) {
        ads->HideBannerAd();
        ads->HideMediumBannerAd();
    }
    Invoke("ShowBannerAd", 0.5f);

    isLevelFailed = false;
    failCause = FailCause::None;
    SetShown(pausePage, false);
    gameIsActive = false;
    ShowHud(false);
    // The controls stay locked for 17 s while the opening camera is on in theme 1's first level,
    // and for 6 s elsewhere.
    Invoke("StartGame", IsFirstLevelOfFirstTheme() ? 17.0f : 6.0f);
    ChooseOpeningCamera();
}

void GameManager::Update() {
    if (!RefreshesMainSpeed(PlayerPrefs::GetInt(PrefKeys::SelectTheme))) return;
    // The track is looked up by name every frame; without it or its brakes the last speed stays.
    if (GameObject* go = GameObject::Find("TrackMain"))
        if (auto* t = go->GetComponent<tt::Track>(); t && t->brakes) cartMainSpeed = t->brakes->targetSpeed;
}

void GameManager::StartGame() {
    RideStatsRecorder::RideStarted();
    gameIsActive = true;
    ShowHud(true);
    if (GameObject* t = timer.get())
        if (auto* mt = t->GetComponent<MarlowindTimer>()) mt->StartTime();
    // Must follow the gameIsActive assignment above, because CheckLevel clears the flag again on a
    // first level outside theme 2.
    CheckLevel();
    if (IsFirstLevelOfFirstTheme()) SetCameraEnabled(maincamera.get(), false);
}

void GameManager::CheckLevel() {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    const int level = CurrentThemeLevel(theme);
    const int reward = RewardFor(theme, level);
    // An unknown theme or level leaves the score, the help flag and the clock untouched.
    if (reward < 0) return;
    levelScore = levelMoney = reward;
    if (theme != 2 && level == 1) {
        firstAccelHelp = true;
        gameIsActive = false;
        return;
    }
    // Replaces the content's limit set in Start with 3:00, in step with TimeLimitSeconds.
    if (HeldToThreeMinutes(theme, level))
        if (GameObject* t = timer.get())
            if (auto* mt = t->GetComponent<MarlowindTimer>()) mt->SetTime(3, 0);
    gameIsActive = true;
    SetShown(timer, true);
}

void GameManager::ReachedStation() {
    // Hiding the HUD also stops keyboard and pad driving until AfterStation shows it again.
    ShowHud(false);
    Invoke("AfterStation", 6.0f);
}

void GameManager::AfterStation() {
    if (isLevelFailed) SceneManager::LoadScene("LevelFailed");
    gameIsActive = true;
    ShowHud(true);
    // Each call turns off at most one stop and one station.
    if (GameObject* stop = GameObject::FindWithTag("stop1")) stop->SetActive(false);
    if (GameObject* station = GameObject::FindWithTag("station1")) station->SetActive(false);
}

void GameManager::CartParked() {
    // A ride that parks after being marked failed is recorded as lost.
    RideStatsRecorder::RideEnded(!isLevelFailed);
    gameIsActive = false;
    ShowHud(false);
    SetTiltEnabled(false);
    const int level = CurrentThemeLevel(PlayerPrefs::GetInt(PrefKeys::SelectTheme));
    // Levels below 10 go through LevelComplete for unlocks and the result scene; level 10 returns
    // to the menu.
    if (level < 10) {
        Invoke("LevelComplete", 2.0f);
    } else {
        LoadThroughLoading("Menu");
    }
}

void GameManager::LevelComplete() {
    HideBannerAd();
    if (isLevelFailed) {
        SceneManager::LoadScene("LevelFailed");
        return;
    }
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    const int level = CurrentThemeLevel(theme);
    if (const char* key = PrefKeys::UnlockKeyForTheme(theme)) {
        const int unlocked = PlayerPrefs::GetInt(key);
        // Replaying an earlier level gains nothing: with 4 unlocked, finishing level 4 stores 5,
        // while finishing level 2 changes nothing.
        if (level >= unlocked) PlayerPrefs::SetInt(key, unlocked + 1);
    }
    // Theme unlocks only ever go up: a theme the main menu already opened stays open.
    if (PlayerPrefs::GetInt(PrefKeys::unlockLevels) >= 4 &&
        theme >= PlayerPrefs::GetInt(PrefKeys::Unlock_Theme))
        PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, std::max(2, PlayerPrefs::GetInt(PrefKeys::Unlock_Theme)));
    // Reads Unlock_Theme afresh after the step above. With it at 2 and enough mountain levels
    // unlocked, a finish in theme 2 raises it to 3, while one in theme 1 fails the comparison.
    if (PlayerPrefs::GetInt(PrefKeys::unlockLevelsMountain) >= 4 &&
        theme >= PlayerPrefs::GetInt(PrefKeys::Unlock_Theme))
        PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 3);
    SceneManager::LoadScene("LevelComplete");
}

void GameManager::LevelFailed() {
    Input::RumbleGamepad(1.0f, 0.8f, 0.8f);  // a crash
    Fail(crashPopupHandler.get());
}

void GameManager::LevelFailed_time() {
    Fail(timeoutpopup.get());
}

// Shared ending of a crash and a time-out. The failed scene loads 2 s later, which leaves the
// banner time to slide in; without a banner the rest still runs.
void GameManager::Fail(CrashPopupHandler* banner) {
    RideStatsRecorder::RideEnded(false);
    HideBannerAd();
    gameIsActive = false;
    ShowHud(false);
    SwitchFollowCamera(1);
    Invoke("OnLevelFailed", 2.0f);
    if (banner) ShowBanner(banner);
}

void GameManager::OnLevelFailed() {
    SceneManager::LoadScene("LevelFailed");
}

void GameManager::PauseGame() {
    if (auto* ads = AdController::instance) {
        ads->ShowMediumBannerAd();
        ads->ShowInterstitialAd();
    }
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
    SetShown(pausePage, true);
    gameIsPause = true;
    ShowHud(false);
    Time::timeScale = 0.0f;
}

void GameManager::PauseOnQuit() {
    // A toggle: gameIsActive stays true during a pause, so the second call is told apart by
    // gameIsPause and closes the page.
    if (!gameIsPause && gameIsActive) {
        SetShown(pausePage, true);
        gameIsPause = true;
        ShowHud(false);
        Time::timeScale = 0.0f;
    } else {
        Time::timeScale = 1.0f;
        SetShown(pausePage, false);
        gameIsPause = false;
        ShowHud(true);
    }
}

void GameManager::ResumeGame() {
    gameIsActive = true;
    Time::timeScale = 1.0f;
}

void GameManager::ChangeCam() {
    GameObject* mainCam = GameObject::FindWithTag("MainCamera");
    GameObject* driverCam = GameObject::FindWithTag("driverCam");
    // camIndx is 1 while the main camera is on and 2 for the driver's. Only the components are
    // switched, so both objects stay active for the next tag lookup.
    if (camIndx == 1) {
        SetCameraEnabled(mainCam, false);
        SetCameraEnabled(driverCam, true);
        camIndx = 2;
    } else {
        SetCameraEnabled(mainCam, true);
        SetCameraEnabled(driverCam, false);
        camIndx = 1;
    }
}

void GameManager::OkBton() {
    Time::timeScale = 1.0f;
    if (_instance) SetShown(_instance->okBtn, false);
}

// Start schedules this by name half a second after hiding the old banners.
void GameManager::ShowBannerAd() {
    if (auto* ads = AdController::instance) ads->LoadAdaptiveBannerAd();
}

void GameManager::HideBannerAd() {
    if (auto* ads = AdController::instance) ads->HideBannerAd();
}
