/*
 * Builds the UI trees for banners, full-screen ads and the consent form, each on the canvas the
 * network supplies for its layer. A builder reads the ad's state once, wires up the taps and
 * returns the root or the view component; nothing is remembered here, so the caller must hold on
 * to the result. Tap listeners keep weak references and look their target up at each tap, so a
 * tree may outlive the ad or network behind it. Sizes and offsets are in dp, since the network
 * keeps the canvases at that scale, and y grows upwards.
 */
#include "platform/services/ads/LocalAdViews.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/services/ads/LocalAdObjects.h"
#include "platform/services/ads/LocalFullScreenAdView.h"
#include "platform/ui/FitInParent.h"
#include "platform/ui/UIFactory.h"

namespace {

// Gives the point as fractions of the canvas, so the top middle is {0.5, 1}. BuildBanner uses it
// as both anchor and pivot. A value outside the enumeration lands in the centre.
Vector2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

// The order of the tests decides where several match: a collapsible adaptive banner gets the
// collapsible colour, and a 300 x 250 banner at the top right gets the colour for tall ones,
// because height is tested before position.
Color BannerColour(const LocalBannerView& v) {
    if (v.collapsible()) return Color::FromHex(0x8338EC);
    if (v.size().kind == AdSize::Kind::AnchoredAdaptive) return Color::FromHex(0x3A86FF);
    if (v.size().height >= 250) return Color::FromHex(0xE76F51);
    if (v.position() == AdPosition::TopRight) return Color::FromHex(0xFB8500);
    return Color::FromHex(0x2A9D8F);
}

Color FullScreenColour(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return Color::FromHex(0x3A86FF);
        case AdFormat::Rewarded:
            return Color::FromHex(0x2A9D8F);
        case AdFormat::RewardedInterstitial:
            return Color::FromHex(0x8338EC);
        case AdFormat::AppOpen:
            return Color::FromHex(0xFB8500);
        default:
            return Color::FromHex(0x264653);
    }
}

const char* FullScreenLabel(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App open";
        default:
            return "Ad";
    }
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
            const Vector2& anchor, const Vector2& pos, const Vector2& box, const Color& colour = Color::white,
            bool bold = false) {
    Text* t = UIFactory::CreateText(name, parent, text, size, anchor, pos, box);
    t->color = colour;
    t->bold = bold;
    return t;
}

// The small badge every creative carries in its corner.
void Badge(Transform* parent, bool testUnit, float scale) {
    // The scale applies to the box and the text together: at 1.6 the badge is 73.6 x 22.4 dp with
    // text size 16. The cast drops any fraction, as text sizes are whole numbers.
    Image* badge = UIFactory::CreateImage("AdBadge", parent, {0, 1}, Vector2::zero, {46 * scale, 14 * scale},
                                          Color::FromHex(0xFFD60A));
    // With the pivot on the same corner as the anchor and no offset, the badge lies wholly inside
    // the creative at any scale.
    badge->rectTransform()->pivot = {0, 1};
    Label("Text", badge->transform(), testUnit ? "Test Ad" : "Ad", static_cast<int>(10 * scale), {0.5f, 0.5f},
          Vector2::zero, {46 * scale, 14 * scale}, Color::black, true);
}

}  // namespace

// Size, position and expansion are read once, so a change to any of them shows only after the
// banner is built again. The view must already be owned by a shared_ptr, or shared_from_this
// throws.
GameObject* LocalAdViews::BuildBanner(LocalAdNetwork& network, LocalBannerView& view, bool testUnit) {
    Canvas* canvas = network.Internal_Canvas(LocalAdNetwork::kBannerLayer);
    const Vector2 anchor = AnchorOf(view.position());
    const float h = view.HeightDp();
    const bool fullWidth = view.size().width == AdSize::kFullWidth;
    // Zero is not an empty banner here: when the anchors span the canvas, sizeDelta is added to
    // that span, so 0 means exactly the canvas width.
    const float w = fullWidth ? 0.0f : static_cast<float>(view.size().width);

    GameObject* root =
        GameObject::Create("AdBannerView#" + std::to_string(view.serial()), canvas->transform());
    auto* rt = root->AddComponent<RectTransform>();
    rt->anchorMin = fullWidth ? Vector2(0, anchor.y) : anchor;
    rt->anchorMax = fullWidth ? Vector2(1, anchor.y) : anchor;
    // Pivot and anchor coincide, so the banner grows inwards from its edge: a 50 dp banner at the
    // bottom covers 0 to 50, and a taller expanded one still starts at 0.
    rt->pivot = anchor;
    rt->anchoredPosition = Vector2::zero;
    rt->sizeDelta = {w, h};
    auto* frame = root->AddComponent<Image>();
    frame->color = Color::FromHex(0x1B1B1E);
    auto* click = root->AddComponent<Button>();
    click->targetGraphic = frame;
    // A shared pointer in the listener would let the creative keep its own view alive, since the
    // view refers to the root that holds the listener.
    std::weak_ptr<LocalBannerView> weak = view.shared_from_this();
    click->onClick.AddPersistentListener([weak] {
        if (auto v = weak.lock()) {
            Log::Info("Test ad: banner clicked");
            v->OnAdClicked.Invoke();
        }
    });

    Image* panel = UIFactory::CreateImage("AdPanel", root->transform(), {0.5f, 0.5f}, Vector2::zero, {10, 10},
                                          BannerColour(view));
    // Replaces the 10 x 10 placeholder size: the panel fills the root except for 1.5 dp on each
    // side, where the dark frame shows as a border.
    panel->rectTransform()->Stretch(1.5f, 1.5f, 1.5f, 1.5f);
    // Lets taps through to the frame, which is the button's target graphic.
    panel->raycastTarget = false;
    Transform* p = panel->transform();
    // Judged by the height on screen now, so an expanded collapsible banner can get the tall
    // layout and the short one after it collapses.
    const bool tall = h >= 150;
    const std::string sizeText =
        fullWidth ? "adaptive full width x " + std::to_string(static_cast<int>(h))
                  : std::to_string(view.size().width) + " x " + std::to_string(static_cast<int>(h));
    if (tall) {
        Label("AdHeadline", p, "Test Ad", 40, {0.5f, 0.5f}, {0, h * 0.18f}, {280, 56}, Color::white, true);
        Label("AdLine", p, sizeText + "  " + AdPositionName(view.position()), 16, {0.5f, 0.5f},
              {0, -h * 0.05f}, {280, 24});
        Image* cta =
            UIFactory::CreateImage("AdCallToAction", p, {0.5f, 0.0f}, {0, 34}, {150, 36}, Color::white);
        cta->raycastTarget = false;
        Label("Text", cta->transform(), "Learn more", 16, {0.5f, 0.5f}, Vector2::zero, {150, 36},
              BannerColour(view), true);
    } else {
        Label("AdHeadline", p, "Test Ad", 20, {0.5f, 0.5f}, {0, h * 0.14f}, {300, 26}, Color::white, true);
        Label("AdLine", p, sizeText + " banner  " + AdPositionName(view.position()), 11, {0.5f, 0.5f},
              {0, -h * 0.24f}, {300, 16}, Color(1, 1, 1, 0.85f));
    }
    Badge(p, testUnit, tall ? 1.3f : 1.0f);

    if (view.collapsible() && view.expanded()) {
        // The collapse control sits on the edge away from the anchored side.
        const bool atBottom = anchor.y < 0.5f;
        // A bottom banner gets the control at its top edge, moved 14 dp (half the control's
        // height) outwards. Every other position, the centre included, has anchor.y of at least
        // 0.5 and gets it at the bottom edge. It hangs on the root, not the panel, so the panel's
        // border does not shift it.
        Button* collapse = UIFactory::CreateButton(
            "AdCollapseButton", root->transform(), {1.0f, atBottom ? 1.0f : 0.0f},
            {-20, atBottom ? 14.0f : -14.0f}, {36, 28}, Color::FromHex(0x1B1B1E), atBottom ? "v" : "^");
        if (Text* t = collapse->GetComponentInChildren<Text>()) t->color = Color::white;
        collapse->onClick.AddPersistentListener([weak] {
            if (auto v = weak.lock()) v->Internal_Collapse();
        });
    }
    return root;
}

LocalFullScreenAdView* LocalAdViews::BuildFullScreen(LocalAdNetwork& network,
                                                     const std::shared_ptr<FullScreenAd>& ad,
                                                     const LocalFullScreenState& state,
                                                     std::function<void(AdReward)> onReward,
                                                     AdReward reward) {
    Canvas* canvas = network.Internal_Canvas(LocalAdNetwork::kFullScreenLayer);
    const AdFormat format = ad->format();
    // Decides three things below: the note's text, whether the reward callback is kept, and
    // whether the close control is there from the start.
    const bool pays = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;

    GameObject* root = GameObject::Create("AdFullScreen", canvas->transform());
    root->AddComponent<RectTransform>()->Stretch();
    auto* backdrop = root->AddComponent<Image>();  // takes every tap the creative does not
    backdrop->color = Color(0.02f, 0.02f, 0.03f, 0.94f);

    Image* creative = UIFactory::CreateImage("AdCreative", root->transform(), {0.5f, 0.5f}, Vector2::zero,
                                             {10, 10}, FullScreenColour(format));
    // The 28 dp margin leaves a strip of backdrop around the creative; a tap there does not count
    // as an ad click.
    creative->rectTransform()->Stretch(28, 28, 28, 28);
    auto* click = creative->gameObject()->AddComponent<Button>();
    click->targetGraphic = creative;
    std::weak_ptr<FullScreenAd> weakAd = ad;
    click->onClick.AddPersistentListener([weakAd] {
        if (auto a = weakAd.lock()) {
            Log::Info("Test ad: full-screen ad clicked");
            a->OnAdClicked.Invoke();
        }
    });
    Transform* c = creative->transform();
    Label("AdHeadline", c, "Test Ad", 64, {0.5f, 0.5f}, {0, 60}, {600, 90}, Color::white, true);
    Label("AdFormat", c, FullScreenLabel(format), 28, {0.5f, 0.5f}, {0, -4}, {600, 40}, Color(1, 1, 1, 0.9f));
    Label("AdNote", c,
          pays                          ? "Watch to the end to earn the reward"
          : format == AdFormat::AppOpen ? "Welcome back"
                                        : "Sponsored",
          18, {0.5f, 0.5f}, {0, -44}, {600, 28}, Color(1, 1, 1, 0.75f));
    Badge(c, state.testUnit, 1.6f);

    Image* barBack =
        UIFactory::CreateImage("AdProgressBack", c, {0.5f, 0.0f}, {0, 24}, {420, 10}, Color(0, 0, 0, 0.35f));
    barBack->raycastTarget = false;
    Image* bar = UIFactory::CreateImage("AdProgress", c, {0.5f, 0.0f}, {0, 24}, {420, 10}, Color::white);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Starts empty; the view component receives the bar, the countdown and the close control below
    // to drive them while the ad plays.
    bar->SetFillAmount(0);
    bar->raycastTarget = false;

    Text* countdown =
        Label("AdCountdown", c, "", 20, {1.0f, 1.0f}, {-170, -24}, {220, 30}, Color::white, true);
    countdown->alignment = TextAnchor::MiddleRight;

    Button* close = UIFactory::CreateButton("AdCloseButton", c, {1.0f, 1.0f}, {-26, -26}, {40, 40},
                                            Color(0, 0, 0, 0.55f), "X");
    if (Text* t = close->GetComponentInChildren<Text>()) t->color = Color::white;

    // The fields are filled in after the component has been added, so its construction must not
    // depend on them.
    auto* view = root->AddComponent<LocalFullScreenAdView>();
    view->network = network.weak_from_this();
    view->shownAd = ad;
    // A callback that is set marks the ad as a rewarded one, so other formats get null even when
    // the caller passed something. That is also why a paying ad without a callback needs the empty
    // one on the next line.
    view->onReward = pays ? std::move(onReward) : nullptr;
    if (pays && !view->onReward) view->onReward = [](AdReward) {};  // still plays as a rewarded format
    view->reward = reward;
    view->seconds = state.seconds;
    view->countdown = countdown;
    view->closeButton = close->gameObject();
    view->progress = bar;
    // A Ref yields null once the view is destroyed, so a late tap on the control does nothing.
    Ref<LocalFullScreenAdView> closing(view);
    close->onClick.AddPersistentListener([closing] {
        if (LocalFullScreenAdView* v = closing.get()) v->Close();
    });
    // An interstitial with 5 seconds starts with the control hidden, and one with 0 can be closed
    // at once. Paying formats show it from the start, so the player can leave before the reward is
    // due.
    if (!pays && state.seconds > 0) close->gameObject()->SetActive(false);
    Log::Info(std::string("Test ad: showing ") + AdFormatName(format));
    return view;
}

GameObject* LocalAdViews::BuildConsentForm(LocalAdNetwork& network, bool privacyOptions) {
    Canvas* canvas = network.Internal_Canvas(LocalAdNetwork::kConsentLayer);
    GameObject* root = GameObject::Create("ConsentForm", canvas->transform());
    root->AddComponent<RectTransform>()->Stretch();
    // Spans the whole canvas, so taps beside the panel land here and not on what lies beneath. The
    // consent layer, 30020, is also above the full-screen ads at 30010.
    root->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);

    Image* panel = UIFactory::CreateImage("ConsentPanel", root->transform(), {0.5f, 0.5f}, Vector2::zero,
                                          {500, 290}, Color::FromHex(0xF8F9FA));
    panel->gameObject()->AddComponent<FitInParent>();  // a portrait phone is narrower than the form
    Transform* p = panel->transform();
    // The title is the only part that privacyOptions changes; the text, the buttons and the path
    // of the answer are the same for both uses.
    Label("ConsentTitle", p, privacyOptions ? "Privacy options" : "Coaster Drive asks for your consent", 22,
          {0.5f, 1.0f}, {0, -34}, {460, 34}, Color::FromHex(0x1D3557), true);
    Text* body =
        Label("ConsentBody", p,
              "We and our partners store and read information on your device to show you personalised "
              "ads, measure them and improve our services. You can change your choice at any time in "
              "the privacy options.",
              15, {0.5f, 0.5f}, {0, 16}, {450, 120}, Color::FromHex(0x343A40));
    body->alignment = TextAnchor::MiddleCenter;

    // Both buttons report to the network, and the form does not close itself here. The network
    // must be owned by a shared_ptr: otherwise weak_from_this gives an empty pointer and the
    // buttons do nothing.
    std::weak_ptr<LocalAdNetwork> weak = network.weak_from_this();
    auto answer = [weak](bool consent) {
        if (auto n = weak.lock()) n->AnswerConsentForm(consent);
    };
    // The two buttons are 200 wide with centres at 110 and -110, so a gap of 20 dp separates them
    // and they span 420 of the panel's 500.
    Button* accept = UIFactory::CreateButton("ConsentAccept", p, {0.5f, 0.0f}, {110, 44}, {200, 48},
                                             Color::FromHex(0x1A73E8), "Consent");
    if (Text* t = accept->GetComponentInChildren<Text>()) t->color = Color::white;
    accept->onClick.AddPersistentListener([answer] { answer(true); });
    Button* decline = UIFactory::CreateButton("ConsentDecline", p, {0.5f, 0.0f}, {-110, 44}, {200, 48},
                                              Color::FromHex(0xDEE2E6), "Do not consent");
    decline->onClick.AddPersistentListener([answer] { answer(false); });
    return root;
}
