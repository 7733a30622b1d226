// The two result screens' scenes: a panel with a title, stars or a broken track, the reward and the
// balance, and the buttons the screens animate in.
#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "menus/StoreLinks.h"
#include "platform/core/Core.h"
#include "platform/ui/UIFactory.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/FlowScenes.h"
#include "services/RatingPrompt.h"

using namespace FlowSceneUI;

namespace {

Transform* CreatePanel(Transform* canvas, const Color& header, const std::string& title) {
    Image* panel = UIFactory::CreateImage("Panel", canvas, {0.5f, 0.5f}, {0, 20}, {1100, 820}, kPanel);
    Transform* p = panel->transform();
    UIFactory::CreateImage("Header", p, {0.5f, 1.0f}, {0, -80}, {1100, 160}, header);
    Text* t = UIFactory::CreateText("Title", p, title, 96, {0.5f, 1.0f}, {0, -80}, {1060, 150});
    t->bold = true;
    return p;
}

Text* CreateRow(Transform* panel, const std::string& name, const std::string& label, float y) {
    Text* l = UIFactory::CreateText(name + "Label", panel, label, 52, {0.5f, 0.5f}, {-230, y}, {420, 80},
                                    TextAnchor::MiddleRight);
    l->color = Color(1, 1, 1, 0.85f);
    Text* v = UIFactory::CreateText(name, panel, ":  0", 60, {0.5f, 0.5f}, {230, y}, {460, 80},
                                    TextAnchor::MiddleLeft);
    v->bold = true;
    v->color = kGold;
    return v;
}

GameObject* Bind(Button* b, Behaviour* screen, const std::string& method) {
    b->onClick.AddPersistentListener(screen, method);
    return b->gameObject();
}

}  // namespace

void BuildLevelCompleteScene(Scene&) {
    CreateMainCamera(kBackdropTop);
    Transform* canvas = CreateScreenCanvas("LevelCompleteCanvas", Color::FromHex(0x16324F));
    Transform* panel = CreatePanel(canvas, kGreen, "Level Complete!");
    Text* stars = UIFactory::CreateText("Stars", panel, "\u2605 \u2605 \u2605", 120, {0.5f, 1.0f}, {0, -270},
                                        {800, 150});
    stars->color = kGold;
    Text* reward = CreateRow(panel, "levelScoreTxt", "Reward", -20);
    Text* total = CreateRow(panel, "totalScoreTxt", "Coins", -110);

    GameObject* holder = GameObject::Create("LevelComplete");
    auto* screen = holder->AddComponent<MarlowindLevelComplete>();
    screen->levelScoreTxt = reward;
    screen->totalScoreTxt = total;
    screen->rateUrl = StoreLinks::current().gamePage;
    screen->moreGamesUrl = StoreLinks::current().developerPage;
    screen->homeBtn =
        Bind(CreateButton(panel, "homeBtn", "Home", {-360, -300}, kBlue, {300, 120}), screen, "GoToHome");
    screen->ReteyBtn =
        Bind(CreateButton(panel, "ReteyBtn", "Retry", {0, -300}, kPurple, {300, 120}), screen, "OnRetry");
    screen->continueBtn = Bind(CreateButton(panel, "continueBtn", "Next", {360, -300}, kGreen, {300, 120}),
                               screen, "ContinueGame");
    screen->watchVideoBtn =
        Bind(CreateButton(canvas, "watchVideoBtn", "x2 Reward", {0, -470}, kGold, {460, 110}), screen,
             "WatchVideoForDoubleReward");
    BuildRatingPrompt(canvas);
    CreateFadeObject(canvas);
}

void BuildLevelFailedScene(Scene&) {
    CreateMainCamera(kBackdropTop);
    Transform* canvas = CreateScreenCanvas("LevelFailedCanvas", Color::FromHex(0x2B1B2E));
    Transform* panel = CreatePanel(canvas, kRed, "Level Failed");
    Text* sad = UIFactory::CreateText("Wreck", panel, "So close! Try that ride again", 50, {0.5f, 1.0f},
                                      {0, -260}, {1000, 90});
    sad->color = Color(1, 1, 1, 0.85f);
    Text* score = CreateRow(panel, "totalScoreTxt", "Score", -20);
    Text* coins = CreateRow(panel, "totalCoinsTxt", "Coins", -110);

    GameObject* holder = GameObject::Create("LevelFailed");
    auto* screen = holder->AddComponent<MarlowindLevelFailed>();
    screen->totalCoinsTxt = coins;
    screen->totalScoreTxt = score;
    screen->rateUrl = StoreLinks::current().gamePage;
    screen->moreGamesUrl = StoreLinks::current().developerPage;
    screen->homeBtn =
        Bind(CreateButton(panel, "homeBtn", "Home", {-220, -300}, kBlue, {340, 120}), screen, "GoToHome");
    screen->retryBtn =
        Bind(CreateButton(panel, "retryBtn", "Retry", {220, -300}, kGreen, {340, 120}), screen, "RetryGame");
    screen->watchVideoBtn =
        Bind(CreateButton(canvas, "watchVideoBtn", "+1000 Coins", {0, -470}, kGold, {460, 110}), screen,
             "WatchVideoForCoins");
    CreateFadeObject(canvas);
}
