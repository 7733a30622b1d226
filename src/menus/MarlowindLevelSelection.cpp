/*
 * Publishes the live theme 1 screen through a static pointer and, once the base screen has
 * started, swaps the medium banner ad for the ordinary banner.
 */
#include "menus/MarlowindLevelSelection.h"

#include "services/AdController.h"

MarlowindLevelSelection::MarlowindLevelSelection() : ThemeLevelScreen(1, 0.1f) {}

MarlowindLevelSelection::~MarlowindLevelSelection() {
    if (_instance == this) _instance = nullptr;
}

void MarlowindLevelSelection::Awake() {
    _instance = this;
}

void MarlowindLevelSelection::Start() {
    ThemeLevelScreen::Start();
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->ShowBannerAd();
    }
}
