#include "scenes/ResultBackdrop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/models/ProceduralModels.h"
#include "level/CurrentCoasterCart.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/MenuSceneUI.h"

namespace {

constexpr float kRailY = 0.6f;       // metres: rail centre above the flat ground
constexpr float kCarOnRail = 0.05f;  // metres a car stands below the rail's centre line
constexpr float kCarSpacing = 2.9f;  // metres between car centres
constexpr int kCars = 3;

// Turns the camera slowly about the scene's centre, looking at it; game time, so a pause holds it.
class BackdropDrift : public Behaviour {
public:
    BackdropDrift() { SetCallbacks(kUpdate); }
    Vector3 centre;
    float radius = 14.0f, height = 4.0f;  // metres
    float angle = 0.0f, sway = 14.0f;     // degrees: where it starts, how far it swings each way
    float period = 24.0f;                 // s for one swing there and back
    float time = 0.0f;
    void Update() override {
        time += Time::deltaTime;
        Place();
    }
    void Place() {
        // A tall window sees less across: stand further back and aim above the train, so the scene
        // shows whole in the lower part of the screen, below the panel.
        const float tall = Screen::width > 0
                               ? std::max(0.0f, static_cast<float>(Screen::height) / Screen::width - 1.0f)
                               : 0.0f;
        const float r = radius * (1.0f + 0.9f * tall);
        const float a = (angle + sway * std::sin(time * 6.2831853f / period)) * Mathf::Deg2Rad;
        transform()->SetPosition(centre +
                                 Vector3(std::sin(a) * r, height * (1.0f + 0.5f * tall), -std::cos(a) * r));
        transform()->LookAt(centre + Vector3(0.0f, 1.2f + 4.0f * tall, 0.0f));
    }
};

GameObject* Place(const std::string& prefab, const Vector3& pos, const Quaternion& rot, float scale = 1.0f) {
    GameObject* go =
        Resources::HasPrefab(prefab) ? Resources::Instantiate(prefab, pos, rot, nullptr) : nullptr;
    if (go) go->transform()->localScale = Vector3(scale, scale, scale);
    return go;
}

GameObject* Place(const std::string& prefab, const Vector3& pos, float yaw = 0.0f, float scale = 1.0f) {
    return Place(prefab, pos, Quaternion::Euler(0.0f, yaw, 0.0f), scale);
}

// The sky, fog and ambient light of the level the player is on, read from its content.
void ThemeSky(int theme) {
    const int level = ThemeLevel::Get(theme) > 0 ? ThemeLevel::Get(theme)
                                                 : std::max(1, PlayerPrefs::GetInt(PrefKeys::selectedLevel));
    const std::string name = GameManager::ContentName(theme, GameManager::ContentLevel(theme, level));
    if (name.empty()) return;
    if (auto content = LevelContent::Load(name)) LevelContentBuilder::ApplyScenery(content->scenery);
}

void ThemeGround(int theme) {
    TerrainSettings s;
    s.size = 260.0f;
    s.resolution = 64;
    s.height = [](float x, float z) {
        const float d = std::hypot(x, z);
        const float k = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(30.0f, 70.0f, d));
        return k * DefaultTerrainHeight(x, z) * 1.5f;
    };
    if (theme == 2) {  // snow
        s.grass = Color::FromHex(0xF1F4F8);
        s.grassDark = Color::FromHex(0xD9E0EA);
        s.rock = Color::FromHex(0x8A8E96);
        s.sand = Color::FromHex(0xE3E8EF);
    } else if (theme == 3) {  // the park's paths and lawns
        s.grass = Color::FromHex(0x7DB356);
        s.grassDark = Color::FromHex(0x5E9A40);
        s.sand = Color::FromHex(0xE6D3B0);
    }
    GameObject* g = GameObject::Create("BackdropGround");
    g->AddComponent<MeshFilter>()->mesh = BuildTerrainPatch(s);
    auto m = std::make_shared<Material>();
    m->vertexColors = true;
    m->smoothness = 0.05f;
    g->AddComponent<MeshRenderer>()->material = m;
}

// Trees well back from the track, on both sides, leaving the camera's side open near the train.
void Trees(int theme) {
    const std::string pine = theme == 2 ? "TreePineSnow" : "TreePine";
    for (int i = 0; i < 46; ++i) {
        const float x = -70.0f + i * 3.1f;
        const bool far = i % 3 != 0;
        const float z = far ? 18.0f + std::fmod(i * 7.3f, 26.0f) : -(30.0f + std::fmod(i * 5.1f, 20.0f));
        Place(i % 4 == 0 && theme != 2 ? "TreeRound" : pine, Vector3(x, 0.0f, z), i * 37.0f,
              0.9f + std::fmod(i * 0.13f, 0.5f));
    }
}

std::string TrainModel() {
    return "Coaster" + std::to_string(CurrentCoasterCart::ChosenModel() + 1);
}

void Train(float frontX) {
    const std::string model = TrainModel();
    for (int c = 0; c < kCars; ++c)
        if (GameObject* car =
                Place(model, Vector3(frontX - c * kCarSpacing, kRailY - kCarOnRail, 0.0f), 90.0f))
            car->name = "BackdropCar" + std::to_string(c + 1);
}

// The whole rail with the theme's platform and the train standing at it.
void TrainAtPlatform(int theme) {
    std::vector<Vector3> line;
    for (float x = -70.0f; x <= 70.0f; x += 1.0f) line.emplace_back(x, kRailY, 0.0f);
    MenuSceneUI::TrackPiece("BackdropTrack", line, false);
    // The platform behind the train, so its posts stand clear of the camera's view of the cars.
    Place(theme == 2   ? "StationSnow"
          : theme == 3 ? "StationPark"
                       : "Station",
          Vector3(-6.0f, 0.0f, 5.0f), 0.0f);
    Train(3.0f);
}

void Parked(int theme) {
    TrainAtPlatform(theme);
    // The park the ride ended at.
    const struct {
        const char* prefab;
        Vector3 at;
        float yaw;
    } sights[] = {{"Ferriswheel", {-16, 0, 26}, 20.0f},
                  {"Jintwheel", {20, 0, 30}, -30.0f},
                  {"RolateSwing", {-34, 0, 14}, 0.0f},
                  {"Foun", {8, 0, 14}, 0.0f},
                  {"PetsRing", {34, 0, 12}, 0.0f}};
    for (const auto& s : sights) Place(s.prefab, s.at, s.yaw);
    ParticleSystem* fx = ParticlePresets::Create("BackdropCelebration", &ParticlePresets::Celebration);
    fx->transform()->SetPosition(Vector3(0.0f, 12.0f, 14.0f));
}

void Derailed() {
    // The rail ends where the train left it; the lead car lies on its side past the break, the next one
    // is tipped half off, the last one still stands on the rail.
    std::vector<Vector3> line;
    for (float x = -70.0f; x <= -6.0f; x += 1.0f) line.emplace_back(x, kRailY, 0.0f);
    MenuSceneUI::TrackPiece("BackdropTrack", line, false);
    std::vector<Vector3> beyond;
    for (float x = 1.0f; x <= 70.0f; x += 1.0f) beyond.emplace_back(x, kRailY, 0.0f);
    MenuSceneUI::TrackPiece("BackdropTrackBeyond", beyond, false);
    const std::string model = TrainModel();
    const struct {
        Vector3 at;
        Vector3 euler;
    } wreck[] = {{{-2.5f, 0.55f, 2.6f}, {10.0f, 140.0f, 82.0f}},
                 {{-6.6f, 0.45f, 1.4f}, {-18.0f, 62.0f, -34.0f}},
                 {{-10.6f, kRailY - kCarOnRail, 0.0f}, {0.0f, 90.0f, 6.0f}}};
    int n = 0;
    for (const auto& w : wreck)
        if (GameObject* car = Place(model, w.at, Quaternion::Euler(w.euler.x, w.euler.y, w.euler.z)))
            car->name = "BackdropCar" + std::to_string(++n);
    ParticleSystem* smoke = ParticlePresets::Create("BackdropSmoke", &ParticlePresets::Dust);
    smoke->transform()->SetPosition(Vector3(-3.0f, 0.3f, 2.0f));
    ParticleSystem* sparks = ParticlePresets::Create("BackdropSparks", &ParticlePresets::CrashSparks);
    sparks->transform()->SetPosition(Vector3(-2.5f, 1.0f, 2.6f));
}

void Station(int theme) { TrainAtPlatform(theme); }

}  // namespace

GameObject* BuildResultBackdrop(int theme, BackdropScene scene) {
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    if (theme < 1 || theme > 3) theme = 1;
    MenuSceneUI::DaylightScene();
    ThemeSky(theme);
    ThemeGround(theme);
    Trees(theme);
    switch (scene) {
        case BackdropScene::Parked:
            Parked(theme);
            break;
        case BackdropScene::Derailed:
            Derailed();
            break;
        case BackdropScene::Station:
            Station(theme);
            break;
    }
    GameObject* cam = MenuSceneUI::SceneCamera(50.0f);
    auto* drift = cam->AddComponent<BackdropDrift>();
    drift->centre = Vector3(scene == BackdropScene::Derailed ? -5.0f : 0.0f, 0.0f, 0.0f);
    drift->angle = scene == BackdropScene::Derailed ? -15.0f : -20.0f;
    drift->Place();
    return cam;
}
