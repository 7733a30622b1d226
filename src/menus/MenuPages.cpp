/*
 * Builds two overlay pages in code, both by the same steps. CreatePage makes the cover, panel and
 * header, the page's component goes on the cover, and CreateBalance adds the coin text that the
 * component keeps a reference to. Cards or tiles follow, with their buttons bound to the component
 * by method name through Bind. The root is switched off last and returned, so the caller decides
 * when the page appears.
 */
#include "menus/MenuPages.h"

#include <string>

#include "menus/MarlowindDailyBonous.h"
#include "menus/MarlowindFreeRewardController.h"
#include "platform/core/Core.h"
#include "platform/ui/UIFactory.h"
#include "ui/GameUI.h"

using GameUI::CreateButton;
using GameUI::kGold;
using GameUI::kGreen;

namespace {

// The pages sit on the screens between levels and take their tones.
constexpr Color kPanel = GameUI::kScreenPanel;
constexpr Color kPurple = GameUI::kSoftPurple;
constexpr Color kBlue = GameUI::kSteelBlue;

// Partly transparent, so the menu stays faintly visible behind the page.
const Color kDim(0.02f, 0.04f, 0.10f, 0.78f);
const Color kCard = Color::FromHex(0x31598A);
const Color kCardLocked = Color::FromHex(0x1B2F4A);
const Color kInk = Color::FromHex(0xF4F1EA);

// The page root: a dimmed full-screen cover (it takes the taps meant for the menu behind) holding a
// panel with a header. Returns the panel.
Transform* CreatePage(Transform* canvas, const char* name, const std::string& title, GameObject*& root) {
    RectTransform* cover = UIFactory::CreateRect(name, canvas);
    cover->Stretch();
    cover->gameObject()->AddComponent<Image>()->color = kDim;
    // The root goes out by reference because the return value is the panel: the caller needs the
    // root for the component and for hiding the page, and the panel as parent for its content.
    root = cover->gameObject();
    Image* panel =
        UIFactory::CreateImage("Panel", cover->transform(), {0.5f, 0.5f}, {0, 0}, {1640, 900}, kPanel);
    Transform* p = panel->transform();
    UIFactory::CreateImage("Header", p, {0.5f, 1.0f}, {0, -75}, {1640, 150}, kPurple);
    Text* t = UIFactory::CreateText("Title", p, title, 84, {0.5f, 1.0f}, {0, -75}, {1200, 140});
    t->bold = true;
    return p;
}

// The balance in the header's right corner.
Text* CreateBalance(Transform* panel, const char* name) {
    UIFactory::CreateImage("CoinBack", panel, {1.0f, 1.0f}, {-220, -75}, {340, 96}, Color(0, 0, 0, 0.3f));
    Text* coins = UIFactory::CreateText(name, panel, "0", 56, {1.0f, 1.0f}, {-200, -75}, {300, 90});
    coins->bold = true;
    coins->color = kGold;
    UIFactory::CreateText("CoinIcon", panel, "\u25CF", 54, {1.0f, 1.0f}, {-350, -75}, {60, 90})->color =
        kGold;
    return coins;
}

// The method travels as text, so a mistyped name still compiles; keep it equal to the name the
// page answers to. The button is returned so that creation and binding fit in one expression.
Button* Bind(Button* b, Behaviour* page, const std::string& method) {
    b->onClick.AddPersistentListener(page, method);
    return b;
}

}  // namespace

// Each day's card stacks four objects: the plate, the locked veil, the claim button's holder and
// the claimed cover. All four are built for every day and handed to the component, so a change of
// state needs only switching objects on or off, not building new ones.
GameObject* BuildDailyBonusPage(Transform* canvas) {
    GameObject* root = nullptr;
    Transform* panel = CreatePage(canvas, "dailybonuspage", "Daily Bonus", root);
    auto* page = root->AddComponent<MarlowindDailyBonous>();
    page->dailybonus = root;
    page->totalCoinTxt = CreateBalance(panel, "totalCoinTxt");
    Text* sub = UIFactory::CreateText("Subtitle", panel, "Come back every day: a new card opens each day", 40,
                                      {0.5f, 1.0f}, {0, -205}, {1400, 60});
    sub->color = Color(1, 1, 1, 0.8f);

    // Seven cards in a row; day 7 is the big one.
    const float w = 200.0f, gap = 18.0f;
    // Days count from 1 in the object names and claim methods, while the arrays count from 0, so
    // day k is stored at k − 1.
    for (int k = 1; k <= 7; ++k) {
        const std::string n = std::to_string(k);
        // Day 4 sits in the middle: with a step of 218, day 1 lands at −654 and day 7 at 654. The
        // row takes 7 × 200 + 6 × 18 = 1508 of the panel's 1640 units, so a wider card or gap soon
        // runs out of room.
        const float x = (static_cast<float>(k) - 4.0f) * (w + gap);
        const Vector2 size(w, 440);
        // The plate below has the same size as this card, so the locked tone is hidden while the
        // plate is on. Day 7 differs from the others only by its purple plate.
        Image* card = UIFactory::CreateImage("Card" + n, panel, {0.5f, 0.5f}, {x, -40}, size, kCardLocked);
        Transform* c = card->transform();

        // The plate with the day and its amount, shown until the day is claimed.
        Image* back =
            UIFactory::CreateImage("Backobj" + n, c, {0.5f, 0.5f}, {0, 0}, size, k == 7 ? kPurple : kCard);
        Text* day = UIFactory::CreateText("DayLabel", back->transform(), "Day " + n, 44, {0.5f, 1.0f},
                                          {0, -50}, {w, 70});
        day->bold = true;
        // The amount comes from the component's own table, so the card follows when the table
        // changes; the table needs an entry for each of the seven days.
        Text* amount = UIFactory::CreateText("Amount", back->transform(),
                                             std::to_string(MarlowindDailyBonous::kDayAmounts[k - 1]), 60,
                                             {0.5f, 0.5f}, {0, 30}, {w, 90});
        amount->bold = true;
        amount->color = kGold;
        UIFactory::CreateText("CoinsLabel", back->transform(), "coins", 32, {0.5f, 0.5f}, {0, -30}, {w, 50})
            ->color = kInk;

        // Locked: a dark veil and a padlock line.
        Image* off = UIFactory::CreateImage("OFF_" + n, c, {0.5f, 0.0f}, {0, 70}, {w - 20, 100},
                                            Color(0, 0, 0, 0.35f));
        // The veil shares its place and size with the claim button's holder, so it must not catch
        // taps.
        off->raycastTarget = false;
        UIFactory::CreateText("Locked", off->transform(), "Locked", 36, {0.5f, 0.5f}, {0, 0}, {w, 60})
            ->color = Color(1, 1, 1, 0.6f);

        // Claimable: the claim button.
        RectTransform* active = UIFactory::CreateRect("ACTIVE_" + n, c, {0.5f, 0.0f}, {0, 70}, {w - 20, 100});
        Button* claim =
            CreateButton(active->transform(), "GetReward_" + n, "Claim", {0, 0}, kGreen, {w - 20, 100});
        // The listener is bound by name alone and carries no day number, so each day needs its own
        // method, GetReward_1 to GetReward_7.
        Bind(claim, page, "GetReward_" + n);

        // Claimed: a green card with a tick.
        Image* check =
            UIFactory::CreateImage("CHECK_" + n, c, {0.5f, 0.5f}, {0, 0}, size, Color::FromHex(0x2E8B57));
        // Tick and label are children of the cover, so they appear and disappear with it.
        Text* tick =
            UIFactory::CreateText("Tick", check->transform(), "\u2714", 120, {0.5f, 0.5f}, {0, 40}, {w, 160});
        tick->color = Color::white;
        UIFactory::CreateText("Claimed", check->transform(), "Claimed", 38, {0.5f, 0.5f}, {0, -90}, {w, 60})
            ->bold = true;

        page->OFF_[k - 1] = off->gameObject();
        page->ACTIVE_[k - 1] = active->gameObject();
        page->CHECK_[k - 1] = check->gameObject();
        page->Backobj[k - 1] = back->gameObject();
    }
    Bind(CreateButton(panel, "DailyBonusBack", "Back", {0, -365}, kBlue, {320, 110}), page, "Back");
    // Called only after the loop, when every slot of the four arrays is filled, and before the
    // root is hidden.
    page->Reward();
    root->SetActive(false);
    return root;
}

// The four tiles come from one table, and the video and back buttons are placed on the panel
// itself below them.
GameObject* BuildFreeRewardsPage(Transform* canvas) {
    GameObject* root = nullptr;
    Transform* panel = CreatePage(canvas, "freerewardspage", "Free Rewards", root);
    auto* page = root->AddComponent<MarlowindFreeRewardController>();
    page->rewardspage = root;
    page->totalCoinsTxt = CreateBalance(panel, "totalCoinsTxt");
    // The 1000 here and the "+1000" on the tiles are fixed texts, not read from the component, so
    // a change of the reward has to be repeated in both.
    Text* sub = UIFactory::CreateText("Subtitle", panel, "Follow us for 1000 coins each, or watch a video",
                                      40, {0.5f, 1.0f}, {0, -205}, {1400, 60});
    sub->color = Color(1, 1, 1, 0.8f);

    // One row describes one tile. `method` does triple duty: it names the button, ends the tile's
    // name and is the method the button calls, so renaming it in the table alone breaks the
    // binding.
    struct Entry {
        const char* method;
        const char* label;
        Color color;
    };
    // The rows appear on the panel from left to right in this order.
    const Entry entries[] = {
        {"OpenFacebookUrl", "Like", Color::FromHex(0x3B5998)},
        {"OpenYoutubeUrl", "Subscribe", Color::FromHex(0xCC2B2B)},
        {"AddGift", "Photos", Color::FromHex(0xC13584)},
        {"OpenShare", "Follow", Color::FromHex(0x1DA1F2)},
    };
    // The bound is written out and has to match the number of rows in `entries`.
    for (int i = 0; i < 4; ++i) {
        // 1.5 is the middle of the indices 0 to 3, so the tiles land at −570, −190, 190 and 570. A
        // step of 380 with tiles 340 wide leaves gaps of 40; a fifth tile would need a new middle
        // of 2 and a smaller step.
        const float x = (static_cast<float>(i) - 1.5f) * 380.0f;
        Image* tile = UIFactory::CreateImage(std::string("Tile") + entries[i].method, panel, {0.5f, 0.5f},
                                             {x, 20}, {340, 330}, kCard);
        Text* reward = UIFactory::CreateText("Reward", tile->transform(), "+1000", 64, {0.5f, 1.0f}, {0, -70},
                                             {320, 90});
        reward->bold = true;
        reward->color = kGold;
        UIFactory::CreateText("Label", tile->transform(), "coins", 34, {0.5f, 1.0f}, {0, -135}, {320, 50})
            ->color = kInk;
        Bind(CreateButton(tile->transform(), entries[i].method, entries[i].label, {0, -85}, entries[i].color,
                          {300, 110}),
             page, entries[i].method);
    }
    Bind(CreateButton(panel, "OpenVideoLink", "Watch a video", {-260, -300}, kGold, {560, 110}), page,
         "OpenVideoLink");
    Bind(CreateButton(panel, "FreeRewardsBack", "Back", {300, -300}, kBlue, {320, 110}), page, "Back");
    root->SetActive(false);
    return root;
}
