/*
 * Assembles the rating dialog from UI factory calls and connects it to a RateScript on a
 * full-screen holder. The holder is left active while the background and panel start hidden, so
 * the script can start and later switch those two on. Star presses reach RateGame through lambdas,
 * and the other three buttons call RateScript methods by name.
 */
#include "services/RatingPrompt.h"

#include "platform/core/Core.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/UIFactory.h"
#include "services/RateScript.h"

namespace {

constexpr Color kPanelColor = Color::FromHex(0x264A73);
constexpr Color kGoldColor = Color::FromHex(0xF4C542);

Button* PromptButton(Transform* parent, const std::string& name, const std::string& label, const Vector2& pos,
                     const Color& color, const Vector2& size) {
    Button* b = UIFactory::CreateButton(name, parent, {0.5f, 0.5f}, pos, size, color, label);
    // The label is looked up among the children; without one the button is returned unstyled.
    if (auto* t = b->GetComponentInChildren<Text>()) {
        t->fontSize = 46;
        t->bold = true;
        t->color = Color::white;
    }
    return b;
}

}  // namespace

RateScript* BuildRatingPrompt(Transform* canvas) {
    BuildScope scope;
    RectTransform* holder = UIFactory::CreateRect("RatePrompt", canvas);
    holder->Stretch();
    auto* rate = holder->gameObject()->AddComponent<RateScript>();
    rate->urlToOpen = ServiceSettings::current().storeUrl;

    RectTransform* bg = UIFactory::CreateRect("RateBg", holder->transform());
    bg->Stretch();
    bg->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);  // takes the taps behind it
    rate->rateBg = bg->gameObject();

    Image* panel = UIFactory::CreateImage("RatePopUp", holder->transform(), {0.5f, 0.5f}, {0, 0}, {1100, 720},
                                          kPanelColor);
    Transform* p = panel->transform();
    rate->ratePopUp = panel->gameObject();
    Text* title =
        UIFactory::CreateText("RateTitle", p, "Enjoying the ride?", 74, {0.5f, 1.0f}, {0, -90}, {1040, 110});
    title->bold = true;
    title->color = Color::white;
    Text* ask = UIFactory::CreateText("RateText", p, "Tap the stars to rate Coaster Drive", 44, {0.5f, 1.0f},
                                      {0, -180}, {1040, 70});
    ask->color = Color(1, 1, 1, 0.85f);

    // i is both the name suffix and the rating passed on. (i - 3) * 170 places the stars at x =
    // -340, -170, 0, 170 and 340, centred on the panel, with gaps of 20 between the 150-wide
    // buttons.
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        Button* star = UIFactory::CreateButton("Star" + n, p, {0.5f, 0.5f}, {(i - 3) * 170.0f, 20},
                                               {150, 150}, Color(1, 1, 1, 0.08f));
        Text* off = UIFactory::CreateText("StarOff" + n, star->transform(), "\u2606", 120, {0.5f, 0.5f},
                                          {0, 0}, {150, 150});
        off->color = Color(1, 1, 1, 0.55f);
        // The lit star shares the outline's place and size. Only this one is switched by RateGame;
        // the outline stays on.
        Text* on = UIFactory::CreateText("StarOn" + n, star->transform(), "\u2605", 120, {0.5f, 0.5f}, {0, 0},
                                         {150, 150});
        on->color = kGoldColor;
        on->gameObject()->SetActive(false);
        // The order matters: RateGame lights stars from index 0 up, so star 1 has to be added
        // first.
        rate->stars.emplace_back(on->gameObject());
        // The lambda holds a Ref instead of the raw pointer, so a press after the script is gone
        // does nothing.
        Ref<RateScript> target(rate);
        star->onClick.AddPersistentListener([target, i] {
            if (RateScript* r = target.get()) r->RateGame(i);
        });
    }

    // These listeners are bound by name; the strings must match the methods RateScript registers
    // in its constructor.
    PromptButton(p, "SubmitRatingBtn", "Submit", {-250, -230}, Color::FromHex(0x3BB273), {420, 120})
        ->onClick.AddPersistentListener(rate, "OnSubmitRating");
    PromptButton(p, "RateNowBtn", "Rate now", {250, -230}, kGoldColor, {420, 120})
        ->onClick.AddPersistentListener(rate, "OpenUrl");
    PromptButton(p, "CloseRateBtn", "X", {490, 300}, Color::FromHex(0xE63946), {100, 100})
        ->onClick.AddPersistentListener(rate, "Close");

    // Exactly the pair that Open and CloseRate switch. Hiding the holder instead would leave the
    // prompt hidden, since Open never activates it.
    bg->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);
    return rate;
}
