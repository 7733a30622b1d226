// The two result screens' scenes: the theme's 3D scene behind a panel with a title, stars or the cause
// of the failure, the reward and the balance, and the buttons the screens animate in.
#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "level/ReplayModule.h"
#include "menus/StoreLinks.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/FlowScenes.h"
#include "scenes/RideStatsUI.h"
#include "scenes/ResultBackdrop.h"
#include "services/AdController.h"
#include "services/RateScript.h"
#include "services/RatingPrompt.h"

using namespace FlowSceneUI;

namespace {

// The panel and the reward button below it share one block that keeps to the right of the medium
// rectangle these screens show.
constexpr Vector2 kBlockSize{700, 900};
constexpr Vector2 kPanelSize{700, 740};

// A light veil over the 3D scene: it keeps the scene in view and the panel in front of it.
constexpr Color kVeil = Color(0.04f, 0.07f, 0.14f, 0.25f);

// The ride's figures, when there are any, take a strip at the foot of the block.
float StatisticsHeight() {
    return RideStatsUI::HasStatistics() ? RideStatsUI::kStatisticsPanelHeight + 20.0f : 0.0f;
}

// "Watch replay" takes a row of its own above the reward button when the level's last ride was kept.
constexpr float kWatchRowHeight = 130.0f;

bool CanWatchReplay() {
    return ReplayModule::CanWatch(PlayerPrefs::GetInt(PrefKeys::SelectTheme), PlayerPrefs::GetInt(PrefKeys::selectedLevel));
}

Transform* CreateBlock(Transform* canvas, const std::string& name, float extraHeight = 0.0f) {
    const Vector2 size{kBlockSize.x, kBlockSize.y + StatisticsHeight() + extraHeight};
    RectTransform* block = UIFactory::CreateRect(name, canvas, {0.5f, 0.5f}, Vector2::zero, size);
    block->gameObject()->AddComponent<AdSafeArea>();
    return block->transform();
}

Transform* CreatePanel(Transform* block, const Color& header, const std::string& title) {
    Image* panel =
        UIFactory::CreateImage("Panel", block, {0.5f, 1.0f}, {0, -kPanelSize.y * 0.5f}, kPanelSize, kPanel);
    Transform* p = panel->transform();
    UIFactory::CreateImage("Header", p, {0.5f, 1.0f}, {0, -75}, {kPanelSize.x, 150}, header);
    Text* t = UIFactory::CreateText("Title", p, title, 64, {0.5f, 1.0f}, {0, -75}, {670, 140});
    t->bold = true;
    return p;
}

Text* CreateRow(Transform* panel, const std::string& name, const std::string& label, float y) {
    Text* l = UIFactory::CreateText(name + "Label", panel, label, 48, {0.5f, 0.5f}, {-170, y}, {320, 80},
                                    TextAnchor::MiddleRight);
    l->color = Color(1, 1, 1, 0.85f);
    Text* v = UIFactory::CreateText(name, panel, ":  0", 56, {0.5f, 0.5f}, {170, y}, {320, 80},
                                    TextAnchor::MiddleLeft);
    v->bold = true;
    v->color = kGold;
    return v;
}

GameObject* Bind(Button* b, Behaviour* screen, const std::string& method) {
    b->onClick.AddPersistentListener(screen, method);
    return b->gameObject();
}

// The reward button under the panel, at the foot of the block.
Button* CreateRewardButton(Transform* block, const std::string& label) {
    Button* b = CreateButton(block, "watchVideoBtn", label, Vector2::zero, kGold, {460, 110});
    b->GetComponent<RectTransform>()->SetAnchoredRect({0.5f, 0.0f}, {0, 60 + StatisticsHeight()}, {460, 110});
    return b;
}

// Plays the level's last ride again with a free camera; the ride leads back to this screen.
void CreateWatchReplayButton(Transform* block) {
    Button* b = CreateButton(block, "watchReplayBtn", "Watch replay", Vector2::zero, kPurple, {460, 110});
    b->GetComponent<RectTransform>()->SetAnchoredRect({0.5f, 0.0f}, {0, 60 + StatisticsHeight() + kWatchRowHeight},
                                                      {460, 110});
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme), level = PlayerPrefs::GetInt(PrefKeys::selectedLevel);
    b->onClick.AddPersistentListener([theme, level] {
        ReplayModule* replay = ReplayModule::Get();
        if (!replay) return;
        if (auto* ads = AdController::instance) {
            ads->HideMediumBannerAd();
            ads->HideAdaptiveBannerAd();
        }
        if (!replay->Watch(theme, level))
            if (GameObject* self = GameObject::Find("watchReplayBtn")) self->SetActive(false);  // nothing to play
    });
}

}  // namespace

void BuildLevelCompleteScene(Scene&) {
    BuildResultBackdrop(PlayerPrefs::GetInt(PrefKeys::SelectTheme), BackdropScene::Parked);
    Transform* canvas = CreateScreenCanvas("LevelCompleteCanvas", kVeil);
    const bool watchable = CanWatchReplay();
    Transform* block = CreateBlock(canvas, "ResultBlock", watchable ? kWatchRowHeight : 0.0f);
    Transform* panel = CreatePanel(block, kGreen, "Level Complete!");
    Text* stars = UIFactory::CreateText("Stars", panel, "\u2605 \u2605 \u2605", 110, {0.5f, 1.0f}, {0, -240},
                                        {660, 130});
    stars->color = kGold;
    Text* reward = CreateRow(panel, "levelScoreTxt", "Reward", 0);
    Text* total = CreateRow(panel, "totalScoreTxt", "Coins", -90);

    GameObject* holder = GameObject::Create("LevelComplete");
    auto* screen = holder->AddComponent<MarlowindLevelComplete>();
    screen->levelScoreTxt = reward;
    screen->totalScoreTxt = total;
    screen->rateUrl = StoreLinks::current().gamePage;
    screen->moreGamesUrl = StoreLinks::current().developerPage;
    screen->homeBtn =
        Bind(CreateButton(panel, "homeBtn", "Home", {-230, -260}, kBlue, {200, 110}), screen, "GoToHome");
    screen->ReteyBtn =
        Bind(CreateButton(panel, "ReteyBtn", "Retry", {0, -260}, kPurple, {200, 110}), screen, "OnRetry");
    screen->continueBtn = Bind(CreateButton(panel, "continueBtn", "Next", {230, -260}, kGreen, {200, 110}),
                               screen, "ContinueGame");
    screen->watchVideoBtn = Bind(CreateRewardButton(block, "x2 Reward"), screen, "WatchVideoForDoubleReward");
    if (watchable) CreateWatchReplayButton(block);
    RideStatsUI::AddStatisticsPanel(block, true);
    // Over the screen's own elements; it shows the medium rectangle, so its panel keeps beside it.
    if (RateScript* rate = BuildRatingPrompt(canvas))
        if (GameObject* popup = rate->ratePopUp.get()) popup->AddComponent<AdSafeArea>();
    CreateFadeObject(canvas);
}

void BuildLevelFailedScene(Scene&) {
    BuildResultBackdrop(PlayerPrefs::GetInt(PrefKeys::SelectTheme), BackdropScene::Derailed);
    Transform* canvas = CreateScreenCanvas("LevelFailedCanvas", kVeil);
    Transform* block = CreateBlock(canvas, "ResultBlock");
    Transform* panel = CreatePanel(block, kRed, "Level Failed");
    // The screen writes what failed the level here when it starts.
    Text* cause = UIFactory::CreateText("failCauseTxt", panel, "", 44, {0.5f, 1.0f}, {0, -235}, {680, 110});
    cause->bold = true;
    cause->color = Color::FromHex(0xFFD6D9);
    Text* score = CreateRow(panel, "totalScoreTxt", "Score", 0);
    Text* coins = CreateRow(panel, "totalCoinsTxt", "Coins", -90);

    GameObject* holder = GameObject::Create("LevelFailed");
    auto* screen = holder->AddComponent<MarlowindLevelFailed>();
    screen->totalCoinsTxt = coins;
    screen->totalScoreTxt = score;
    screen->failCauseTxt = cause;
    screen->rateUrl = StoreLinks::current().gamePage;
    screen->moreGamesUrl = StoreLinks::current().developerPage;
    screen->homeBtn =
        Bind(CreateButton(panel, "homeBtn", "Home", {-165, -260}, kBlue, {290, 110}), screen, "GoToHome");
    screen->retryBtn =
        Bind(CreateButton(panel, "retryBtn", "Retry", {165, -260}, kGreen, {290, 110}), screen, "RetryGame");
    screen->watchVideoBtn = Bind(CreateRewardButton(block, "+1000 Coins"), screen, "WatchVideoForCoins");
    RideStatsUI::AddStatisticsPanel(block, false);
    CreateFadeObject(canvas);
}
