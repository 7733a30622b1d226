/*
 * Assembles the menu, settings, splash and intro scenes in code and registers three of them by
 * name. Each builder opens a BuildScope, creates the background, canvas and controls, and hands
 * the objects to a controller component through its public fields. Buttons reach those controllers
 * by method name through Bind, so the strings here must match the controllers' methods. Scenes
 * that place models call EnsureModels first, because Place looks prefabs up by name. UI elements
 * are layered in the order they are created, which is why pages, and then the fade object, come
 * last.
 */
#include "scenes/MenuScenes.h"

#include <algorithm>
#include <cmath>

#include "content/models/ProceduralModels.h"
#include "level/PrefKeys.h"
#include "menus/ButtonItween.h"
#include "menus/IntroRide.h"
#include "menus/IntroScene.h"
#include "menus/Itween1.h"
#include "menus/Itween2.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindGame_Settings.h"
#include "scenes/RideStatsUI.h"
#include "menus/MenuClick.h"
#include "menus/MenuMusic.h"
#include "menus/MenuPages.h"
#include "menus/MenuTurntable.h"
#include "menus/NavigateBack.h"
#include "menus/SplashVideo.h"
#include "menus/VideoController.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/BelowTopBanner.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/MenuSceneUI.h"
#include "services/RateScript.h"
#include "services/RatingPrompt.h"

using namespace MenuSceneUI;

namespace {

constexpr float kCarOnRail = 0.05f;  // metres a car stands below the rail's centre line
constexpr float kCarSpacing = 2.9f;  // metres between car centres

// One prefab answers for the whole set: if "Coaster1" is known, the models have been registered by
// an earlier scene and the work is not repeated. The settings scene places no models and does
// without this call.
void EnsureModels() {
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
}

// The result is null when no object could be made, so callers that go on to use it have to test
// it, as the intro does for its cars. Yaw is in degrees about the vertical axis.
GameObject* Place(const std::string& prefab, const Vector3& pos, float yaw = 0.0f, float scale = 1.0f,
                  Transform* parent = nullptr) {
    GameObject* go = Resources::Instantiate(prefab, pos, Quaternion::Euler(0, yaw, 0), parent);
    if (go) go->transform()->localScale = Vector3(scale, scale, scale);
    return go;
}

// Trees scattered on a ring, skipping a wedge so the camera keeps its view.
void TreeRing(Transform* parent, int count, float inner, float outer, float seed) {
    for (int i = 0; i < count; ++i) {
        // 2.39996 radians is the golden angle, about 137.5 degrees. Stepping by it spreads the
        // trees evenly without visible rows or spokes, and the same seed gives the same wood on
        // every run.
        const float a = i * 2.39996f + seed;
        // The radius wraps within the ring. With inner 14, outer 40 and seed 1.9, tree 4 gets
        // 29.24 + 5.7 = 34.94, which wraps at 26 to 8.94 and puts it 22.94 m out. Outer must be
        // larger than inner, as fmod by zero is not a number.
        const float r = inner + std::fmod(i * 7.31f + seed * 3.0f, outer - inner);
        const Vector3 p(std::cos(a) * r, 0.0f, std::sin(a) * r);
        Place(i % 3 == 0 ? "TreeRound" : "TreePine", p, i * 41.0f, 0.9f + std::fmod(i * 0.17f, 0.5f), parent);
    }
}

Transform* ScreenCanvas(const std::string& name) {
    return UIFactory::CreateCanvas(name)->transform();
}

// ---------------------------------------------------------------------------------------------------------
// Menu

// The menu's background ride: a loop with two hills, a train of three cars on it, trees around.
GameObject* MenuBackdrop() {
    GameObject* root = GameObject::Create("MenuBackdrop3D");
    root->transform()->SetPosition(Vector3(0, 0, 0));
    // At 5 degrees per second a full turn takes 72 seconds. Whatever is parented to this root
    // turns with it, so anything that has to stand still belongs in MenuScenery.
    root->AddComponent<MenuTurntable>()->degreesPerSecond = 5.0f;

    std::vector<Vector3> loop;
    constexpr int kPoints = 160;
    constexpr float kRadius = 11.0f;
    for (int i = 0; i < kPoints; ++i) {
        const float a = i * 2.0f * Mathf::PI / kPoints;
        // Runs from 0 to 1 twice per lap, with its tops at a quarter and three quarters of the way
        // round. Squaring it narrows the hills and lengthens the low stretches; the height goes
        // from 0.6 m to 3.8 m. The loop is an ellipse, 11 m by 8.8 m in half width.
        const float hill = 0.5f - 0.5f * std::cos(2.0f * a);
        loop.emplace_back(std::cos(a) * kRadius, 0.6f + 3.2f * hill * hill, std::sin(a) * kRadius * 0.8f);
    }
    GameObject* track = TrackPiece("MenuTrack", loop, true);
    // The root stands unrotated at the origin while this is built, so the loop's points mean the
    // same before and after parenting and can be used directly to place the cars.
    track->transform()->SetParent(root->transform(), false);

    // The cars stand on the flat part of the loop, nose to tail.
    const int start = kPoints / 4 - 4;
    for (int c = 0; c < 3; ++c) {
        // The cars take points 36, 33 and 30 of the 160, just before the hilltop at point 40. Each
        // faces the next point along the loop, and the modulo keeps the index valid if the start
        // is moved close to point 0.
        const int i = start - c * 3;
        const Vector3 a = loop[(i + kPoints) % kPoints], b = loop[(i + 1 + kPoints) % kPoints];
        GameObject* car =
            Resources::Instantiate("Coaster1", a - Vector3(0, kCarOnRail, 0),
                                   Quaternion::LookRotation((b - a).normalized()), root->transform());
        if (car) car->name = "MenuCar" + std::to_string(c + 1);
    }
    Place("Station", Vector3(0, 0, -kRadius * 0.8f), 90.0f, 0.8f, root->transform());
    Place("Rock", Vector3(6, 0, 5), 20.0f, 0.8f, root->transform());
    return root;
}

// Trees and a Ferris wheel behind and beside the ride; they stand still, so none ever turns into the
// camera's face.
GameObject* MenuScenery() {
    GameObject* root = GameObject::Create("MenuScenery3D");
    for (int i = 0; i < 60; ++i) {
        const float a = i * 2.39996f;
        // The same golden angle scatter as TreeRing, from 17 m out to just under 43 m, which keeps
        // the trunks clear of the turning loop. The test below drops some of them, so fewer than
        // 60 trees are made.
        const float r = 17.0f + std::fmod(i * 7.31f, 26.0f);
        const Vector3 p(std::cos(a) * r, 0.0f, std::sin(a) * r);
        if (p.z < -8.0f) continue;  // keep the front open towards the camera
        Place(i % 3 == 0 ? "TreeRound" : "TreePine", p, i * 41.0f, 0.9f + std::fmod(i * 0.17f, 0.5f),
              root->transform());
    }
    Place("Ferriswheel", Vector3(-16, 0, 30), 20.0f, 1.0f, root->transform());
    Place("Jintwheel", Vector3(40, 0, 58), -30.0f, 0.7f, root->transform());
    return root;
}

Image* BuildQuitPage(Transform* canvas, MarloWindMainMenu* menu) {
    Image* page = Dimmer(canvas, 0.7f);
    page->gameObject()->name = "quitPage";
    // The page shows the medium rectangle: the panel keeps to one side of it.
    Image* panel = Panel("QuitPanel", page->transform(), {0.5f, 0.5f}, {0, 0}, {700, 480}, kPanel, 48);
    // It sits on the panel and not on the page, so the panel can shift while the dimmer goes on
    // covering the whole screen.
    panel->gameObject()->AddComponent<AdSafeArea>();
    Transform* p = panel->transform();
    // The band is 140 high and centred 70 below the panel's top, so it ends flush with the edge,
    // and it has the panel's corner radius so that the upper corners coincide.
    Panel("QuitBand", p, {0.5f, 1.0f}, {0, -70}, {700, 140}, kRed, 48);
    Label("QuitTitle", p, "Leaving already?", 60, {0.5f, 1.0f}, {0, -70}, {660, 100});
    Label("QuitText", p, "Your coaster will wait at the station.", 32, {0.5f, 0.5f}, {0, 20}, {660, 80},
          Color(1, 1, 1, 0.85f), false);
    Bind(PillButton("QuitYes", p, {0.5f, 0.0f}, {-165, 100}, {300, 110}, kRed, "Quit", 48), menu, "QuitYes",
         true);
    Bind(PillButton("QuitNo", p, {0.5f, 0.0f}, {165, 100}, {300, 110}, kGreen, "Keep playing", 40), menu,
         "QuitNo", true);
    // Hidden only after its contents are in place. The menu receives the page through its quitPage
    // field.
    page->gameObject()->SetActive(false);
    return page;
}

GameObject* BuildAboutPage(Transform* canvas, MarloWindMainMenu* menu) {
    Image* page = Dimmer(canvas, 0.7f);
    page->gameObject()->name = "aboutuspage";
    Image* panel = Panel("AboutPanel", page->transform(), {0.5f, 0.5f}, {0, 0}, {980, 620}, kPanel, 48);
    Transform* p = panel->transform();
    Panel("AboutBand", p, {0.5f, 1.0f}, {0, -70}, {980, 140}, kBlue, 48);
    Label("AboutTitle", p, "About Coaster Drive", 60, {0.5f, 1.0f}, {0, -70}, {900, 100});
    Text* body = Label("AboutText", p,
                       "Drive the coaster train from the station to the park.\n"
                       "Hold the throttle, brake before the speed checks\n"
                       "and tilt through the banked turns.\n\n"
                       "Three themes, thirty levels, eight park attractions.",
                       32, {0.5f, 0.5f}, {0, 30}, {900, 260}, Color(1, 1, 1, 0.9f), false);
    body->lineSpacing = 1.15f;
    Button* close = PillButton("AboutClose", p, {0.5f, 0.0f}, {0, 100}, {360, 110}, kGreen, "Close", 48);
    // The page's own close: hide it and bring the background back.
    Ref<GameObject> pageRef(page->gameObject());
    // Bind can only call one method on one target, and this button also has to hide the page, so
    // it has its own listener. Both objects are held as Refs and tested at tap time; the click
    // sound is played by hand because Bind is not there to do it.
    Ref<MarloWindMainMenu> menuRef(menu);
    close->onClick.AddPersistentListener([pageRef, menuRef] {
        MenuClick();
        if (GameObject* g = pageRef.get()) g->SetActive(false);
        if (MarloWindMainMenu* m = menuRef.get()) m->BackON();
    });
    page->gameObject()->AddComponent<Itween2>()->o1 = {panel->gameObject()};
    page->gameObject()->SetActive(false);
    return page->gameObject();
}

}  // namespace

void BuildMenuScene(Scene&) {
    EnsureModels();
    BuildScope scope;
    DaylightScene();
    // The ground and the scenery stand still (the backdrop turns): their draws can be merged.
    MarkStatic(Ground(260.0f, 30.0f));
    GameObject* backdrop = MenuBackdrop();
    GameObject* scenery = MenuScenery();
    MarkStatic(scenery);
    GameObject* cam = SceneCamera(50.0f);
    cam->transform()->SetPosition(Vector3(4.0f, 10.0f, -30.0f));
    // The aim point lies 5.5 m to the side of the loop's centre, so the ride stands off the middle
    // of the picture and leaves room for the button column.
    cam->transform()->LookAt(Vector3(-5.5f, 2.0f, 0.0f));
    MenuMusic::Ensure();

    Transform* canvas = ScreenCanvas("MenuCanvas");
    GameObject* menuObj = GameObject::Create("MainMenu");
    auto* menu = menuObj->AddComponent<MarloWindMainMenu>();
    menuObj->AddComponent<NavigateBack>();
    menu->objects3d = {backdrop, scenery};

    // A soft shade behind the button column keeps the labels readable over the sky.
    Image* shade = UIFactory::CreateImage("ColumnShade", canvas, {0.0f, 0.5f}, {450, 0}, {900, 1080},
                                          Color(0.03f, 0.07f, 0.16f, 0.55f));
    shade->sprite = FadeRightSprite();
    shade->raycastTarget = false;
    // Full height on any window shape.
    shade->rectTransform()->anchorMin = Vector2(0.0f, 0.0f);
    shade->rectTransform()->anchorMax = Vector2(0.0f, 1.0f);
    // With equal x anchors the first number is the real width, 900. The y anchors span the parent,
    // so the second number is added to the parent's height and 0 means exactly as tall.
    shade->rectTransform()->sizeDelta = Vector2(900, 0);

    Text* title =
        ShadowLabel("Title", canvas, "COASTER DRIVE", 112, {0.0f, 1.0f}, {560, -215}, {1060, 150}, kGold);
    // The menu gets the holder, so moving or hiding the title takes the shadow along.
    menu->title = title->transform()->parent()->gameObject();
    Text* tagline = Label("Tagline", canvas, "Ride it. Tilt it. Park it.", 40, {0.0f, 1.0f}, {560, -305}, {1000, 60},
          Color(1, 1, 1, 0.92f));

    // Coin balance, top right.
    Transform* coins = Panel("CoinBadge", canvas, {1.0f, 1.0f}, {-220, -90}, {380, 104},
                             Color(0.04f, 0.08f, 0.18f, 0.75f), 52)
                           ->transform();
    CoinIcon("CoinIcon", coins, {0.0f, 0.5f}, {60, 0}, 78);
    // The number's box spans -90 to 170 about the badge's centre, and the coin spans -169 to -91,
    // so a long right-aligned balance grows towards the coin without running into it. The "0" is
    // what shows until the menu writes the balance.
    Text* coinText = Label("totalCoinsTxt", coins, "0", 54, {0.5f, 0.5f}, {40, 0}, {260, 90}, kGold);
    coinText->alignment = TextAnchor::MiddleRight;
    menu->totalCoinsTxt = coinText;
    // A portrait window's banner spans nearly its width; landscape leaves the corners and this column clear.
    KeepBelowTopBanner({menu->title.get(), tagline->gameObject(), coins->gameObject()}, true);

    // The main column, dropping in one after another.
    RectTransform* column =
        UIFactory::CreateRect("MenuButtons", canvas, {0.0f, 0.5f}, {330, -120}, {560, 760});
    // The name serves twice, as the button's object name and as the method called on the menu.
    // Renaming an entry therefore changes what its tap does.
    struct Entry {
        const char* name;
        const char* label;
        Color color;
        float y;
        Vector2 size;
        int font;
    };
    // The y values are button centres. PLAY covers 170 to 330 and Settings 19 to 131; from there a
    // step of 130 leaves 18 units between buttons. The last one ends at -371, just inside the
    // column's lower edge at -380.
    const Entry entries[] = {
        {"LoadOnPlay", "PLAY", kGreen, 250, {470, 160}, 80},
        {"LoadOnSettings", "Settings", kBlue, 75, {420, 112}, 50},
        {"BuildEnvironment", "My Park", kPurple, -55, {420, 112}, 50},
        {"DailyBonus", "Daily Bonus", kOrange, -185, {420, 112}, 50},
        {"FreeRewards", "Free Rewards", kPink, -315, {420, 112}, 50},
    };
    auto* drop = column->gameObject()->AddComponent<ButtonItween>();
    drop->mType = EaseType::easeOutBack;
    drop->delaytimeonstart = 0.15f;
    drop->waittime = 0.08f;
    for (const Entry& e : entries) {
        Button* b =
            PillButton(e.name, column->transform(), {0.5f, 0.5f}, {0, e.y}, e.size, e.color, e.label, e.font);
        // Bind is told not to play the click here, unlike for the buttons on the quit page, which
        // pass true.
        Bind(b, menu, e.name, false);
        drop->TotalTweenObjects.emplace_back(b->gameObject());
    }

    // The small row, sliding in from the right.
    RectTransform* row =
        UIFactory::CreateRect("MenuSmallButtons", canvas, {1.0f, 0.0f}, {-470, 95}, {900, 120});
    const Entry small[] = {
        {"AboutUs", "About", kTeal, 0, {200, 96}, 40},
        {"Rate_US", "Rate", kGold, 0, {200, 96}, 40},
        {"MoreGames", "More", kBlue, 0, {200, 96}, 40},
        {"OnExitButtonClicked", "Exit", kRed, 0, {200, 96}, 40},
    };
    auto* slide = row->gameObject()->AddComponent<Itween1>();
    slide->mType = EaseType::easeOutCubic;
    // Itween1 has separate numbered fields instead of a list, so this table lets the loop fill
    // them by index. It has five places and four are used; a sixth button would write past its
    // end.
    Ref<GameObject>* slots[] = {&slide->o1, &slide->o2, &slide->o3, &slide->o4, &slide->o5};
    // Centres fall at -330, -110, 110 and 330, which leaves 20 units between buttons 200 wide. The
    // y field of these entries is not read.
    float x = -330.0f;
    for (size_t i = 0; i < std::size(small); ++i) {
        Button* b = PillButton(small[i].name, row->transform(), {0.5f, 0.5f}, {x, 0}, small[i].size,
                               small[i].color, small[i].label, small[i].font);
        Bind(b, menu, small[i].name, false);
        b->gameObject()->AddComponent<CanvasGroup>();
        menu->fadeButtons.emplace_back(b->GetComponent<Image>());
        *slots[i] = b->gameObject();
        x += 220.0f;
    }

    Image* loadingBg = UIFactory::CreateImage("loadingBg", canvas, {0.5f, 0.0f}, {0, 6}, {1920, 12}, kGold);
    loadingBg->type = Image::Type::Filled;
    loadingBg->fillMethod = Image::FillMethod::Horizontal;
    // The strip is there from the start but empty, so nothing shows along the bottom edge until
    // the fill amount is raised.
    loadingBg->SetFillAmount(0.0f);
    loadingBg->raycastTarget = false;
    menu->loadingBg = loadingBg;

    // Pages are built after the title, badge and buttons so that they cover them when shown. The
    // loop below reads the two fields just set, and passes over a page that is null or has no
    // child called "Panel".
    menu->dailybonuspage = BuildDailyBonusPage(canvas);
    menu->freerewardspage = BuildFreeRewardsPage(canvas);
    // The standard banner stays up over these pages: their panels keep below it.
    for (GameObject* page : {menu->dailybonuspage.get(), menu->freerewardspage.get()})
        if (Transform* panel = page ? page->transform()->Find("Panel") : nullptr)
            panel->gameObject()->AddComponent<AdSafeArea>()->avoidMedium = false;
    menu->aboutuspage = BuildAboutPage(canvas, menu);
    menu->quitPage = BuildQuitPage(canvas, menu);
    // Over the screen's own elements; it shows the medium rectangle, so its panel keeps beside it.
    if (RateScript* rate = BuildRatingPrompt(canvas))
        if (GameObject* popup = rate->ratePopUp.get()) popup->AddComponent<AdSafeArea>();
    // Created last on purpose: it has to lie above the pages and the rating popup to cover them.
    FlowSceneUI::CreateFadeObject(canvas);
}

// ---------------------------------------------------------------------------------------------------------
// Settings

namespace {

// Lights the quality button that matches the engine's current level.
class QualityMarker : public Behaviour {
public:
    // Asks for the Update callback, the only one this class implements.
    QualityMarker() { SetCallbacks(kUpdate); }
    Ref<GameObject> low, medium, high;
    Ref<GameObject> marker;
    void Update() override {
        GameObject* m = marker.get();
        if (!m) return;
        // The level is read again on each update, so the marker follows a change from whatever
        // source and needs no call from the buttons. Anything at or below kLow counts as low, and
        // anything that is neither that nor kMedium lights the high button, so an unexpected value
        // still marks one of the three.
        const int level = QualitySettings::GetQualityLevel();
        GameObject* on = level <= MarlowindGame_Settings::kLow      ? low.get()
                         : level == MarlowindGame_Settings::kMedium ? medium.get()
                                                                    : high.get();
        // Already in the right place, which is the normal case; the marker is reparented only when
        // the level has changed.
        if (!on || m->transform()->parent() == on->transform()) return;
        // Keeping the local pose, which is centred with no offset, makes the ring jump to the
        // middle of the new button. As first sibling it is drawn behind lip, face and label, so
        // only its edge shows.
        m->transform()->SetParent(on->transform(), false);
        m->transform()->SetAsFirstSibling();
    }
};

}  // namespace

void BuildSettingsScene(Scene&) {
    BuildScope scope;
    FlowSceneUI::CreateMainCamera(kNight);
    MenuMusic::Ensure();
    Transform* canvas = FlowSceneUI::CreateScreenCanvas("SettingsCanvas", Color::FromHex(0x16264A));
    // A glow from the top and a few soft balloons keep the backdrop from looking flat.
    Image* glow = UIFactory::CreateImage("Glow", canvas, {0.5f, 1.0f}, {0, -300}, {1920, 600},
                                         Color::FromHex(0x3A6EA5));
    glow->sprite = FadeDownSprite();
    glow->raycastTarget = false;
    const struct {
        Vector2 pos;
        float size;
        Color color;
    } balloons[] = {{{-760, 260}, 220, kPink},   {{820, 300}, 160, kGold},   {{-840, -330}, 140, kTeal},
                    {{760, -280}, 240, kPurple}, {{-600, -60}, 90, kOrange}, {{640, 60}, 100, kBlue}};
    for (const auto& b : balloons) {
        // Only the tone is taken from the palette; the alpha of 0.22 is the same for each balloon.
        // They are made before the settings block and so stay behind it.
        Image* d = UIFactory::CreateImage("Balloon", canvas, {0.5f, 0.5f}, b.pos, {b.size, b.size},
                                          Color(b.color.r, b.color.g, b.color.b, 0.22f));
        d->sprite = DiscSprite();
        d->raycastTarget = false;
    }
    GameObject* holder = GameObject::Create("Settings");
    auto* settings = holder->AddComponent<MarlowindGame_Settings>();
    holder->AddComponent<NavigateBack>();

    // The screen shows the medium rectangle and the banner: the title and the panel keep to one side.
    RectTransform* block =
        UIFactory::CreateRect("SettingsBlock", canvas, {0.5f, 0.5f}, Vector2::zero, {720, 880});
    // Title, rim and panel are children of this block, so they shift together when it gives way.
    // The Back button hangs on the canvas and has its own component for the banner.
    block->gameObject()->AddComponent<AdSafeArea>();
    Transform* bt = block->transform();
    ShadowLabel("Title", bt, "SETTINGS", 96, {0.5f, 1.0f}, {0, -65}, {700, 130}, kGold);
    // 8 units larger than the panel on each side, with a corner radius of 56 + 8 = 64, so the rim
    // keeps an even width round the corners.
    Panel("SettingsPanelRim", bt, {0.5f, 0.5f}, {0, -75}, {716, 726}, Color(1, 1, 1, 0.18f), 64)
        ->raycastTarget = false;
    Image* panel =
        Panel("SettingsPanel", bt, {0.5f, 0.5f}, {0, -75}, {700, 710}, Color::FromHex(0x22406E), 56);
    Transform* p = panel->transform();

    Label("SoundLabel", p, "Sound", 54, {0.0f, 1.0f}, {180, -100}, {280, 90}, Color::white)->alignment =
        TextAnchor::MiddleLeft;
    // The two buttons share one spot, and only one is meant to be seen at a time. The name tells
    // what a tap does and the label tells the present state: "music_Off" reads "Sound ON" and
    // calls MusicOff.
    Button* off = PillButton("music_Off", p, {1.0f, 1.0f}, {-210, -100}, {340, 112}, kGreen, "Sound ON", 46);
    Button* on = PillButton("music_On", p, {1.0f, 1.0f}, {-210, -100}, {340, 112}, kGrey, "Sound OFF", 46);
    Bind(off, settings, "MusicOff", true);
    Bind(on, settings, "MusicOn", true);
    settings->music_Off = off->gameObject();
    settings->music_On = on->gameObject();

    Label("QualityLabel", p, "Graphics", 54, {0.5f, 1.0f}, {0, -215}, {620, 80}, Color::white);
    const char* names[] = {"OnLow", "OnMedium", "OnHigh"};
    const char* labels[] = {"Low", "Medium", "High"};
    const Color colors[] = {kTeal, kBlue, kPurple};
    Button* quality[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Centres at -220, 0 and 220 leave 24 units between buttons 196 wide. The marker ring is
        // 12 units wider on each side, so it fits in that gap without touching a neighbour.
        quality[i] = PillButton(names[i], p, {0.5f, 1.0f}, {-220.0f + i * 220.0f, -320}, {196, 100},
                                colors[i], labels[i], 40);
        Bind(quality[i], settings, names[i], true);
    }
    auto* marker = holder->AddComponent<QualityMarker>();
    // It starts on the canvas itself and moves under one of the quality buttons at the first
    // update of the marker component.
    Image* ring = Panel("QualityMarker", canvas, {0.5f, 0.5f}, {0, 0}, {220, 124}, kGold, 62);
    ring->raycastTarget = false;
    marker->marker = ring->gameObject();
    marker->low = quality[0]->gameObject();
    marker->medium = quality[1]->gameObject();
    marker->high = quality[2]->gameObject();

    RideStatsUI::AddGMeterSwitch(p, -425);

    Label("SettingsHint", p, "Sound covers the music, the ride and the menus.", 26, {0.5f, 0.0f}, {0, 200},
          {660, 70}, Color(1, 1, 1, 0.7f), false);
    Bind(PillButton("LoadHome", p, {0.5f, 0.0f}, {0, 90}, {420, 116}, kOrange, "Main Menu", 48), settings,
         "LoadHome", true);
    Button* back = PillButton("LoadBack", canvas, {0.0f, 1.0f}, {150, -100}, {220, 104}, kRed, "Back", 46);
    Bind(back, settings, "LoadBack", true);
    back->gameObject()->AddComponent<BelowTopBanner>();

    auto* pop = panel->gameObject()->AddComponent<Itween2>();
    // The tween is given the panel alone. The rim and the title are its siblings, so they do not
    // take part.
    pop->o1 = {panel->gameObject()};
    FlowSceneUI::CreateFadeObject(canvas);
}

// ---------------------------------------------------------------------------------------------------------
// Splash

void BuildStartScene(Scene&) {
    EnsureModels();
    BuildScope scope;
    DaylightScene();
    Ground(300.0f, 40.0f);
    std::vector<Vector3> line;
    // Gives 161 points. A step of 1 is exact in floating point, so the end at 80 is included. At
    // 0.6 m the track is below the height at which TrackPiece adds posts.
    for (float x = -80.0f; x <= 80.0f; x += 1.0f) line.emplace_back(x, 0.6f, 0.0f);
    TrackPiece("SplashTrack", line, false);
    GameObject* train = GameObject::Create("SplashTrain");
    train->transform()->SetPosition(Vector3(0.0f, 0.6f - kCarOnRail, 0.0f));
    // One car of each model, with centres at x = 0, -2.9 and -5.8. The front car is at the train's
    // own origin, so moving the train object sets the front car's position.
    for (int c = 0; c < 3; ++c)
        Place("Coaster" + std::to_string(c + 1), Vector3(-c * kCarSpacing, 0.6f - kCarOnRail, 0), 90.0f, 1.0f,
              train->transform());
    TreeRing(nullptr, 30, 14.0f, 40.0f, 1.9f);
    GameObject* cam = SceneCamera(45.0f);
    cam->transform()->SetPosition(Vector3(2.0f, 2.8f, -14.0f));
    cam->transform()->LookAt(Vector3(0.0f, 2.6f, 0.0f));

    Transform* canvas = ScreenCanvas("SplashCanvas");
    Text* logo =
        ShadowLabel("SplashLogo", canvas, "COASTER DRIVE", 150, {0.5f, 0.5f}, {0, 250}, {1600, 200}, kGold);
    // The holder carries the group, so that logo and shadow fade as one.
    GameObject* logoObj = logo->transform()->parent()->gameObject();
    auto* logoGroup = logoObj->AddComponent<CanvasGroup>();
    Text* tag = Label("SplashTagline", canvas, "Hold on tight!", 56, {0.5f, 0.5f}, {0, 120}, {1200, 90});
    auto* tagGroup = tag->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* black = UIFactory::CreateRect("SplashBlackout", canvas);
    black->Stretch();
    Image* blackImg = black->gameObject()->AddComponent<Image>();
    // The image itself stays fully black; how much of it shows is left to the group's alpha. It is
    // created after the logo and tagline so that it can cover them, and both image and group let
    // input through.
    blackImg->color = Color(0, 0, 0, 1);
    blackImg->raycastTarget = false;
    auto* blackGroup = black->gameObject()->AddComponent<CanvasGroup>();
    blackGroup->blocksRaycasts = false;

    GameObject* player = GameObject::Create("VideoPlayer");
    auto* video = player->AddComponent<SplashVideo>();
    video->logo = logoObj;
    video->logoGroup = logoGroup;
    video->taglineGroup = tagGroup;
    video->blackout = blackGroup;
    video->train = train;
    video->trainFromX = -16.0f;  // the front car enters the picture...
    // Measured at the front car. At 34 the last car's centre is at 34 - 5.8 = 28.2.
    video->trainToX = 34.0f;     // ...and the last one leaves it as the picture fades
    video->length = VideoController::kVideoLength;
    // Has to come after the fields above are filled, as it sets up the first picture before
    // playback begins. The length is the controller's own constant, so the two agree on when the
    // splash ends.
    video->ShowFrame(0.0f);

    GameObject* controller = GameObject::Create("VideoController");
    controller->AddComponent<VideoController>()->videoplayer = video;
}

// ---------------------------------------------------------------------------------------------------------
// Intro

namespace {
// The one definition of the track's sideways course: a sine 28 m to either side that repeats about
// every 283 m. Path, ground, trees and sights all use it, so a change here moves them together.
float IntroTrackZ(float x) {
    return 28.0f * std::sin(x / 45.0f);
}

// Flat along the ride, hills either side of it.
float IntroGroundHeight(float x, float z) {
    // Distance to the track measured along z, not square to it. Past the ends of the ride the
    // course is held at its last value, so the flat strip runs on straight there.
    const float off = std::fabs(z - IntroTrackZ(std::clamp(x, -170.0f, 180.0f)));
    // Flat within 14 m, full hills from 60 m, half way at 37 m. The flat strip at height 0 is also
    // what the feet of the track's posts stand on.
    const float k = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(14.0f, 60.0f, off));
    return k * DefaultTerrainHeight(x, z) * 2.5f;
}
}  // namespace

std::vector<Vector3> IntroRidePath() {
    std::vector<Vector3> path;
    // A straight out of the station, a lift, a long drop, a sweeping turn and a camel hill.
    for (float u = -150.0f; u <= 170.0f; u += 1.0f) {
        // Both hills are bell curves added to a base of 0.6 m. The lift peaks at u = -60 with 16 m
        // and is down to about 5.9 m some 26 m to either side; the camel hill peaks at u = 90 with
        // 7 m and is narrower. At the start, u = -150, both are practically zero, so the ride
        // begins level.
        const float lift = 16.0f * std::exp(-(u + 60.0f) * (u + 60.0f) / 700.0f);
        const float camel = 7.0f * std::exp(-(u - 90.0f) * (u - 90.0f) / 300.0f);
        path.emplace_back(u, 0.6f + lift + camel, IntroTrackZ(u));
    }
    return path;
}

void BuildIntroScene(Scene&) {
    EnsureModels();
    BuildScope scope;
    DaylightScene();
    Ground(560.0f, IntroGroundHeight);
    const std::vector<Vector3> path = IntroRidePath();
    TrackPiece("IntroTrack", path, false);
    Place("Station", Vector3(-140.0f, 0.0f, IntroTrackZ(-140.0f) + 3.0f), 0.0f, 1.0f);
    for (int i = 0; i < 160; ++i) {
        // 160 trees at 2.3 m steps run from u = -170 to about 196, past both ends of the track.
        const float u = -170.0f + i * 2.3f;
        // The wide shot looks from the -z side of the track: trees there stand well back.
        const float off = i % 2 ? 7.0f + std::fmod(i * 5.3f, 30.0f) : -(26.0f + std::fmod(i * 5.3f, 24.0f));
        // Odd trees stand 7 to 37 m off on the +z side, even ones 26 to 50 m off on the other:
        // tree 1 is at +12.3 and tree 2 at -36.6.
        const float z = IntroTrackZ(u) + off;
        // Sunk 0.1 m so that the foot of a trunk does not hang free on a slope.
        Place(i % 3 ? "TreePine" : "TreeRound", Vector3(u, IntroGroundHeight(u, z) - 0.1f, z), i * 33.0f,
              0.9f + std::fmod(i * 0.13f, 0.6f));
    }
    // The park the ride is heading for.
    const struct {
        const char* prefab;
        float u, off, yaw;
    } sights[] = {{"Ferriswheel", -20.0f, 26.0f, 30.0f}, {"Jintwheel", 60.0f, -30.0f, -20.0f},
                  {"RolateSwing", 120.0f, 22.0f, 0.0f},  {"Foun", 150.0f, -16.0f, 0.0f},
                  {"PetsRing", 30.0f, -20.0f, 0.0f},     {"WaterHouse", -100.0f, -24.0f, 90.0f}};
    for (const auto& p : sights) {
        // The offset is counted from the track at the same u, and the height comes from the same
        // function as the ground mesh, so the sights stand on the terrain.
        const float z = IntroTrackZ(p.u) + p.off;
        Place(p.prefab, Vector3(p.u, IntroGroundHeight(p.u, z), z), p.yaw, 1.0f);
    }
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    // A theme outside 1 to 3 falls back to the first car model, so the prefab name is always one
    // of three.
    const std::string model = "Coaster" + std::to_string(theme >= 1 && theme <= 3 ? theme : 1);
    GameObject* cam = SceneCamera(55.0f);

    GameObject* rideObj = GameObject::Create("IntroRide");
    auto* ride = rideObj->AddComponent<IntroRide>();
    // A copy, since the path is still needed below. It always holds 321 points, so taking its
    // front is valid.
    ride->path = path;
    ride->carSpacing = kCarSpacing;
    ride->railHeight = kCarOnRail;
    ride->cameraObj = cam;
    // The cars all start on the first point; the ride is given the spacing and rail height it
    // needs to set them out. A car that could not be made is left out of the list, so the list
    // holds no null entries.
    for (int c = 0; c < 3; ++c)
        if (GameObject* car = Place(model, path.front())) {
            car->name = "IntroCar" + std::to_string(c + 1);
            ride->cars.emplace_back(car);
        }

    Transform* canvas = ScreenCanvas("IntroCanvas");
    // Letterbox bars make it read as a film.
    for (float y : {0.0f, 1.0f}) {
        // Each bar is 120 high and its centre lies 60 in from its edge, so it sits flush with the
        // top or bottom of the canvas.
        Image* bar = UIFactory::CreateImage(y > 0 ? "BarTop" : "BarBottom", canvas, {0.5f, y},
                                            {0, y > 0 ? -60.0f : 60.0f}, {1920, 120}, Color(0, 0, 0, 1));
        bar->raycastTarget = false;
    }
    Text* caption = ShadowLabel("IntroCaption", canvas, FlowSceneUI::ThemeName(theme), 96, {0.5f, 0.5f},
                                {0, 300}, {1600, 140}, kGold);
    auto* captionGroup = caption->transform()->parent()->gameObject()->AddComponent<CanvasGroup>();
    // The fade-in waits a second before it starts; without this the caption would be fully visible
    // during that wait.
    captionGroup->alpha = 0.0f;
    Tween::Alpha(captionGroup, 1.0f, 1.2f).SetDelay(1.0f).SetEase(EaseType::linear);
    // The caption fades in from 1.0 to 2.2 seconds and out from 6.0 to 7.2. This second tween is
    // marked as not exclusive because it shares the group with the first, which still has to run.
    Tween::Alpha(captionGroup, 0.0f, 1.2f).SetDelay(6.0f).SetEase(EaseType::linear).SetExclusive(false);

    GameObject* introObj = GameObject::Create("IntroScene");
    auto* intro = introObj->AddComponent<IntroScene>();
    introObj->AddComponent<NavigateBack>();
    Button* skip = PillButton("Skip", canvas, {1.0f, 0.0f}, {-190, 200}, {260, 100},
                              Color(0.1f, 0.12f, 0.2f, 0.85f), "Skip  >>", 44);
    Bind(skip, intro, "Skip", true);
    // Hidden at first; the intro controller holds it as skipbtn. The listener is already bound, so
    // showing the button is enough to make it work.
    skip->gameObject()->SetActive(false);
    intro->skipbtn = skip->gameObject();
    ride->intro = intro;
    FlowSceneUI::CreateFadeObject(canvas);
}

// Only stores the builders; nothing is built until a scene is loaded. Names and numbers are how
// scenes are told apart, and the level scenes take 6, 7 and 8, so a new entry needs values of its
// own.
void RegisterMenuScenes() {
    SceneManager::RegisterScene("Menu", 2, BuildMenuScene);
    SceneManager::RegisterScene("Settings", 3, BuildSettingsScene);
    SceneManager::RegisterScene("Entro_00", 12, BuildIntroScene);
}
