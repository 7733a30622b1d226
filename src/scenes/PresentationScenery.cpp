// The theme's look around the ride: light, sky and fog defaults, trees and rocks along the track, the
// start station, bystanders' park at the end of the ride.
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/GroundTiles.h"
#include "content/LevelContent.h"
#include "content/LevelGround.h"
#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StandardAnimators.h"
#include "platform/core/Core.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/PresentationSceneParts.h"
#include "presentation/ThemeDress.h"
#include "presentation/WeatherLight.h"
#include "scenes/LevelScene.h"

namespace tt = TarWhistle::Track;

namespace {

struct ThemeLook {
    Color skyTop, skyHorizon, skyBottom, ambient, fog;
    float fogStart, fogEnd;
    Color sun;
    float sunIntensity;
    Vector3 sunEuler;
    float pineShare;  // of the trees, how many are pines
    int rocksPerTen;  // rocks among every ten props
    std::vector<std::string> park;
    // Ground colours, the pine the theme grows, its station and its start platform's deck and trim.
    bool ownGround = false;  // the ground is rebuilt in the theme's colours, kept low along the track
    Color ground = Color::FromHex(0x6DA544), groundDark = Color::FromHex(0x4E8A34), groundRock = Color::FromHex(0x8C8478);
    Color supports = Color::FromHex(0xC9CDD2);  // the track's columns
    std::string pine = "TreePine", station = "Station";
    Color deck = Color::FromHex(0xD9D4C7), trim = Color::FromHex(0xE63946);
    int mountains = 0;           // snow-capped peaks ringed round the ride
    int lampsPerHundred = 0;     // lamp posts and bunting along every hundred metres of track
};

ThemeLook LookFor(int theme) {
    switch (theme) {
        case 2:  // mountains: cold light, pale haze, pines and boulders
            return {Color(0.36f, 0.52f, 0.78f, 1),
                    Color(0.86f, 0.90f, 0.95f, 1),
                    Color(0.70f, 0.72f, 0.74f, 1),
                    Color(0.50f, 0.54f, 0.62f, 1),
                    Color(0.84f, 0.88f, 0.93f, 1),
                    90.0f,
                    520.0f,
                    Color(1.0f, 0.97f, 0.92f, 1),
                    1.05f,
                    Vector3(38, 140, 0),
                    1.0f,
                    4,
                    {"Ferriswheel", "RolateSwing", "Train", "Foun"},
                    true,
                    Color::FromHex(0xF1F4F8),
                    Color::FromHex(0xD9E0EA),
                    Color::FromHex(0x8A8E96),
                    Color::FromHex(0x7A5236),
                    "TreePineSnow",
                    "StationSnow",
                    Color::FromHex(0x9C6B3F),
                    Color::FromHex(0x5A3B22),
                    16,
                    0};
        case 3:  // the park: warm evening light, round trees, many attractions
            return {Color(0.32f, 0.42f, 0.80f, 1),
                    Color(0.98f, 0.80f, 0.62f, 1),
                    Color(0.62f, 0.58f, 0.52f, 1),
                    Color(0.52f, 0.46f, 0.50f, 1),
                    Color(0.96f, 0.80f, 0.68f, 1),
                    110.0f,
                    560.0f,
                    Color(1.0f, 0.86f, 0.68f, 1),
                    1.1f,
                    Vector3(24, 230, 0),
                    0.3f,
                    1,
                    {"Jintwheel", "Ferriswheel", "Roll", "RolateSwing", "PetsRing", "Foun", "WaterHouse",
                     "Train", "Kiosk", "Kiosk"},
                    true,
                    Color::FromHex(0xE6D3B0),
                    Color::FromHex(0xD99A6C),
                    Color::FromHex(0x9C8F7E),
                    Color::FromHex(0xF4F1EA),
                    "TreePine",
                    "StationPark",
                    Color::FromHex(0xE9D8A6),
                    Color::FromHex(0x9B5DE5),
                    0,
                    3};
        default:  // meadows under a clear sky
            return {Color(0.25f, 0.50f, 0.88f, 1),
                    Color(0.74f, 0.85f, 0.97f, 1),
                    Color(0.62f, 0.70f, 0.62f, 1),
                    Color(0.42f, 0.46f, 0.54f, 1),
                    Color(0.76f, 0.85f, 0.95f, 1),
                    120.0f,
                    600.0f,
                    Color(1.0f, 0.95f, 0.85f, 1),
                    1.1f,
                    Vector3(48, 20, 0),
                    0.6f,
                    2,
                    {"Ferriswheel", "Jintwheel", "RolateSwing", "PetsRing", "Foun"}};
    }
}

GameObject* Place(const std::string& prefab, const Vector3& at, float yaw, float scale, Transform* parent) {
    GameObject* go = Resources::Instantiate(prefab, at, Quaternion::Euler(0, yaw, 0), parent);
    if (go) go->transform()->localScale = Vector3(scale, scale, scale);
    return go;
}

void Spin(GameObject* attraction, float speed) {
    if (!attraction || !attraction->transform()->Find("Rotor")) return;
    auto* anim = attraction->AddComponent<Animator>();
    anim->controller = StandardAnimators::Spinner();
    anim->speed = speed;
    anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
}

// Points along every route, for keeping props off the track.
std::vector<Vector3> TrackSamples(const LevelContent& c) {
    std::vector<Vector3> out;
    std::vector<const LevelRouteData*> routes{&c.main};
    for (auto& b : c.branches) routes.push_back(&b);
    for (const LevelRouteData* r : routes)
        for (int k = 0; k < static_cast<int>(r->pieces.size()); ++k)
            for (float t : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
                if (auto p = c.PoseAt(LevelPlaceData{r->name, k, t, Vector3::zero}))
                    out.push_back(p->position);
    return out;
}

// The boarding platform at the start: open to the sky so the ride's high camera sees over it, on posts
// down to the ground.
GameObject* StartPlatform(float groundBelow, const ThemeLook& look, Transform* parent) {
    MeshBuilder b;
    const float top = 0.9f, len = 16.0f;
    b.color = look.deck;
    b.AddBox(Vector3(3.0f, top - 0.15f, 0.0f), Vector3(4.0f, 0.3f, len));
    b.color = Color::FromHex(0xFFD23F);  // the edge line
    b.AddBox(Vector3(1.12f, top + 0.005f, 0.0f), Vector3(0.16f, 0.01f, len));
    b.color = Color::FromHex(0x5C6B73);
    for (float z = -7.0f; z <= 7.01f; z += 3.5f)
        for (float x : {1.4f, 4.6f})
            b.AddCylinderBetween(Vector3(x, top - 0.3f, z), Vector3(x, groundBelow, z), 0.12f, 8);
    // Railing along the back, benches and lamps.
    b.color = look.trim;
    b.AddBox(Vector3(4.95f, top + 0.55f, 0.0f), Vector3(0.08f, 0.08f, len));
    for (float z = -7.5f; z <= 7.51f; z += 2.5f)
        b.AddBox(Vector3(4.95f, top + 0.28f, z), Vector3(0.06f, 0.55f, 0.06f));
    b.color = Color::FromHex(0x8D5A3B);
    for (float z : {-4.0f, 4.0f}) {
        b.AddBox(Vector3(4.3f, top + 0.45f, z), Vector3(0.45f, 0.08f, 1.8f));
        b.AddBox(Vector3(4.55f, top + 0.75f, z), Vector3(0.06f, 0.5f, 1.8f));
    }
    b.color = Color::FromHex(0x2B2D42);
    for (float z : {-6.0f, 0.0f, 6.0f})
        b.AddCylinderBetween(Vector3(4.6f, top, z), Vector3(4.6f, top + 3.0f, z), 0.05f, 6);
    b.color = Color::FromHex(0xFFF3B0);
    for (float z : {-6.0f, 0.0f, 6.0f}) b.AddSphere(Vector3(4.6f, top + 3.1f, z), 0.18f, 10, 6);
    GameObject* go = GameObject::Create("StartStation", parent);
    go->AddComponent<MeshFilter>()->mesh = b.Build("StartStation");
    auto mat = std::make_shared<Material>();
    mat->vertexColors = true;
    mat->smoothness = 0.3f;
    go->AddComponent<MeshRenderer>()->material = mat;
    return go;
}

// Props keep 4 units in from the ground's edge; without a ground they stand anywhere.
bool OnGround(const LevelGround& ground, float x, float z) {
    return !ground.present() || ground.Inside(x, z, 4.0f);
}

bool ClearOf(const std::vector<Vector3>& samples, const Vector3& p, float radius) {
    for (const Vector3& s : samples) {
        const float dx = s.x - p.x, dz = s.z - p.z;
        if (dx * dx + dz * dz < radius * radius) return false;
    }
    return true;
}

// Trees keep off the level ground a content prop keeps round itself (a frozen lake, a cabin's yard).
bool ClearOfFlatProps(const LevelContent* c, const Vector3& p) {
    if (!c) return true;
    for (const LevelPropData& prop : c->props) {
        if (prop.flatten <= 0.0f) continue;
        const float dx = prop.position.x - p.x, dz = prop.position.z - p.z, r = prop.flatten + 2.0f;
        if (dx * dx + dz * dz < r * r) return false;
    }
    return true;
}

float NearestTrack(const std::vector<Vector3>& samples, float x, float z) {
    float best = 1e9f;
    for (const Vector3& s : samples) best = std::min(best, (s.x - x) * (s.x - x) + (s.z - z) * (s.z - z));
    return std::sqrt(best);
}

// Repaints the content's ground in the theme's colours: the same heights the ground collides with.
void RepaintGround(const ThemeLook& look, const LevelGround& ground) {
    GameObject* terrain = GameObject::Find("Terrain");
    if (!terrain || terrain->transform()->childCount() == 0 || !ground.present()) return;
    MeshFilter* filter = terrain->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>();
    if (!filter) return;
    GroundColours colours;
    colours.grass = look.ground;
    colours.grassDark = look.groundDark;
    colours.earth = look.groundDark;
    colours.rock = look.groundRock;
    filter->mesh = ground.BuildMesh(colours, "TerrainPatch" + look.station);
    ShowGroundTiles(filter->transform(), *filter->mesh, ground.columns(), ground.rows(), nullptr);
}

// The track's columns in the theme's colour, the tunnels' earth in its ground colours.
void DressStructures(const ThemeLook& look, const std::vector<RideSample>& ride) {
    if (GameObject* supports = GameObject::Find("Supports"))
        if (auto* r = supports->GetComponent<MeshRenderer>(); r && r->material) {
            // A look of its own in the theme's colour: materials are not changed once made.
            auto themed = std::make_shared<Material>(*r->material);
            themed->color = look.supports;
            r->material = std::move(themed);
        }
    GameObject* tunnels = GameObject::Find("Tunnels");
    auto* filter = tunnels ? tunnels->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !look.ownGround) return;
    GroundColours colours;
    colours.grass = look.ground;
    colours.grassDark = look.groundDark;
    if (auto built = BuildTunnels(ride, colours).structure) filter->mesh = built;
}

// Snow-capped peaks in a ring beyond the ride, far enough that the haze softens them.
void RingOfMountains(const ThemeLook& look, const std::vector<Vector3>& samples, const LevelGround& ground,
                     std::mt19937& rng, Transform* parent) {
    if (look.mountains <= 0 || samples.empty()) return;
    Vector3 lo = samples.front(), hi = samples.front();
    for (const Vector3& s : samples) {
        lo = Vector3(std::min(lo.x, s.x), 0, std::min(lo.z, s.z));
        hi = Vector3(std::max(hi.x, s.x), 0, std::max(hi.z, s.z));
    }
    const Vector3 mid = (lo + hi) * 0.5f;
    const float reach = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    GameObject* group = GameObject::Create("Mountains", parent);
    for (int i = 0; i < look.mountains; ++i) {
        const float angle = (static_cast<float>(i) + 0.6f * u(rng)) * 2.0f * Mathf::PI / look.mountains;
        const float dist = reach + 160.0f + 160.0f * u(rng);
        Vector3 p(mid.x + std::cos(angle) * dist, 0.0f, mid.z + std::sin(angle) * dist);
        if (NearestTrack(samples, p.x, p.z) < 140.0f) continue;
        p.y = ground.plainY() - 0.5f;
        Place("Mountain", p, u(rng) * 360.0f, 2.2f + 2.0f * u(rng), group->transform());
    }
}

// Lamp posts beside the track and bunting strung across the ground between them.
void LampsAlongTrack(const ThemeLook& look, const std::vector<Vector3>& samples, const LevelGround& ground,
                     std::mt19937& rng, Transform* parent) {
    if (look.lampsPerHundred <= 0 || samples.size() < 2) return;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    GameObject* group = GameObject::Create("Lamps", parent);
    float run = 0.0f;
    const float every = 100.0f / look.lampsPerHundred;
    for (size_t i = 1; i < samples.size(); ++i) {
        Vector3 d = samples[i] - samples[i - 1];
        d.y = 0.0f;
        const float len = d.magnitude();
        run += len;
        if (run < every || len < 1e-3f) continue;
        run = 0.0f;
        const Vector3 side = Vector3(d.z, 0.0f, -d.x) / len * (u(rng) < 0.5f ? -1.0f : 1.0f);
        Vector3 p = samples[i] + side * 7.0f;
        if (!ClearOf(samples, p, 6.0f) || !OnGround(ground, p.x, p.z)) continue;
        p.y = ground.HeightAt(p.x, p.z);
        Place("LampPost", p, 0.0f, 1.0f, group->transform());
        Vector3 q = samples[i] + side * 16.0f;
        if (ClearOf(samples, q, 9.0f) && OnGround(ground, q.x, q.z)) {
            q.y = ground.HeightAt(q.x, q.z);
            const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
            Place("Bunting", q, yaw + 90.0f, 1.0f, group->transform());
        }
    }
}

// The content's station platforms in the theme's dress.
void DressStations(const ThemeLook& look) {
    GameObject* group = GameObject::Find("Stations");
    Transform* stations = group ? group->transform() : nullptr;
    if (!stations || look.station == "Station") return;
    auto mesh = Resources::Load<Mesh>(look.station);
    if (!mesh) return;
    for (Transform* t : stations->children())
        if (t->gameObject()->name.rfind("Station", 0) == 0)
            if (auto* f = t->gameObject()->GetComponent<MeshFilter>()) f->mesh = mesh;
}

}  // namespace

void BuildPresentationScenery(LevelSceneRefs& refs) {
    if (!Resources::HasPrefab("TreePine")) RegisterProceduralModels();
    const ThemeLook look = LookFor(refs.theme);
    // The theme's sky when the level content has none of its own.
    if (!refs.contentValid) {
        RenderSettings::skyTop = look.skyTop;
        RenderSettings::skyHorizon = look.skyHorizon;
        RenderSettings::skyBottom = look.skyBottom;
        RenderSettings::ambientLight = look.ambient;
        RenderSettings::fog = true;
        RenderSettings::fogColor = look.fog;
        RenderSettings::fogStartDistance = look.fogStart;
        RenderSettings::fogEndDistance = look.fogEnd;
    }

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(look.sunEuler));
    auto* light = sun->AddComponent<Light>();
    light->color = look.sun;
    light->intensity = look.sunIntensity;
    auto* weather = sun->AddComponent<WeatherLight>();
    weather->sun = light;
    weather->rain = refs.rainPrefab;
    weather->snow = refs.snowparticle;
    // The level's own light and weather over the theme's.
    if (const LevelContent* c = refs.Content()) {
        const LevelSceneryData& s = c->scenery;
        if (s.sunEuler) sun->transform()->SetRotation(Quaternion::Euler(*s.sunEuler));
        if (s.sunColor) light->color = *s.sunColor;
        if (s.sunIntensity) light->intensity = *s.sunIntensity;
        if (GameObject* snow = refs.snowparticle) {
            if (auto* ps = snow->GetComponent<ParticleSystem>()) ps->emissionRate *= s.snowfall;
            if (s.snowAtStart && s.snowfall > 0.0f) snow->SetActive(true);
        }
    }

    GameObject* group =
        GameObject::Create("Scenery", refs.contentRoot ? refs.contentRoot->transform() : nullptr);
    Transform* root = group->transform();
    const tt::SimpleTransform& start = refs.trackStart;

    const LevelContent* content = refs.Content();

    LevelGround ground;
    std::vector<Vector3> samples{start.position};
    std::vector<Vector3> cameraSpots;  // where the ride's cameras pass: no tree may stand there
    std::vector<RideSample> ride;
    if (content) {
        ground = LevelGround::Shape(*content);
        samples = TrackSamples(*content);
        ride = LevelGround::SampleRide(*content, 4.0f);
        for (const auto& place : LevelGround::CameraPlaces(*content, ride)) cameraSpots.push_back(place.position);
    } else {
        for (float z = -30.0f; z <= 120.0f; z += 5.0f) samples.push_back(start * Vector3(0, 0, z));
    }

    // The content is created when the controller starts; dress it on the first frame.
    auto* dress = group->AddComponent<ThemeDress>();
    dress->calls.push_back([look, ground, ride] {
        if (look.ownGround) {
            RepaintGround(look, ground);
            DressStations(look);
        }
        DressStructures(look, ride);
    });

    // The boarding platform beside the train's start.
    const tt::SimpleTransform upright(start.position,
                                      Quaternion::Euler(0, start.rotation.eulerAngles().y, 0));
    const float groundBelow =
        ground.present() ? ground.HeightAt(start.position.x, start.position.z) - start.position.y : -2.0f;
    upright.ApplyTo(*StartPlatform(groundBelow, look, root)->transform());

    // Trees and rocks either side of the track, thinning out with distance.
    std::mt19937 rng(static_cast<uint32_t>(1000 * refs.theme + refs.level));
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const size_t stride = samples.size() > 80 ? samples.size() / 80 : 1;
    int placed = 0;
    for (size_t i = 0; i < samples.size() && placed < 320; i += stride) {
        const Vector3& s = samples[i];
        for (int n = 0; n < 4; ++n) {
            const float angle = u(rng) * 2.0f * Mathf::PI;
            const float dist = 9.0f + 40.0f * u(rng) * u(rng);
            Vector3 p(s.x + std::cos(angle) * dist, 0.0f, s.z + std::sin(angle) * dist);
            if (!ClearOf(samples, p, 9.0f) || !OnGround(ground, p.x, p.z)) continue;
            if (!ClearOf(cameraSpots, p, 5.0f)) continue;
            if (ClearOf({start.position}, p, 14.0f) == false) continue;  // keep the station open
            if (!ClearOfFlatProps(content, p)) continue;
            p.y = ground.HeightAt(p.x, p.z) - 0.1f;
            const bool rock = static_cast<int>(u(rng) * 10.0f) < look.rocksPerTen;
            const char* prefab = rock ? "Rock" : (u(rng) < look.pineShare ? look.pine.c_str() : "TreeRound");
            if (Place(prefab, p, u(rng) * 360.0f, (rock ? 0.6f : 0.8f) + u(rng) * 0.7f, root)) ++placed;
        }
    }

    RingOfMountains(look, samples, ground, rng, root);
    LampsAlongTrack(look, samples, ground, rng, root);

    // The park waiting at the end of the ride.
    tt::SimpleTransform end = start;
    if (content && !content->main.pieces.empty())
        if (auto e = content->PoseAt(LevelPlaceData{"main", static_cast<int>(content->main.pieces.size()) - 1,
                                                    1.0f, Vector3::zero}))
            end = *e;
    const tt::SimpleTransform endUpright(end.position, Quaternion::Euler(0, end.rotation.eulerAngles().y, 0));
    GameObject* park = GameObject::Create("Park", root);
    for (size_t i = 0; i < look.park.size(); ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float along = 10.0f + 14.0f * static_cast<float>(i / 2);
        Vector3 p = endUpright * Vector3(side * (18.0f + 4.0f * static_cast<float>(i % 3)), 0.0f, along);
        if (!ClearOf(samples, p, 10.0f)) p = endUpright * Vector3(side * 30.0f, 0.0f, along);
        p.y = ground.HeightAt(p.x, p.z) - 0.05f;
        GameObject* a =
            Place(look.park[i], p, endUpright.rotation.eulerAngles().y + (side > 0 ? -90.0f : 90.0f), 1.0f,
                  park->transform());
        Spin(a, 0.6f + 0.15f * static_cast<float>(i % 4));
    }
    // Standing scenery: its draws can be merged (what spins is drawn alone once it moves).
    MarkStatic(group);
}
