/*
 * Builds the level-selection and coaster-selection screens entirely in code, mixing canvas UI with
 * 3D tiles and showroom models. A scene builder first sets the global render settings, camera and
 * sun, then creates objects with their behaviours and stores references to the UI parts in those
 * behaviours. Button listeners then pass control to the menu components through Ref handles, which
 * they test before use. The level screen moves from a world menu to one of three theme panels,
 * while the coaster screen keeps a carousel, a price and a set of buttons in step. Objects that
 * refer to each other are linked only after all of them exist, so the order of the build steps
 * matters.
 */
#include "scenes/SelectionScenes.h"

#include <array>
#include <string>

#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "level/PrefKeys.h"
#include "menus/MenuMusic.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/LoadCurrentCart.h"
#include "menus/LoadCurrentLevel.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MenuClick.h"
#include "menus/ModeSelection.h"
#include "menus/SelectCoster.h"
#include "platform/core/Core.h"
#include "platform/input/Picking.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIFactory.h"
#include "scenes/FlowSceneUI.h"
#include "platform/ui/FocusNavigator.h"
#include "scenes/RideStatsUI.h"
#include "scenes/SelectionSceneUI.h"

using namespace SelectionSceneUI;

namespace {

constexpr Color kInk = Color::FromHex(0x14213D);
constexpr Color kGold = Color::FromHex(0xF4C542);
constexpr Color kGreen = Color::FromHex(0x2DB46A);
constexpr Color kBlue = Color::FromHex(0x3A86FF);
constexpr Color kOrange = Color::FromHex(0xFB8500);
constexpr Color kPurple = Color::FromHex(0x7B5EA7);
constexpr Color kRed = Color::FromHex(0xE63946);

// Three colours that go to the global render settings as one set, so a panel cannot change just
// part of the sky.
struct Sky {
    Color top, horizon, bottom;
};

// One row holds what varies between two themes in names and colours, so the panel and card
// builders can share their code. The scenery and the screen component are chosen separately, by
// theme number.
struct ThemeLook {
    const char* panel;   // the level panel's object name
    const char* button;  // its theme button's name
    const char* title;
    const char* tagline;
    Color card, tile, rim;
    Sky sky;
    Color ground;
};

// Theme numbers start at 1 and rows at 0, so theme 2 reads row 1. The order must match AddScreen,
// AddThemeScenery and the order in which the scene builder assigns the three panels; swapping rows
// alone would put one theme's title over another's scenery.
const std::array<ThemeLook, 3> kThemes = {{
    {"newtheme",
     "ClassicBtn",
     "Classic",
     "Loops by the fairground",
     Color::FromHex(0xE63946),
     Color::FromHex(0xEF476F),
     Color::FromHex(0x9D1C3A),
     {Color::FromHex(0x3D5A98), Color::FromHex(0xF7B267), Color::FromHex(0xF4845F)},
     Color::FromHex(0x7CB342)},
    {"mountaintheme",
     "MountainBtn",
     "Mountain",
     "Ride the icy peaks",
     Color::FromHex(0x3A86FF),
     Color::FromHex(0x4895EF),
     Color::FromHex(0x23408E),
     {Color::FromHex(0x1E3A8A), Color::FromHex(0xBDE0FE), Color::FromHex(0xE0F2FE)},
     Color::FromHex(0xE8F1F8)},
    {"parktheme",
     "ParkBtn",
     "Park",
     "Through the green valley",
     Color::FromHex(0x2DB46A),
     Color::FromHex(0x38B000),
     Color::FromHex(0x1B5E20),
     {Color::FromHex(0x4CC9F0), Color::FromHex(0xD8F3DC), Color::FromHex(0x95D5B2)},
     Color::FromHex(0x52B788)},
}};

const Sky kMenuSky{Color::FromHex(0x231942), Color::FromHex(0x5E548E), Color::FromHex(0x9F86C0)};
const Sky kShowroomSky{Color::FromHex(0x0B132B), Color::FromHex(0x3A506B), Color::FromHex(0x1C2541)};

// RenderSettings is global, so the last call wins and the sky stays until another panel is enabled
// or a scene builder sets it.
void ApplySky(const Sky& s) {
    RenderSettings::skyTop = s.top;
    RenderSettings::skyHorizon = s.horizon;
    RenderSettings::skyBottom = s.bottom;
}

// Gives the sky its panel's colours whenever the panel is shown.
class PanelSky : public Behaviour {
public:
    // Filled in by the builder right after the component is added; each panel carries its own
    // copy.
    Sky sky;
    PanelSky() { SetCallbacks(0); }
    // Driving the sky from enabling means whoever switches panels only has to activate one, and
    // going back to the world menu restores its sky the same way.
    void OnEnable() override { ApplySky(sky); }
};

// Turns a showroom model slowly about the vertical axis.
class Turntable : public Behaviour {
public:
    float degreesPerSecond = 22.0f;
    Turntable() { SetCallbacks(kUpdate); }
    void Update() override {
        // The step is scaled by frame time, so the speed does not depend on the frame rate: at 22
        // degrees per second a full turn takes about 16 seconds. The new yaw is multiplied on the
        // left, which turns the model about its parent's vertical axis and keeps the pose it
        // started with.
        transform()->localRotation =
            Quaternion::Euler(0.0f, degreesPerSecond * Time::deltaTime, 0.0f) * transform()->localRotation;
    }
};

// Mesh and material are shared pointers, so many objects can use one of each, as the ten level
// tiles do. The position is relative to the parent; a null parent is used for an object at the
// root of the scene.
GameObject* MeshObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& localPos = Vector3::zero) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = localPos;
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->material = std::move(material);
    return go;
}

std::shared_ptr<Material> Tinted(const Color& c, bool transparent) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->vertexColors = true;
    // A colour with alpha below 1, such as the 0.6 of the tile lock plate, needs this flag to show
    // what lies behind it.
    m->transparent = transparent;
    m->smoothness = 0.3f;
    return m;
}

GameObject* CreateCamera(const Vector3& position, const Quaternion& rotation, float fov, float farClip) {
    GameObject* cam = FlowSceneUI::CreateMainCamera(kInk);
    auto* camera = cam->GetComponent<Camera>();
    // The sky colours set by ApplySky are meant to fill the background, so the camera clears to
    // the skybox and not to the plain colour passed above.
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->fieldOfView = fov;
    camera->farClipPlane = farClip;
    cam->transform()->SetPosition(position);
    cam->transform()->SetRotation(rotation);
    return cam;
}

void CreateSun(const Vector3& euler, float intensity) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.9f, 1.0f);
    light->intensity = intensity;
}

// The fade on its own canvas above every other, so it covers the level panels' canvases too.
void CreateFade() {
    // The other canvases here use orders 0 and 1, so 100 leaves room for more layers under the
    // fade.
    Canvas* top = UIFactory::CreateCanvas("FadeCanvas", 100);
    FlowSceneUI::CreateFadeObject(top->transform());
}

Text* ScreenTitle(Transform* parent, const std::string& text, const Color& color) {
    // The text is returned so a caller can still adjust it; the coaster screen lowers the size to
    // 80 for its longer title.
    Text* t = FlowSceneUI::CreateTitle(parent, text, color);
    t->fontSize = 96;
    return t;
}

// ---------------------------------------------------------------- level selection

constexpr float kTileSpacing = 3.4f;  // world units between tile centres
// Used both to centre the strip and to tell the screen how many tiles it shows, so the two cannot
// drift apart.
constexpr int kTilesInView = 4;
constexpr int kTiles = 10;

// A theme card: a big rounded button with the theme's name, and a lock cover over it.
Button* ThemeCard(Transform* parent, int theme, float x, GameObject*& lock) {
    // The theme is 1, 2 or 3; it is not checked, and another value would read outside the table.
    const ThemeLook& look = kThemes[theme - 1];
    const Vector2 size{500, 620};
    Button* card = PillButton(look.button, parent, {0.5f, 0.5f}, {x, -40}, size, look.card, "", 40);
    // The sprite is replaced by one cut for this size with corner radius 48. The lock cover uses
    // the same size and radius, so it hides the card right up to its corners.
    card->GetComponent<Image>()->sprite = RoundSprite(size, 48);
    Transform* ct = card->transform();
    Image* band = Panel("Band", ct, {0.5f, 1.0f}, {0, -120}, {440, 150}, Color(1, 1, 1, 0.18f), 30);
    // Decoration does not take the tap, which is meant for the card's button.
    band->raycastTarget = false;
    Label("Number", ct, std::to_string(theme), 120, {0.5f, 1.0f}, {0, -120}, {440, 150});
    Label("Name", ct, look.title, 76, {0.5f, 0.5f}, {0, 20}, {460, 100});
    Text* tag = Label("Tagline", ct, look.tagline, 34, {0.5f, 0.5f}, {0, -60}, {460, 60},
                      Color(1, 1, 1, 0.9f), false);
    tag->raycastTarget = false;
    Image* pill = Panel("LevelsPill", ct, {0.5f, 0.0f}, {0, 90}, {300, 80}, Color(0, 0, 0, 0.25f), 40);
    pill->raycastTarget = false;
    Label("Levels", pill->transform(), "10 LEVELS", 36, {0.5f, 0.5f}, {0, 0}, {300, 80});

    // Taps on a locked card still reach the button, which ignores them.
    Image* cover = Panel("lock" + std::to_string(theme), ct, {0.5f, 0.5f}, {0, 0}, size,
                         Color(0.06f, 0.06f, 0.1f, 0.9f), 48);
    cover->raycastTarget = false;
    Image* pad = UIFactory::CreateImage("Padlock", cover->transform(), {0.5f, 0.5f}, {0, 40}, {150, 188},
                                        Color::FromHex(0xF1F1F1));
    pad->sprite = PadlockSprite();
    pad->raycastTarget = false;
    // The hint names the world that comes before: card 2 asks for Classic and card 3 for Mountain.
    // It is a child of the cover, so it disappears together with it.
    Text* hint = Label("Hint", cover->transform(),
                       "Finish 2 levels of\n" + std::string(theme == 2 ? "Classic" : "Mountain"), 34,
                       {0.5f, 0.5f}, {0, -140}, {460, 100}, Color(1, 1, 1, 0.95f), false);
    hint->raycastTarget = false;
    // Handed back through the reference parameter, because the caller keeps the cover to show or
    // hide it while the card itself is the return value.
    lock = cover->gameObject();
    return card;
}

// The scenery behind a theme's tiles.
void AddThemeScenery(Transform* root, int theme) {
    const ThemeLook& look = kThemes[theme - 1];
    auto painted = ModelParts::Painted();
    MeshBuilder ground;
    ground.color = look.ground;
    // The box is one unit thick and centred half a unit down, so its top is at local height 0.
    // Placed at −6.5, the ground surface then meets the height at which the props and peaks stand;
    // change that number in all of them together.
    ground.AddBox(Vector3(0, -0.5f, 0), Vector3(400, 1, 300));
    MeshObject("Ground", root, ground.Build("SelectionGround" + std::to_string(theme)), painted,
               Vector3(0, -6.5f, 140));
    // Places one prop under the theme's root, so it is hidden and shown with the panel. A prefab
    // that is not registered is skipped, leaving a gap in the scenery but a working screen.
    auto place = [&](const char* prefab, const Vector3& pos, float yaw, float scale) {
        if (!Resources::HasPrefab(prefab)) return;
        GameObject* g = Resources::Instantiate(prefab);
        g->transform()->SetParent(root, false);
        g->transform()->localPosition = pos;
        g->transform()->localRotation = Quaternion::Euler(0, yaw, 0);
        g->transform()->localScale = Vector3::one * scale;
    };
    if (theme == 1) {
        place("Ferriswheel", {-26, -6.5f, 60}, 20, 1.6f);
        place("RolateSwing", {28, -6.5f, 55}, -30, 1.4f);
        // Six trees at x −40, −24 and so on up to 40, each turned 40 degrees more than the last so
        // that they do not look identical.
        for (int i = 0; i < 6; ++i) place("TreeRound", {-40.0f + i * 16.0f, -6.5f, 90}, i * 40.0f, 1.5f);
    } else if (theme == 2) {
        MeshBuilder peaks;
        const float xs[] = {-90, -45, 0, 45, 95};
        const float hs[] = {55, 75, 60, 85, 50};
        for (int i = 0; i < 5; ++i) {
            peaks.color = Color::FromHex(0x6C7A89);
            peaks.AddCone(Vector3(xs[i], 0, 0), hs[i] * 0.8f, hs[i], 7);
            peaks.color = Color::FromHex(0xF8FBFF);
            // The snow cap continues the slope of the rock. At 62% of the height the cone has 38%
            // of its radius and height left: a peak of 75 has base radius 60, and its cap starts
            // at 46.5 with radius 22.8 and height 28.5, ending at the same tip. The two factors
            // must add up to 1.
            peaks.AddCone(Vector3(xs[i], hs[i] * 0.62f, 0), hs[i] * 0.8f * 0.38f, hs[i] * 0.38f, 7);
        }
        MeshObject("Peaks", root, peaks.Build("SelectionPeaks"), painted, Vector3(0, -6.5f, 170));
        // The remainder of i / 2 staggers the pines in two rows, at depths 70 and 82.
        for (int i = 0; i < 8; ++i)
            place("TreePine", {-48.0f + i * 13.0f, -6.5f, 70.0f + (i % 2) * 12.0f}, 0, 1.6f);
    } else {
        place("Foun", {0, -6.5f, 50}, 0, 1.6f);
        place("PetsRing", {-30, -6.5f, 62}, 15, 1.4f);
        // Odd steps give round trees and even ones pines, while the remainder of i / 3 spreads
        // them over depths 85, 93 and 101.
        for (int i = 0; i < 9; ++i)
            place(i % 2 ? "TreeRound" : "TreePine", {-55.0f + i * 14.0f, -6.5f, 85.0f + (i % 3) * 8.0f},
                  i * 30.0f, 1.7f);
    }
}

// The concrete component differs by theme, but the builder works only with the common base. Theme
// 3 is the default case, so every path returns a screen.
ThemeLevelScreen* AddScreen(GameObject* root, int theme) {
    switch (theme) {
        case 1:
            return root->AddComponent<MarlowindLevelSelection>();
        case 2:
            return root->AddComponent<LevelThemeMountain>();
        default:
            return root->AddComponent<LevelthemPark>();
    }
}

// Builds one world's complete screen under a single root: header, buttons, tile strip, best times
// and scenery. The fields that point to the other panels stay unset here, as those panels may not
// exist yet.
ThemeLevelScreen* BuildThemePanel(int theme) {
    const ThemeLook& look = kThemes[theme - 1];
    GameObject* root = GameObject::Create(look.panel);
    root->AddComponent<PanelSky>()->sky = look.sky;
    ThemeLevelScreen* screen = AddScreen(root, theme);
    // The listeners below hold this handle and not the raw pointer, so a tap after the screen is
    // gone does nothing.
    Ref<ThemeLevelScreen> ref(screen);

    // UI over the strip: no backdrop, so the 3D tiles show and take taps.
    Canvas* ui = UIFactory::CreateCanvas(std::string(look.panel) + "UI", 1);
    ui->transform()->SetParent(root->transform(), false);
    Transform* ut = ui->transform();
    Image* header = Panel("Header", ut, {0.5f, 1.0f}, {0, -130}, {900, 170},
                          Color(look.rim.r, look.rim.g, look.rim.b, 0.92f), 60);
    header->raycastTarget = false;
    Label("Title", header->transform(), std::string(look.title) + " World", 84, {0.5f, 0.5f}, {0, 14},
          {880, 110});
    Label("Subtitle", header->transform(), "Pick a level", 34, {0.5f, 0.5f}, {0, -50}, {880, 50},
          Color(1, 1, 1, 0.85f), false);
    screen->totalCoinsTxt = CoinCounter("Coins", ut, {1.0f, 1.0f}, {-220, -90});
    Button* back = PillButton("LevelBack", ut, {0.0f, 1.0f}, {110, -100}, {140, 140}, kOrange, "<", 70);
    back->onClick.AddPersistentListener([ref] {
        if (ThemeLevelScreen* s = ref.get()) s->LoadMenu();
    });
    Button* prev = PillButton("preLevels", ut, {0.5f, 0.0f}, {-170, 110}, {220, 120}, look.rim, "<<", 60);
    prev->onClick.AddPersistentListener([ref] {
        if (ThemeLevelScreen* s = ref.get()) s->preLevels();
    });
    Button* next = PillButton("nextLevels", ut, {0.5f, 0.0f}, {170, 110}, {220, 120}, look.rim, ">>", 60);
    next->onClick.AddPersistentListener([ref] {
        if (ThemeLevelScreen* s = ref.get()) s->nextLevels();
    });

    // The 3D strip of tiles.
    GameObject* strip = GameObject::Create("allLevels", root->transform());
    // Centres the first four tiles on the camera's x. Their centres span 3 × 3.4 = 10.2 units, so
    // the strip starts at −5.1 and the tiles stand at −5.1, −1.7, 1.7 and 5.1.
    screen->stripOrigin = Vector3(-kTileSpacing * (kTilesInView - 1) * 0.5f, -0.3f, 0.0f);
    // The screen gets the same spacing and count the strip is built with, so that paging can land
    // exactly on tile positions.
    screen->tileSpacing = kTileSpacing;
    screen->tilesInView = kTilesInView;
    strip->transform()->localPosition = screen->stripOrigin;
    screen->allLevels = strip;
    auto painted = ModelParts::Painted(0.5f);
    // Face and rim colours are the same for every tile of a theme, so the mesh is built once and
    // shared; only the number meshes differ.
    auto tileMesh = TileMesh(look.tile, look.rim);
    auto padMesh = PadlockMesh(Color::FromHex(0xF4C542), Color::FromHex(0xC9CED6));
    MeshBuilder plate;
    plate.AddBox(Vector3::zero, Vector3(2.62f, 2.62f, 0.05f));
    auto plateMesh = plate.Build("TileLockPlate");
    auto plateMat = Tinted(Color(0.05f, 0.05f, 0.1f, 0.6f), true);
    // Tile i holds level i + 1 and stands 3.4 × i along the strip, so level 10 is at local x 30.6,
    // well outside the first view.
    for (int i = 0; i < kTiles; ++i) {
        const int level = i + 1;
        GameObject* tile = MeshObject("Level" + std::to_string(level), strip->transform(), tileMesh, painted,
                                      Vector3(kTileSpacing * i, 0, 0));
        auto* box = tile->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2.8f, 2.8f, 0.5f));
        // The collider starts disabled, like the tap component below, so merely building a tile
        // does not make its level playable. Both have to be enabled before a tap can load it.
        box->SetEnabled(false);
        tile->AddComponent<FocusTarget>();  // the D-pad can reach it as a finger can
        auto* tap = tile->AddComponent<LoadCurrentLevel>();
        tap->currentLevel = level;
        tap->SetEnabled(false);
        // The layers step towards the camera, which looks along +Z: number at −0.36, dark plate at
        // −0.47, padlock at −0.7. The plate therefore dims the number while the padlock stays
        // bright; changing one depth can break that order.
        MeshObject("Number", tile->transform(), NumberMesh(level, 1.3f, Color::white), painted,
                   Vector3(0, -0.08f, -0.36f));
        // An empty parent for plate and padlock, so one switch shows or hides the whole lock.
        GameObject* lock = GameObject::Create("Lock" + std::to_string(level), tile->transform());
        MeshObject("Cover", lock->transform(), plateMesh, plateMat, Vector3(0, 0, -0.47f));
        GameObject* pad = MeshObject("Padlock", lock->transform(), padMesh, painted, Vector3(0, 0, -0.7f));
        pad->transform()->localScale = Vector3::one * 1.5f;
        // Both lists grow together, so index i always means level i + 1 in each. Adding to just
        // one would pair tiles with the wrong locks.
        screen->levels.emplace_back(tile);
        screen->levelsL.emplace_back(lock);
    }
    std::vector<GameObject*> tiles;
    for (auto& t : screen->levels) tiles.push_back(t.get());
    RideStatsUI::AddTileBestTimes(ut, theme, tiles);
    AddThemeScenery(root->transform(), theme);
    // Panels start hidden because the world menu comes first. This is done once the whole panel is
    // built; activating the root later brings up tiles, UI and sky in one go.
    root->SetActive(false);
    return screen;
}

}  // namespace

// Creates the world menu first, then the three theme panels, then links them, and finally adds the
// cards, whose listeners need the finished menu component.
void BuildLevelSelectionScene(Scene&) {
    MenuMusic::Ensure();  // the menus' music carries on between menu screens
    // One known prefab stands for the whole set, so the models are not registered again on a later
    // visit. This must come before the panels, since their scenery is skipped for prefabs that are
    // not registered.
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    BuildScope scope;
    RenderSettings::ambientLight = Color(0.55f, 0.56f, 0.62f, 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.85f, 0.88f, 0.95f, 1.0f);
    // The tiles are about 12 units away and stay clear of the fog. The mountain peaks, about 182
    // units from the camera, fall inside the range and look hazy, and the far clip of 600 lies
    // beyond the end of the fog.
    RenderSettings::fogStartDistance = 80.0f;
    RenderSettings::fogEndDistance = 400.0f;
    ApplySky(kMenuSky);
    CreateCamera(Vector3(0, 0, -12), Quaternion::identity, 40.0f, 600.0f);
    CreateSun({40, -25, 0}, 1.05f);

    // Theme selection.
    Canvas* canvas = UIFactory::CreateCanvas("LevelSelectionCanvas", 0);
    RectTransform* mode = UIFactory::CreateRect("modeselection", canvas->transform());
    mode->Stretch();
    // The menu has its own sky component, so coming back from a theme panel replaces that theme's
    // colours.
    mode->gameObject()->AddComponent<PanelSky>()->sky = kMenuSky;
    Transform* mt = mode->transform();
    ScreenTitle(mt, "Choose a World", kGold);
    auto* ms = mode->gameObject()->AddComponent<ModeSelection>();
    ms->modeselection = mode->gameObject();
    ms->totalCoinsTxt = CoinCounter("Coins", mt, {1.0f, 1.0f}, {-220, -90});
    Ref<ModeSelection> msRef(ms);
    Button* back = PillButton("backBtn", mt, {0.0f, 1.0f}, {110, -100}, {140, 140}, kOrange, "<", 70);
    back->onClick.AddPersistentListener([msRef] {
        if (ModeSelection* m = msRef.get()) m->LoadOnBack();
    });

    std::array<ThemeLevelScreen*, 3> screens{};
    for (int t = 1; t <= 3; ++t) screens[t - 1] = BuildThemePanel(t);
    ms->newtheme = screens[0]->gameObject();
    ms->mountaintheme = screens[1]->gameObject();
    ms->parktheme = screens[2]->gameObject();
    // Each screen needs all three panels and the menu to switch between them, so this waits until
    // the loop above has built the last one.
    for (ThemeLevelScreen* s : screens) {
        s->modeselection = mode->gameObject();
        s->newtheme = ms->newtheme;
        s->mountaintheme = ms->mountaintheme;
        s->parktheme = ms->parktheme;
    }

    for (int t = 1; t <= 3; ++t) {
        GameObject* lock = nullptr;
        // The cards stand at x −560, 0 and 560. At 500 wide this leaves 60 units between them.
        Button* card = ThemeCard(mt, t, (t - 2) * 560.0f, lock);
        // Covers are added in theme order, so theme t has index t − 1.
        ms->lockimages.emplace_back(lock);
        Ref<GameObject> cardRef(card->gameObject());
        // The listener does not check the lock itself. It asks the menu component to select the
        // theme, then looks at whether that panel is now active and treats the result as the
        // answer.
        card->onClick.AddPersistentListener([msRef, cardRef, t] {
            ModeSelection* m = msRef.get();
            if (!m) return;
            m->SelectLevel(t);
            GameObject* panel = m->PanelOf(t);
            if (panel && panel->activeSelf()) {
                // The menu is hidden only once the panel is up, so a refused tap never leaves an
                // empty screen.
                if (GameObject* sel = m->modeselection.get()) sel->SetActive(false);
            } else if (GameObject* c = cardRef.get()) {
                // The panel did not open, so the card gives a short bounce to show that the tap
                // was noticed.
                Tween::PunchScale(c, Vector3(0.08f, 0.08f, 0.0f), 0.4f);
            }
        });
    }
    CreateFade();
}

// ---------------------------------------------------------------- coaster selection

namespace {

// Sizes the name table and drives the build loop. The cost list must have the same number of
// entries, one per coaster.
constexpr int kCoasters = 5;
constexpr float kModelScale = 40.0f;
const std::array<const char*, kCoasters> kCoasterNames = {"CLASSIC", "ROCKET", "DRAGON", "MINE CART",
                                                          "SPORT"};

// The arrows: the carousel shows the next model, the model's LoadCurrentCart sets the buttons for the
// coaster reached, and the price follows. Each step starts from the coaster the carousel now shows, so
// the model, continueIndx, costindex and currentCoaster always name the same coaster, wrap-around
// included.
class CoasterArrows : public Behaviour {
public:
    // Both are set by the scene builder; if either is gone, Browse does nothing.
    Ref<SelectCoster> carousel;
    Ref<MarlowindCoasterSlection> screen;
    std::vector<Ref<LoadCurrentCart>> perModel;  // coaster k at k − 1

    CoasterArrows() { SetCallbacks(0); }

    void Browse(int step) {
        SelectCoster* c = carousel.get();
        MarlowindCoasterSlection* s = screen.get();
        // The arrows' state is tested before the click sound, so an ignored tap is silent and
        // changes nothing.
        if (!c || !s || !c->ArrowsOn()) return;
        MenuClick();
        if (step > 0)
            c->NextModel();
        else
            c->PreviousModel();
        // Read after the carousel has moved, so a wrap is already included. The carousel counts
        // from 0 and the coaster numbers from 1: index 2 gives coaster 3.
        const int k = c->_index + 1;
        if (k - 1 < static_cast<int>(perModel.size()))
            if (LoadCurrentCart* cart = perModel[k - 1].get()) {
                // For coaster 3, entry 2 of the list gets currentCart 3 and cartIndx 2. The values
                // are written afresh on every step, in either direction, so nothing left from an
                // earlier visit to this model can carry over.
                cart->currentCart = k;
                cart->cartIndx = k - 1;
                cart->CheckNextIndx();
            }
        if (step > 0) {
            // The cost index is set to the neighbour the step came from, then the matching check
            // is called. Reaching coaster 3 (cost index 2) starts from 1 going forward and from 3
            // going back. On a wrap the start lies just outside the list: −1 when going forward to
            // coaster 1, and 5 when going back to coaster 5.
            s->costindex = k - 2;
            s->CheckNextCoasterCost();
        } else {
            s->costindex = k;
            s->CheckPrevCoasterCost();
        }
    }
};

// The coaster's name, and the price row only while there is a price to pay.
class CoasterInfo : public Behaviour {
public:
    Ref<MarlowindCoasterSlection> screen;
    Ref<Text> nameText;
    Ref<GameObject> priceRow;
    Ref<GameObject> ownedBadge;
    // Runs every frame and reads the current state, so browsing, buying and unlocking need not
    // notify it.
    CoasterInfo() { SetCallbacks(kUpdate); }
    void Update() override {
        MarlowindCoasterSlection* s = screen.get();
        if (!s) return;
        const int k = s->continueIndx;
        const bool owned = MarlowindCoasterSlection::IsOwned(k);
        // Coaster numbers outside 1 to 5 give an empty name and so never index the table.
        if (Text* t = nameText.get())
            t->text = k >= 1 && k <= kCoasters ? std::to_string(k) + "  " + kCoasterNames[k - 1] : "";
        const Text* price = s->CoasterCostText.get();
        // Coaster 2 is unlocked by a video and not with coins, so it never shows a price, even
        // while not owned. The empty-text test also hides the row when no price has been written.
        if (GameObject* row = priceRow.get())
            row->SetActive(!owned && k != 2 && price && !price->text.empty());
        // The badge occupies the same spot as the price row. The row requires not owned and the
        // badge requires owned, so they cannot overlap; an unowned coaster 2 shows neither.
        if (GameObject* badge = ownedBadge.get()) badge->SetActive(owned);
    }
};

// Creates one row of the stats panel around height y and returns the coloured bar, whose fill the
// screen can set. The number's text comes back through the last parameter, since both are needed.
Image* StatBar(Transform* parent, const std::string& label, const std::string& barName,
               const std::string& textName, float y, const Color& color, Text*& valueText) {
    Label(label + "Label", parent, label, 36, {0.0f, 0.5f}, {150, y + 34}, {260, 50}, Color(1, 1, 1, 0.9f))
        ->alignment = TextAnchor::MiddleLeft;
    Image* back =
        Panel(barName + "Back", parent, {0.0f, 0.5f}, {215, y - 12}, {390, 34}, Color(0, 0, 0, 0.4f), 17);
    back->raycastTarget = false;
    Image* fill = UIFactory::CreateImage(barName, back->transform(), {0.5f, 0.5f}, {0, 0}, {380, 26}, color);
    fill->sprite = RoundSprite({380, 26}, 13);
    // A filled image is cut off at the value and not squeezed, so the rounded end at the start
    // keeps its shape. At 380 × 26 inside a 390 × 34 back, it leaves a border of 5 at the sides
    // and 4 above and below.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    valueText = Label(textName, parent, "", 36, {0.0f, 0.5f}, {440, y + 34}, {180, 50}, kGold);
    valueText->alignment = TextAnchor::MiddleRight;
    return fill;
}

}  // namespace

// Builds the showroom, then the five displays, then the UI, and last the behaviour that watches
// them. The screen component is created early so each later step can store its parts in it.
void BuildCoasterSelectionScene(Scene&) {
    MenuMusic::Ensure();  // the menus' music carries on between menu screens
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    BuildScope scope;
    RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.6f, 1.0f);
    // Fog is a global setting that the level screen switches on. The model stands about 361 units
    // from the camera, so fog ending at 400 would nearly hide it.
    RenderSettings::fog = false;
    ApplySky(kShowroomSky);
    // The camera looks along +X, so a model sliding in from z = −355 comes in from the right.
    // Aimed to the left of the model, so it stands right of the stats panel.
    const Vector3 focus(0, 42, 75);
    // Eye and focus share z 75, so the view runs straight along +X, tilted down by about 14
    // degrees. The model at z 0 is thus 75 units to the right of the line of sight.
    const Vector3 eye(-330, 125, 75);
    // The far clip must exceed the far edge of the floor: radius 900 plus the camera's 330 gives
    // 1230.
    CreateCamera(eye, Quaternion::LookRotation(focus - eye, Vector3::up), 34.0f, 1500.0f);
    CreateSun({45, 60, 0}, 1.15f);

    // Showroom: a turntable and a floor.
    auto painted = ModelParts::Painted(0.5f);
    // The builder's colour applies to the shapes added after it, so each colour is set before its
    // shape. All three end up in one mesh with one material.
    MeshBuilder floor;
    floor.color = Color::FromHex(0x1F2A44);
    floor.AddCylinder(Vector3(0, -12, 0), 900, 10, 48);
    floor.color = Color::FromHex(0x3A506B);
    floor.AddCylinder(Vector3(0, -6, 0), 95, 6, 48);
    floor.color = Color::FromHex(0xF4C542);
    floor.AddTorus(Vector3(0, 0, 0), 95, 1.6f, 64, 8);
    MeshObject("Turntable", nullptr, floor.Build("ShowroomFloor"), painted, Vector3::zero);

    GameObject* holder = GameObject::Create("MarlowindCoasterSlection");
    auto* screen = holder->AddComponent<MarlowindCoasterSlection>();
    auto* carousel = holder->AddComponent<SelectCoster>();
    auto* arrows = holder->AddComponent<CoasterArrows>();
    arrows->carousel = carousel;
    arrows->screen = screen;
    // Indexed by coaster number minus 1, so coaster 3 costs 5000 coins. The zero for coaster 2
    // goes with its unlock by video.
    screen->allCost = {0, 0, 5000, 12000, 25000};

    auto padMesh = PadlockMesh(Color::FromHex(0xF4C542), Color::FromHex(0xC9CED6));
    std::vector<LoadCurrentCart*> carts;
    for (int k = 1; k <= kCoasters; ++k) {
        GameObject* display = GameObject::Create("CoasterDisplay" + std::to_string(k));
        const std::string prefab = "Coaster" + std::to_string(k);
        // A missing prefab is replaced by an empty object, so the displays keep their numbers and
        // the lists below stay aligned.
        GameObject* model =
            Resources::HasPrefab(prefab) ? Resources::Instantiate(prefab) : GameObject::Create(prefab);
        model->transform()->SetParent(display->transform(), false);
        model->transform()->localScale = Vector3::one * kModelScale;
        model->transform()->localRotation = Quaternion::Euler(0, -35, 0);
        // The turntable sits on the model and not on the display, so the model spins while its
        // display can be moved or switched off as a whole.
        model->AddComponent<Turntable>();
        // The lock is a sibling of the model, under the display: it follows the display but does
        // not spin with the turntable.
        GameObject* lock = MeshObject("CoasterLock" + std::to_string(k), display->transform(), padMesh,
                                      painted, Vector3(0, 80, 0));
        lock->transform()->localScale = Vector3::one * 26.0f;
        // The padlock mesh faces −Z and the camera stands on the −X side, so a quarter turn points
        // its front at the viewer.
        lock->transform()->localRotation = Quaternion::Euler(0, 90, 0);
        auto* cart = display->AddComponent<LoadCurrentCart>();
        cart->cartIndx = k;
        cart->currentCart = k;
        cart->lockImg = lock;
        carts.push_back(cart);
        // Only the first coaster is visible at the start, matching a browse that begins at number
        // 1.
        display->SetActive(k == 1);
        // The screen and the carousel get the same displays in the same order, and the lock list
        // follows it too, so one index means one coaster throughout.
        screen->allCarts.emplace_back(display);
        carousel->carts.emplace_back(display);
        screen->allCoasterLocks.emplace_back(lock);
    }
    // A second loop, because every cart gets the full list of displays, which is complete only
    // after the first.
    for (LoadCurrentCart* c : carts) {
        for (auto& d : screen->allCarts) c->cart.push_back(d);
        arrows->perModel.emplace_back(c);
    }

    // UI over the showroom.
    Canvas* canvas = UIFactory::CreateCanvas("CoasterSelectionCanvas", 0);
    Transform* ct = canvas->transform();
    ScreenTitle(ct, "Choose your Coaster", kGold)->fontSize = 80;
    screen->totalCoinsTxt = CoinCounter("Coins", ct, {1.0f, 1.0f}, {-300, -90});
    Ref<MarlowindCoasterSlection> sref(screen);
    // Connects a button to a member function of the screen. The listener holds a Ref, so it does
    // nothing once the screen is gone.
    auto bind = [sref](Button* b, void (MarlowindCoasterSlection::*fn)()) {
        b->onClick.AddPersistentListener([sref, fn] {
            if (MarlowindCoasterSlection* s = sref.get()) (s->*fn)();
        });
    };
    Button* addCoins = PillButton("addCoinsBtn", ct, {1.0f, 1.0f}, {-80, -90}, {100, 100}, kGreen, "+", 64);
    bind(addCoins, &MarlowindCoasterSlection::OpenCoinsPopup);
    bind(PillButton("backBtn", ct, {0.0f, 1.0f}, {110, -100}, {140, 140}, kOrange, "<", 70),
         &MarlowindCoasterSlection::LoadLevelSeletion);
    bind(PillButton("homeBtn", ct, {0.0f, 1.0f}, {280, -100}, {140, 140}, kPurple, "\u2302", 70),
         &MarlowindCoasterSlection::GoToHome);

    // Name and performance on the left.
    Image* stats =
        Panel("StatsPanel", ct, {0.0f, 0.5f}, {350, 10}, {600, 520}, Color(0.05f, 0.07f, 0.14f, 0.72f), 40);
    stats->raycastTarget = false;
    Transform* st = stats->transform();
    Text* name = Label("coasterName", st, "", 58, {0.5f, 1.0f}, {0, -60}, {560, 80}, Color::white);
    // Reused for all three bars: each StatBar call overwrites it, so it has to be stored in the
    // screen before the next call.
    Text* v = nullptr;
    screen->speed = StatBar(st, "Speed", "speed", "speedtext", 60, kRed, v);
    screen->speedtext = v;
    screen->accelerator = StatBar(st, "Acceleration", "accelerator", "accetext", -60, kBlue, v);
    screen->accetext = v;
    screen->grip = StatBar(st, "Grip", "grip", "griptext", -180, kGreen, v);
    screen->griptext = v;

    // Arrows at the sides of the model.
    constexpr float kModelX = 375.0f;  // canvas x of the model on screen
    // The arrows sit 440 units either side of the model's position, at x −65 and 815, so they
    // follow if that constant changes.
    Button* prev = PillButton("prevBtn", ct, {0.5f, 0.5f}, {kModelX - 440, 20}, {150, 150},
                              Color(1, 1, 1, 0.22f), "<", 80);
    Button* next = PillButton("nextBtn", ct, {0.5f, 0.5f}, {kModelX + 440, 20}, {150, 150},
                              Color(1, 1, 1, 0.22f), ">", 80);
    // The carousel gets the button objects themselves, while taps go to Browse, so that buttons
    // and price are updated along with the model.
    carousel->preivous = prev->gameObject();
    carousel->next = next->gameObject();
    Ref<CoasterArrows> aref(arrows);
    prev->onClick.AddPersistentListener([aref] {
        if (CoasterArrows* a = aref.get()) a->Browse(-1);
    });
    next->onClick.AddPersistentListener([aref] {
        if (CoasterArrows* a = aref.get()) a->Browse(+1);
    });

    // Price, buy, unlock and continue along the bottom.
    Image* priceRow = Panel("PriceRow", ct, {0.5f, 0.0f}, {kModelX, 260}, {380, 100},
                            Color(0.05f, 0.07f, 0.12f, 0.75f), 50);
    priceRow->raycastTarget = false;
    Image* coin =
        UIFactory::CreateImage("Coin", priceRow->transform(), {0.0f, 0.5f}, {55, 0}, {72, 72}, kGold);
    coin->sprite = CoinSprite();
    coin->raycastTarget = false;
    screen->CoasterCostText =
        Label("CoasterCostText", priceRow->transform(), "", 56, {0.5f, 0.5f}, {40, 0}, {260, 90}, kGold);
    screen->CoasterCostText->alignment = TextAnchor::MiddleLeft;
    Image* owned =
        Panel("OwnedBadge", ct, {0.5f, 0.0f}, {kModelX, 260}, {300, 90}, Color(0.18f, 0.7f, 0.42f, 0.9f), 45);
    owned->raycastTarget = false;
    Label("Text", owned->transform(), "OWNED", 50, {0.5f, 0.5f}, {0, 0}, {300, 90});

    // Buy, ride and unlock share one spot, so no more than one should be active at a time. The
    // screen receives all three objects to switch between them.
    Button* buy = PillButton("buyBtn", ct, {0.5f, 0.0f}, {kModelX, 130}, {420, 130}, kOrange, "BUY", 60);
    bind(buy, &MarlowindCoasterSlection::BuyCoaster);
    screen->buyBtn = buy->gameObject();
    Button* cont =
        PillButton("continueBtn", ct, {0.5f, 0.0f}, {kModelX, 130}, {420, 130}, kGreen, "RIDE!", 64);
    bind(cont, &MarlowindCoasterSlection::ContinueGame);
    screen->continueBtn = cont->gameObject();
    Button* unlock = PillButton("watchVideoToUnlockBtn", ct, {0.5f, 0.0f}, {kModelX, 130}, {560, 130},
                                kPurple, "WATCH VIDEO TO UNLOCK", 40);
    bind(unlock, &MarlowindCoasterSlection::WatchVideoForSecondCoaster);
    screen->watchVideoToUnlockBtn = unlock->gameObject();
    // Hidden from the start so that it does not cover the other two; it concerns coaster 2 alone.
    unlock->gameObject()->SetActive(false);

    // Added once the name, price row and badge exist, since it needs references to each of them.
    auto* info = holder->AddComponent<CoasterInfo>();
    info->screen = screen;
    info->nameText = name;
    info->priceRow = priceRow->gameObject();
    info->ownedBadge = owned->gameObject();

    // Coins popup.
    RectTransform* popup = UIFactory::CreateRect("watchVideoObj", ct);
    popup->Stretch();
    // Larger than the screen, so it darkens everything at any aspect ratio. Unlike the decorative
    // images, it keeps its raycast target on and stops taps from reaching the buttons behind the
    // popup.
    UIFactory::CreateImage("Dim", popup->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                           Color(0, 0, 0, 0.6f));
    Image* panel = Panel("watchVideoPopUp", popup->transform(), {0.5f, 0.5f}, {0, 0}, {980, 600},
                         Color::FromHex(0x264A73), 48);
    Transform* pt = panel->transform();
    Label("Title", pt, "Need more coins?", 72, {0.5f, 1.0f}, {0, -90}, {900, 100}, kGold);
    Image* big = UIFactory::CreateImage("Coin", pt, {0.5f, 0.5f}, {-150, 20}, {130, 130}, kGold);
    big->sprite = CoinSprite();
    Label("Amount", pt, "+1000", 84, {0.5f, 0.5f}, {70, 20}, {320, 120});
    bind(PillButton("watchVideoForCoinsBtn", pt, {0.5f, 0.0f}, {0, 110}, {600, 130}, kGreen, "WATCH VIDEO",
                    52),
         &MarlowindCoasterSlection::WatchVideoForCoins);
    Button* close = PillButton("closeCoinsBtn", pt, {1.0f, 1.0f}, {-30, -30}, {110, 110}, kRed, "X", 56);
    Ref<GameObject> popupRef(popup->gameObject());
    // Hides the whole popup, dim layer included; hiding just the inner panel would leave the
    // screen dark and blocked.
    close->onClick.AddPersistentListener([popupRef] {
        MenuClick();
        if (GameObject* p = popupRef.get()) p->SetActive(false);
    });
    screen->watchVideoObj = popup->gameObject();
    screen->watchVideoPopUp = panel->gameObject();
    // Switched off after its parts are built and handed to the screen, so the popup waits hidden
    // until it is opened.
    popup->gameObject()->SetActive(false);

    CreateFade();
}

// Gives the screen position of a level tile's centre, or nothing when there is no such tile, no
// camera, or the centre is not in view. Tiles are looked up by object name, so the names given in
// BuildThemePanel must keep the form "Level3".
std::optional<Vector2> LevelTileScreenPoint(int level) {
    GameObject* tile = GameObject::Find("Level" + std::to_string(level));
    Camera* cam = Camera::current();
    if (!tile || !cam) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(tile->transform()->position());
    // A depth of 0 or less means the point is not in front of the camera, where its x and y are
    // meaningless. The upper limits are exclusive: on a screen 1920 wide, 1919.5 is accepted and
    // 1920 is not.
    if (s.z <= 0.0f || s.x < 0 || s.y < 0 || s.x >= Screen::width || s.y >= Screen::height)
        return std::nullopt;
    return Vector2(s.x, s.y);
}

// Ties each scene's name and build index to its builder. This has to run before either scene is
// loaded.
void RegisterSelectionScenes() {
    SceneManager::RegisterScene("LevelSelection", kLevelSelectionBuildIndex, BuildLevelSelectionScene);
    SceneManager::RegisterScene("CoasterSelection", kCoasterSelectionBuildIndex, BuildCoasterSelectionScene);
}
