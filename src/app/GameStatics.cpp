/*
 * Sets static values spread over the level, menu and service classes back to fixed starting
 * values, so a second run in the same process does not inherit the first one's selections, score
 * or flags. A new static that must not carry over between runs has to be added here by hand.
 */
#include "app/GameStatics.h"

#include "level/GameManager.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuPages.h"
#include "menus/VideoController.h"
#include "platform/core/Time.h"
#include "services/AdController.h"
#include "services/AdmobManager.h"
#include "services/JsonReader.h"
#include "services/RateScript.h"

void ResetGameStatics() {
    GameManager::gameIsActive = GameManager::gameIsPause = false;
    GameManager::levelScore = GameManager::levelMoney = 0;
    MarlowindLevelSelection::selectedLevel = 0;
    LevelThemeMountain::selectedLevel = 0;
    LevelthemPark::selectedLevel = 0;
    MarlowindLoading::nextlevel.clear();
    MarloWindMainMenu::currentSceneLoaded.clear();
    MarlowindCoasterSlection::ForgetChoice();
    MenuPages::onPageClosed = nullptr;
    VideoController::skipSplash = false;
    RateScript::rateCount = 0;
    JsonReader::IsNetAvailable = false;
    AdController::AppVersion = AdController::kNoAppVersion;
    Adsetup2023::AdmobManager::_isInitialized.reset();
    // The clock's scale is static too: a slowed or stopped clock would otherwise carry over into
    // the next run.
    Time::timeScale = 1.0f;
}
