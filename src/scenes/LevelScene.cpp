#include "scenes/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/LevelContent.h"
#include "level/ReplayModule.h"
#include "level/ThemeLevel.h"
#include "ui/GameUI.h"
#include "content/LevelContentBuilder.h"
#include "content/models/ModelParts.h"
#include "level/CrashPopupHandler.h"
#include "level/GameManager.h"
#include "level/MarlowindTimer.h"
#include "level/OnMouseDownBtn.h"
#include "level/PrefKeys.h"
#include "level/SpeedControl.h"
#include "menus/MArlowindLevelComparison.h"
#include "menus/PauseOnQuit.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/BelowTopBanner.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/KeepClear.h"
#include "track/TrackCart.h"

namespace tt = TarWhistle::Track;

namespace {

struct PartEntry {
    std::string name;
    int order;
    uint64_t added;
    LevelScenePart build;
};

// Each engine has its own parts: what one test or run adds never shapes the next one's levels.
struct LevelSceneParts {
    std::vector<PartEntry> parts;
    uint64_t nextAdded = 0;
};

std::vector<PartEntry>& Parts() { return EngineLocal<LevelSceneParts>().parts; }

// Runs the parts' after-awake calls: made last in the build, so every earlier component is awake.
class LevelSceneAwakeHooks : public Behaviour {
public:
    std::vector<std::function<void()>> calls;
    LevelSceneAwakeHooks() { SetCallbacks(0); }
    void Awake() override {
        auto run = std::move(calls);
        calls.clear();
        for (auto& fn : run)
            if (fn) fn();
    }
};

// HUD colours: bright and saturated so they read over any sky.
constexpr Color kInk = GameUI::kHudInk;
constexpr Color kPanel = GameUI::kHudPanel;
using GameUI::kBlue;
using GameUI::kGold;
using GameUI::kGreen;
using GameUI::kOrange;
using GameUI::kPurple;
using GameUI::kRed;

using FlowSceneUI::RoundSprite;

constexpr float kOutline = 3.0f;  // canvas units of dark rim round HUD labels

// Corner radius for an element: half the short side up to a cap, so small buttons are pills and
// circles while big panels keep modest corners.
float CornerFor(const Vector2& size) {
    return std::min(std::min(size.x, size.y) * 0.5f, 48.0f);
}

Image* Panel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
             const Vector2& size, const Color& color) {
    Image* img = UIFactory::CreateImage(name, parent, anchor, pos, size, color);
    img->sprite = RoundSprite(size, CornerFor(size));
    return img;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
            const Vector2& anchor, const Vector2& pos, const Vector2& box,
            const Color& color = Color::white) {
    Text* t = UIFactory::CreateText(name, parent, text, size, anchor, pos, box);
    t->bold = true;
    t->color = color;
    // Bright faces and the scene behind them are too light for white text alone.
    t->outlineWidth = kOutline;
    return t;
}

// The shared pill, with the HUD's outline so its label reads over any sky.
Button* RoundButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                    const Vector2& size, const Color& color, const std::string& label, int fontSize = 48) {
    Button* b = GameUI::RoundButton(name, parent, anchor, pos, size, color, label, fontSize);
    if (auto* txt = b->GetComponentInChildren<Text>(true)) txt->outlineWidth = kOutline;
    return b;
}

// A pause-page style button: taps go through OnMouseDownBtn, which acts by the object's name.
OnMouseDownBtn* NamedButton(const std::string& name, Transform* parent, const Vector2& pos,
                            const Vector2& size, const Color& color, const std::string& label,
                            int fontSize = 52) {
    Button* b = RoundButton(name, parent, {0.5f, 0.5f}, pos, size, color, label, fontSize);
    auto* handler = b->gameObject()->AddComponent<OnMouseDownBtn>();
    Ref<OnMouseDownBtn> ref(handler);
    b->onClick.AddPersistentListener([ref] {
        if (OnMouseDownBtn* h = ref.get()) h->OnMouseDown();
    });
    return handler;
}

GameObject* Prompt(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                   const std::string& text, const Color& color) {
    Image* bg = Panel(name, parent, anchor, pos, {760, 150}, Color(color.r, color.g, color.b, 0.92f));
    Label("Text", bg->transform(), text, 56, {0.5f, 0.5f}, {0, 0}, {720, 130});
    bg->gameObject()->SetActive(false);
    return bg->gameObject();
}

GameObject* Banner(const std::string& name, Transform* parent, const std::string& text, const Color& color) {
    RectTransform* root = UIFactory::CreateRect(name, parent);
    root->Stretch();
    Image* strip = Panel("crashTitle", root->transform(), {0.5f, 0.5f}, {0, 120}, {1300, 230}, color);
    Label("Text", strip->transform(), text, 120, {0.5f, 0.5f}, {0, 0}, {1260, 200});
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

void BuildHud(LevelSceneRefs& r) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas", 10);
    r.canvas = canvas->gameObject();
    Transform* ct = canvas->transform();

    RectTransform* hud = UIFactory::CreateRect("HUD", ct);
    hud->Stretch();
    r.HUD = hud->gameObject();

    // The driving controls are the train part's; pause and camera sit in the top-left corner, kept below
    // the full-width banner the level shows (positions here are for a screen with no banner).
    Button* pause = RoundButton(LevelHud::pauseButton, hud->transform(), {0.0f, 1.0f}, {110, -110},
                                {150, 150}, kOrange, "II", 64);
    pause->gameObject()->AddComponent<BelowTopBanner>();
    pause->onClick.AddPersistentListener([] {
        if (GameManager* gm = GameManager::_instance) gm->PauseGame();
    });
    Button* cam = RoundButton(LevelHud::cameraButton, hud->transform(), {0.0f, 1.0f}, {290, -110}, {150, 150},
                              kBlue, "CAM", 40);
    cam->onClick.AddPersistentListener([] {
        if (GameManager* gm = GameManager::_instance) gm->ChangeCam();
    });
    cam->gameObject()->AddComponent<BelowTopBanner>();

    // The timer stays on screen through station stops, so it is not part of the HUD; it too clears the
    // top banner.
    Image* timerBg =
        Panel(LevelHud::timer, ct, {0.5f, 1.0f}, {0, -95}, {340, 130}, Color(kInk.r, kInk.g, kInk.b, 0.85f));
    r.timer = timerBg->gameObject();
    r.timer->AddComponent<BelowTopBanner>();
    r.timerText =
        Label("TimerText", timerBg->transform(), "0:00", 80, {0.5f, 0.5f}, {0, 0}, {320, 120}, kGold);
    r.marlowindTimer = r.timer->AddComponent<MarlowindTimer>();
    r.marlowindTimer->timerTxt = r.timerText;
    r.timer->SetActive(false);

    // Lesson hands and tilt prompts.
    r.handStopAnimation = Prompt("handStopAnimation", ct, {0.5f, 0.0f}, {0, 330}, "Tap BRAKE to stop!", kRed);
    r.trackSwitchHandAnim =
        Prompt("trackSwitchHandAnim", ct, {0.5f, 0.0f}, {0, 330}, "Tap SWITCH to change track!", kPurple);
    r.ShowTiltpop = Prompt("ShowTiltpop", ct, {0.5f, 0.5f}, {0, 220}, "Tilt your phone to lean!", kBlue);
    r.RightTilt_Help = Prompt("RightTilt_Help", ct, {1.0f, 0.5f}, {-420, 120}, "Tilt RIGHT  >>", kGreen);
    r.LeftTilt_Help = Prompt("LeftTilt_Help", ct, {0.0f, 0.5f}, {420, 120}, "<<  Tilt LEFT", kGreen);

    // The AI cart popup: its OK button closes it and gives the train back.
    RectTransform* ai = UIFactory::CreateRect(LevelHud::aiHelpPopUp, ct);
    ai->Stretch();
    UIFactory::CreateImage("Dim", ai->transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080}, Color(0, 0, 0, 0.55f))
        ->rectTransform()
        ->Stretch();
    Image* aiPanel = Panel("Panel", ai->transform(), {0.5f, 0.5f}, {0, 0}, {1100, 560}, kPanel);
    Label("Title", aiPanel->transform(), "WATCH OUT!", 90, {0.5f, 1.0f}, {0, -90}, {1000, 120}, kGold);
    Text* body = Label("Body", aiPanel->transform(),
                       "Another cart is on the track ahead.\nBrake and keep your distance!", 48, {0.5f, 0.5f},
                       {0, 10}, {1000, 160});
    body->bold = false;
    OnMouseDownBtn* close =
        NamedButton("closeAiHelp", aiPanel->transform(), {0, -180}, {360, 130}, kGreen, "OK");
    r.aiHelpPopUp = ai->gameObject();
    r.okBtn = close->gameObject();
    r.aiHelpPopUp->SetActive(false);

    // Banners for a crash and a time-out; DRIVE gives them their slide.
    r.crashPopup = Banner("CrashPopup", ct, "CRASHED!", kRed);
    r.timeoutPopup = Banner("TimeoutPopup", ct, "TIME UP!", kOrange);

    // Pause page.
    RectTransform* page = UIFactory::CreateRect(LevelHud::pausePage, ct);
    page->Stretch();
    // Stretched, so it covers windows of any shape.
    UIFactory::CreateImage("Dim", page->transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080}, Color(0, 0, 0, 0.6f))
        ->rectTransform()
        ->Stretch();
    // The page shows the medium rectangle: the panel keeps to one side of it.
    Image* panel = Panel("Panel", page->transform(), {0.5f, 0.5f}, {0, 0}, {700, 780}, kPanel);
    panel->gameObject()->AddComponent<AdSafeArea>();
    Transform* pt = panel->transform();
    Label("Title", pt, "PAUSED", 90, {0.5f, 1.0f}, {0, -95}, {480, 130}, kGold);
    NamedButton("playBtn", pt, {0, 140}, {500, 130}, kGreen, "RESUME");
    NamedButton("retryBtn", pt, {0, -10}, {500, 130}, kBlue, "RETRY");
    NamedButton("homeBtn", pt, {0, -160}, {500, 130}, kPurple, "HOME");
    NamedButton("closePause", pt, {290, 330}, {110, 110}, kRed, "X", 56);
    OnMouseDownBtn* on = NamedButton("SOUNDON", pt, {0, -300}, {300, 96}, kGreen, "SOUND ON", 38);
    OnMouseDownBtn* off =
        NamedButton("SOUNDOFF", pt, {0, -300}, {300, 96}, Color::FromHex(0x6C757D), "SOUND OFF", 38);
    for (OnMouseDownBtn* b : {on, off}) {
        b->Sounon = on->gameObject();
        b->soundoff = off->gameObject();
    }
    const bool soundOn = PlayerPrefs::GetInt(PrefKeys::soundKey) == 0;
    on->gameObject()->SetActive(soundOn);
    off->gameObject()->SetActive(!soundOn);
    r.named["SOUNDON"] = on->gameObject();
    r.named["SOUNDOFF"] = off->gameObject();
    r.pausePage = page->gameObject();
    r.pausePage->SetActive(false);
}

void BuildCameras(LevelSceneRefs& r) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->keepWidthBelowAspect = FlowSceneUI::kRideViewAspect;
    camera->tallViewShift = 0.75f;  // the extra height of a phone held upright shows track, not sky
    camera->farClipPlane = 1500.0f;
    // Behind and above the start until the camera parts take over.
    const tt::SimpleTransform& s = r.trackStart;
    cam->transform()->SetPosition(s.position + s.rotation * Vector3(0.0f, 4.0f, -12.0f));
    cam->transform()->SetRotation(s.rotation * Quaternion::Euler(12.0f, 0.0f, 0.0f));
    r.maincamera = cam;
}

// First-ride welcome for theme 1 level 1, a row of flags at the start for every other level; the
// comparison component switches one of them on.
void BuildLevelComparison(LevelSceneRefs& r) {
    GameObject* welcome = Prompt("FirstRideWelcome", r.canvas->transform(), {0.5f, 1.0f}, {0, -450},
                                 "Welcome aboard! Hold GO to roll", kGreen);
    // Only a sign: taps go through it.
    if (auto* img = welcome->GetComponent<Image>()) img->raycastTarget = false;
    Object::Destroy(welcome, 8.0f);

    GameObject* flags = GameObject::Create("StartFlags");
    const tt::SimpleTransform& s = r.trackStart;
    flags->transform()->SetPosition(s.position);
    flags->transform()->SetRotation(s.rotation);
    MeshBuilder b;
    const Color cloth[] = {kRed, kGold, kBlue, kGreen, kPurple, kOrange};
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 4.5f : -4.5f;
        const float z = 14.0f + (i / 2) * 8.0f;  // past the station
        b.color = Color::FromHex(0xD9D9D9);
        b.AddCylinder(Vector3(side, 0, z), 0.08f, 5.0f, 8);
        b.color = cloth[i];
        b.AddBox(Vector3(side + (side > 0 ? -0.7f : 0.7f), 4.4f, z), Vector3(1.4f, 0.9f, 0.04f));
    }
    flags->AddComponent<MeshFilter>()->mesh = b.Build("StartFlags");
    flags->AddComponent<MeshRenderer>()->material = ModelParts::Painted();
    welcome->SetActive(false);
    flags->SetActive(false);

    auto* comparison = GameObject::Create("LevelComparison")->AddComponent<MArlowindLevelComparison>();
    comparison->objects1.emplace_back(welcome);
    comparison->objects2.emplace_back(flags);
    r.named["FirstRideWelcome"] = welcome;
    r.named["StartFlags"] = flags;
}

// Fills what the parts left empty from the scene itself, so a part need not report everything.
void FillFromScene(LevelSceneRefs& r) {
    if (!r.speedControl)
        if (GameObject* control = GameObject::Find("Control"))
            r.speedControl = control->GetComponent<SpeedControl>();
    if (r.carts.empty()) {
        for (tt::TrackCart* c : FindObjectsOfType<tt::TrackCart>(true))
            if (c->gameObject()->name.rfind("Cart", 0) == 0) r.carts.push_back(c);
        std::sort(r.carts.begin(), r.carts.end(), [](tt::TrackCart* a, tt::TrackCart* b) {
            const auto& na = a->gameObject()->name;
            const auto& nb = b->gameObject()->name;
            return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
        });
    }
    if (!r.driverCam) r.driverCam = GameObject::FindWithTag("driverCam");
}

// The prompts keep clear of the timer, the speed panel and of the prompts listed before them, whatever
// the window's shape and whichever banner is up.
void KeepPromptsClear(LevelSceneRefs& r) {
    std::vector<Ref<RectTransform>> avoid;
    auto add = [&avoid](GameObject* g) {
        if (RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr) avoid.emplace_back(rt);
    };
    add(r.timer);
    if (r.HUD)
        for (const char* name : {"Speedometer", "ThrottleFrame"})
            if (Transform* t = r.HUD->transform()->Find(name)) add(t->gameObject());
    for (GameObject* p : {r.Named("FirstRideWelcome"), r.handStopAnimation, r.trackSwitchHandAnim,
                          r.ShowTiltpop, r.RightTilt_Help, r.LeftTilt_Help}) {
        if (!p) continue;
        p->AddComponent<KeepClear>()->avoid = avoid;
        add(p);
    }
}

void WireController(LevelSceneRefs& r) {
    GameManager* gm = r.gameManager;
    gm->allCarts.clear();
    for (tt::TrackCart* c : r.carts) gm->allCarts.emplace_back(c);
    gm->speedControl = r.speedControl;
    gm->HUD = r.HUD;
    gm->pausePage = r.pausePage;
    gm->timer = r.timer;
    gm->crashPopupHandler = r.crashPopupHandler;
    gm->timeoutpopup = r.timeoutpopup;
    gm->cartcamera = r.cartcamera;
    gm->maincamera = r.maincamera;
    gm->aiHelpPopUp = r.aiHelpPopUp;
    gm->okBtn = r.okBtn;
    gm->handStopAnimation = r.handStopAnimation;
    gm->trackSwitchHandAnim = r.trackSwitchHandAnim;
    gm->ShowTiltpop = r.ShowTiltpop;
    gm->RightTilt_Help = r.RightTilt_Help;
    gm->LeftTilt_Help = r.LeftTilt_Help;
    gm->snowparticle = r.snowparticle;
    gm->encouragementTxt.clear();
    for (GameObject* t : r.encouragementTxt) gm->encouragementTxt.emplace_back(t);
    gm->rainPrefab = r.rainPrefab;
    gm->coasterHead = r.coasterHead;
}

}  // namespace

void AddLevelScenePart(std::string name, int order, LevelScenePart build) {
    auto& parts = Parts();
    std::erase_if(parts, [&](const PartEntry& p) { return p.name == name; });
    parts.push_back(PartEntry{std::move(name), order, EngineLocal<LevelSceneParts>().nextAdded++, std::move(build)});
    std::stable_sort(parts.begin(), parts.end(), [](const PartEntry& a, const PartEntry& b) {
        return a.order != b.order ? a.order < b.order : a.added < b.added;
    });
}

void RemoveLevelScenePart(const std::string& name) {
    std::erase_if(Parts(), [&](const PartEntry& p) { return p.name == name; });
}

std::vector<std::string> LevelScenePartNames() {
    std::vector<std::string> names;
    for (auto& p : Parts()) names.push_back(p.name);
    return names;
}

const LevelContent* LevelSceneRefs::Content() {
    if (!contentValid || contentName.empty()) return nullptr;
    if (!content)
        if (auto loaded = LevelContent::Load(contentName))
            content = std::make_shared<const LevelContent>(std::move(*loaded));
    return content.get();
}

std::string LevelSceneName(int theme) { return ThemeLevel::Scene(theme); }

void BuildLevelScene(Scene& /*scene*/, int theme) {
    BuildScope scope;  // the scene load opens one too; this keeps direct calls (tests) the same
    if (Engine* e = Engine::Current()) e->BeginLevel();
    LevelSceneRefs r;
    r.theme = theme;
    r.level = PlayerPrefs::GetInt(PrefKeys::selectedLevel);
    // From here on the level consumes input: it is recorded, or a replay armed for it takes over.
    ReplayModule::LevelStarted(theme, r.level);

    // The file is read here for where the track starts and how the sky looks; the controller creates
    // the content itself when it starts.
    r.contentName = GameManager::ContentName(theme, GameManager::ContentLevel(theme, r.level));
    if (!r.contentName.empty()) {
        if (auto content = LevelContent::Load(r.contentName)) {
            r.content = std::make_shared<const LevelContent>(std::move(*content));
            r.contentValid = true;
            r.trackStart = r.content->start;
            LevelContentBuilder::ApplyScenery(r.content->scenery);
        }
        auto* held = GameObject::Create("LevelContentFile")->AddComponent<SceneLevelContent>();
        held->name = r.contentName;
        held->content = r.content;
    }

    GameObject* gmObj = GameObject::Create("GameManager");
    r.gameManager = gmObj->AddComponent<GameManager>();
    gmObj->AddComponent<PauseOnQuit>();  // the back key toggles the pause page
    r.contentRoot = GameObject::Create("LevelProps");

    BuildCameras(r);
    BuildHud(r);
    BuildLevelComparison(r);

    // Copy first: a part may register another part.
    std::vector<PartEntry> parts = Parts();
    for (auto& p : parts)
        if (p.build) p.build(r);

    FillFromScene(r);
    KeepPromptsClear(r);
    WireController(r);
    if (!r.afterAwake.empty())
        GameObject::Create("LevelSceneHooks")->AddComponent<LevelSceneAwakeHooks>()->calls =
            std::move(r.afterAwake);
}

void RegisterLevelScenes() {
    LevelContentBuilder::RegisterLevelPrefabs();
    SceneManager::RegisterScene("InGame1", 6, [](Scene& s) { BuildLevelScene(s, 1); });
    SceneManager::RegisterScene("InGame2", 7, [](Scene& s) { BuildLevelScene(s, 2); });
    SceneManager::RegisterScene("InGame", 8, [](Scene& s) { BuildLevelScene(s, 3); });
}
