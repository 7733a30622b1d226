/*
 * Builds a small amusement park and, on request, a control panel over it, all from code.
 * BuildShowcaseScene sets the lighting, then places ground, track, props and camera;
 * BuildShowcaseWithPanel runs it first and adds the walker, confetti, music and canvas. That order
 * matters, because the panel collects the spinners once, when it is built, and rides added later
 * would ignore the slider. At run time a slider value goes through ShowcasePanel::SetSpeed into
 * the speedScale of the spinners, which multiply it into their own turn each frame.
 */
#include "scenes/ShowcaseScene.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "content/models/MeshBuilder.h"
#include "content/models/ProceduralModels.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StandardAnimators.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIFactory.h"

namespace {

// Turns the attractions' rotors so the scene is alive.
class ShowcaseSpinner : public Behaviour {
public:
    ShowcaseSpinner() { SetCallbacks(kUpdate); }
    float degreesPerSecond = 20.0f;
    float speedScale = 1.0f;  // the panel's slider sets it
    void Update() override {
        // The turn is multiplied on the right, so it goes about the rotor's own up axis and a
        // tilted wheel keeps its tilt. Scaling by deltaTime makes the speed independent of frame
        // rate: 20 degrees per second over a 0.02 s frame is 0.4 degrees.
        transform()->localRotation =
            transform()->localRotation *
            Quaternion::AngleAxis(degreesPerSecond * speedScale * Time::deltaTime, Vector3::up);
    }
};

// Rail height above the ground where the track runs flat (through the station).
constexpr float kRailY = 0.45f;

// Height of the track at z: flat through the station, then a lift hill climbing away from the camera.
float TrackHeight(float z) {
    if (z < 18.0f) return kRailY;
    // t runs from 0 at z = 18 to 1 at z = 58, and the cubic below has zero slope at both ends, so
    // the hill joins the flat parts without a kink. At z = 38, t is 0.5 and the height is 0.45 + 7
    // = 7.45; beyond 58 the clamp holds it at 14.45.
    float t = std::min(1.0f, (z - 18.0f) / 40.0f);
    return kRailY + 14.0f * t * t * (3 - 2 * t);
}

// Sweeps the track as 130 one-unit slices along z. A slice ends at the height where the next
// begins, so the rails and the beam under them stay continuous over the hill.
std::shared_ptr<Mesh> BuildTrackMesh() {
    MeshBuilder b;
    b.Reserve(20000, 60000);
    const Color rail = Color::FromHex(0xE63946), tie = Color::FromHex(0x4A4E54),
                post = Color::FromHex(0xF4F1EA);
    const float z0 = -40.0f, z1 = 90.0f, step = 1.0f;
    for (float z = z0; z < z1; z += step) {
        float y0 = TrackHeight(z), y1 = TrackHeight(z + step);
        b.color = rail;
        for (float x : {-0.55f, 0.55f})
            b.AddCylinderBetween(Vector3(x, y0, z), Vector3(x, y1, z + step), 0.06f, 6, false);
        b.AddCylinderBetween(Vector3(0, y0 - 0.28f, z), Vector3(0, y1 - 0.28f, z + step), 0.12f, 8, false);
        b.color = tie;
        b.AddBox(Vector3(0, y0 - 0.12f, z), Vector3(1.3f, 0.08f, 0.16f));
        // Supports under the raised part.
        if (y0 > 1.5f && static_cast<int>(z) % 4 == 0) {
            b.color = post;
            // The two legs lean inward from 0.9 at the ground to 0.2 just under the rails, where
            // they meet the central beam.
            b.AddCylinderBetween(Vector3(-0.9f, 0, z), Vector3(-0.2f, y0 - 0.3f, z), 0.12f, 8);
            b.AddCylinderBetween(Vector3(0.9f, 0, z), Vector3(0.2f, y0 - 0.3f, z), 0.12f, 8);
            // Halfway up, the legs are a little over 0.5 from the centre, so a brace reaching 0.6
            // touches both.
            b.AddCylinderBetween(Vector3(-0.6f, y0 * 0.5f, z), Vector3(0.6f, y0 * 0.5f, z), 0.06f, 6);
        }
    }
    return b.Build("ShowcaseTrack");
}

// Yaw is in degrees, and the uniform scale replaces the root's own. The result is null when no
// object could be made, so callers that use it must check.
GameObject* Place(const std::string& prefab, const Vector3& pos, float yaw = 0.0f, float scale = 1.0f) {
    GameObject* go = Resources::Instantiate(prefab, pos, Quaternion::Euler(0, yaw, 0));
    if (go) go->transform()->localScale = Vector3(scale, scale, scale);
    return go;
}

// Takes the result of Place directly, so a null is ignored. An attraction without a "Rotor" child
// simply stands still.
void Spin(GameObject* attraction, float degreesPerSecond) {
    if (!attraction) return;
    if (Transform* rotor = attraction->transform()->Find("Rotor"))
        rotor->gameObject()->AddComponent<ShowcaseSpinner>()->degreesPerSecond = degreesPerSecond;
}

// A white disc with a soft rim, so round UI pieces (the dial) are not squares.
std::shared_ptr<Texture> DiscSprite() {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture>(kSize, kSize, Color::clear);
    tex->name = "ShowcaseDisc";
    // Clamping keeps filtering at the border from mixing in texels of the opposite edge.
    tex->wrap = TextureWrap::Clamp;
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5. Alpha is the remaining
            // distance to the radius of 64, clamped: d = 60 gives 1, d = 63.5 gives 0.5 and the
            // corners give 0, so the soft rim is one pixel wide.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            tex->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(r - d)));
        }
    return tex;
}

// Keeps the panel alive: the dial sweeps round, the counter shows taps and time, the slider sets how
// fast the attractions turn.
class ShowcasePanel : public Behaviour {
public:
    ShowcasePanel() { SetCallbacks(kUpdate); }

    Ref<Image> dial;
    Ref<Text> counter, dialLabel;
    std::vector<Ref<ShowcaseSpinner>> spinners;
    float dialPeriod = 4.0f;  // s per sweep
    int taps = 0;

    void Update() override {
        const float t = static_cast<float>(Time::time);
        // The remainder restarts the sweep every period: at 5 s with a period of 4 the fill is 1 /
        // 4 = 0.25, shown as 25%. It stays below 1, so the truncated label runs from 0% to 99%.
        // dialPeriod must be above zero.
        const float fill = std::fmod(t, dialPeriod) / dialPeriod;
        if (dial) dial->SetFillAmount(fill);
        if (dialLabel) dialLabel->text = std::to_string(static_cast<int>(fill * 100.0f)) + "%";
        if (counter) {
            char line[64];
            std::snprintf(line, sizeof line, "Taps %d   Time %.1f s", taps, t);
            counter->text = line;
        }
    }
    // Scales each ride's own speed, so the rides keep their relative pace: 0 stops them and 3
    // triples them.
    void SetSpeed(float scale) {
        for (auto& s : spinners)
            if (s) s->speedScale = scale;
    }
};

void BuildShowcasePanel() {
    const Color panelColor(0.07f, 0.10f, 0.20f, 0.86f),
        accent = Color::FromHex(0xE63946), gold = Color::FromHex(0xFFC93C), ink = Color::FromHex(0xF4F1EA);
    auto disc = DiscSprite();

    Canvas* canvas = UIFactory::CreateCanvas("ShowcaseCanvas");
    auto* panelBehaviour = canvas->gameObject()->AddComponent<ShowcasePanel>();
    // Passing true includes inactive objects, so a hidden ride follows the slider too.
    for (ShowcaseSpinner* s : FindObjectsOfType<ShowcaseSpinner>(true))
        panelBehaviour->spinners.emplace_back(s);

    // Along the left edge, leaving the park in view on the right.
    Image* panel =
        UIFactory::CreateImage("Panel", canvas->transform(), {0, 1}, {310, -520}, {540, 960}, panelColor);
    Transform* p = panel->transform();
    UIFactory::CreateImage("Header", p, {0.5f, 1}, {0, -70}, {540, 140}, accent);
    Text* title = UIFactory::CreateText("Title", p, "Coaster Drive", 62, {0.5f, 1}, {0, -70}, {520, 120});
    title->bold = true;
    title->horizontalOverflow = HorizontalWrapMode::Overflow;  // one line, however the font measures
    title->color = Color::white;
    Text* counter = UIFactory::CreateText("Counter", p, "Taps 0", 34, {0.5f, 1}, {0, -190}, {500, 60});
    counter->color = ink;
    panelBehaviour->counter = counter;

    // The dial: a dark ring with a gold sweep and a percentage in the middle.
    Image* ring =
        UIFactory::CreateImage("DialBack", p, {0.5f, 1}, {-70, -420}, {300, 300}, Color(0.18f, 0.22f, 0.34f));
    ring->sprite = disc;
    Image* sweep =
        UIFactory::CreateImage("Dial", ring->transform(), {0.5f, 0.5f}, Vector2::zero, {300, 300}, gold);
    sweep->sprite = disc;
    // The fill amount only has an effect on a Filled image, and the radial method turns it into a
    // growing sector that starts at the top.
    sweep->type = Image::Type::Filled;
    sweep->fillMethod = Image::FillMethod::Radial360;
    sweep->fillOrigin = Image::Origin360Top;
    sweep->SetFillAmount(0.0f);
    // Covering the middle 210 of a 300-wide disc leaves a band 45 wide. It is created after the
    // sweep and before the label, so that it lies over the one and under the other.
    Image* hole = UIFactory::CreateImage("DialHole", ring->transform(), {0.5f, 0.5f}, Vector2::zero,
                                         {210, 210}, Color(0.09f, 0.12f, 0.23f));
    hole->sprite = disc;
    Text* dialLabel = UIFactory::CreateText("DialLabel", ring->transform(), "0%", 54, {0.5f, 0.5f},
                                            Vector2::zero, {200, 80});
    dialLabel->bold = true;
    dialLabel->color = gold;
    panelBehaviour->dial = sweep;
    panelBehaviour->dialLabel = dialLabel;

    // Beside the dial, a vertical slider for how fast the rides turn.
    Slider* speed = UIFactory::CreateSlider("Speed", p, {0.5f, 1}, {185, -420}, {46, 300},
                                            Slider::Direction::BottomToTop, 0.0f, 3.0f);
    if (auto* fill = speed->fillRect.get()) fill->gameObject()->GetComponent<Image>()->color = accent;
    if (auto* handle = speed->handleRect.get()) handle->sizeDelta = Vector2(26, 46);
    // Matches the spinners' initial speedScale of 1, so the handle shows the true speed before it
    // is first dragged.
    speed->SetValueWithoutNotify(1.0f);
    // The handlers hold a Ref rather than a raw pointer, so that they can test whether the panel
    // still exists before using it.
    Ref<ShowcasePanel> panelRef(panelBehaviour);
    speed->onValueChanged.AddPersistentListener([panelRef](float v) {
        if (panelRef) panelRef->SetSpeed(v);
    });
    Text* speedLabel =
        UIFactory::CreateText("SpeedLabel", p, "Ride speed", 26, {0.5f, 1}, {185, -600}, {200, 40});
    speedLabel->color = ink;

    Button* button =
        UIFactory::CreateButton("PlayButton", p, {0.5f, 1}, {0, -720}, {400, 110}, gold, "Play sound");
    Ref<Button> buttonRef(button);
    button->onClick.AddPersistentListener([panelRef, buttonRef] {
        Camera* cam = Camera::main();
        // Playing at the camera keeps distance from weakening the sound; with no camera the origin
        // is used.
        Vector3 at = cam ? cam->transform()->position() : Vector3::zero;
        AudioSource::PlayClipAtPoint(Resources::Load<AudioClip>("Button"), at);
        if (buttonRef) Tween::PunchScale(buttonRef->gameObject(), Vector3(0.25f, 0.25f, 0), 0.5f);
        // Only the count changes here; the panel's Update writes it into the counter text.
        if (panelRef) ++panelRef->taps;
    });
    Text* hint = UIFactory::CreateText("Hint", p, "Drag the slider, tap the button", 26, {0.5f, 1}, {0, -830},
                                       {500, 40});
    hint->color = Color(ink.r, ink.g, ink.b, 0.7f);
}

}  // namespace

void BuildShowcaseScene(Scene&) {
    // "Coaster1" stands for the whole model set: if it is known, registration is skipped. This
    // must come before the first Place, which looks models up by name.
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    BuildScope scope;

    RenderSettings::ambientLight = Color(0.40f, 0.44f, 0.52f, 1.0f);
    RenderSettings::fog = true;
    // Close to the horizon colour below, so distant objects fade into the sky. The fog ends at
    // 420, well inside the camera's far plane of 800, which hides the cut-off.
    RenderSettings::fogColor = Color(0.76f, 0.85f, 0.95f, 1.0f);
    RenderSettings::fogStartDistance = 70.0f;
    RenderSettings::fogEndDistance = 420.0f;
    RenderSettings::skyTop = Color(0.25f, 0.50f, 0.88f, 1.0f);
    RenderSettings::skyHorizon = Color(0.74f, 0.85f, 0.97f, 1.0f);
    RenderSettings::skyBottom = Color(0.62f, 0.70f, 0.62f, 1.0f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(48, 20, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.85f, 1.0f);
    light->intensity = 1.1f;

    Place("TerrainPatch", Vector3::zero);

    GameObject* track = GameObject::Create("Track");
    track->AddComponent<MeshFilter>()->mesh = BuildTrackMesh();
    auto trackMat = std::make_shared<Material>();
    // The rail, tie and post colours exist only in the mesh's vertices, so the material has to use
    // them.
    trackMat->vertexColors = true;
    trackMat->smoothness = 0.5f;
    track->AddComponent<MeshRenderer>()->material = trackMat;

    // The station stands at the origin, on the flat stretch of track. The cars behind it, from z =
    // -8.6 to -20.2, are on the same level, so one fixed height fits all five.
    Place("Station", Vector3(0, 0, 0));
    // All five designs lined up before the platform, front car first.
    for (int i = 0; i < 5; ++i)
        Place("Coaster" + std::to_string(i + 1), Vector3(0, kRailY - 0.05f, -8.6f - i * 2.9f));

    const Vector3 riders[] = {{2.4f, 0.9f, -4.5f}, {3.1f, 0.9f, -3.8f}, {2.2f, 0.9f, 1.0f},
                              {3.6f, 0.9f, 2.2f},  {2.6f, 0.9f, 4.8f},  {3.4f, 0.9f, -1.2f}};
    // The yaw grows by 25 degrees per rider, from -90 to 35, so they face different ways.
    for (size_t i = 0; i < std::size(riders); ++i)
        Place("Person", riders[i], -90.0f + static_cast<float>(i) * 25.0f);
    for (const Vector3& p : {Vector3(12, 0, -14), Vector3(13, 0, -12.5f), Vector3(-6, 0, -20)})
        Place("Person", p, 200.0f);

    // The last number is degrees per second at slider value 1: 6 takes a minute for a full turn,
    // 45 takes 8 seconds.
    Spin(Place("Jintwheel", Vector3(-34, 0, 52), 20), 6);
    Spin(Place("Ferriswheel", Vector3(30, 0, 44), -25), 14);
    Spin(Place("PetsRing", Vector3(-20, 0, 12)), 25);
    Spin(Place("RolateSwing", Vector3(24, 0, 14)), 45);
    Spin(Place("Foun", Vector3(10, 0, -6)), 30);
    Spin(Place("Train", Vector3(-20, 0, -16)), 20);
    Spin(Place("Roll", Vector3(44, 0, 70), -30), 30);
    Spin(Place("WaterHouse", Vector3(-44, 0, 18), 70), 20);

    // Trees and rocks round the edge of the park.
    for (int i = 0; i < 46; ++i) {
        // Each step turns about 137.5 degrees, which spreads the trees round the circle without
        // visible spokes. The radius cycles between 48 and 87: i = 3 gives 48 + 51 mod 40 = 59.
        // Nothing is random, so every build looks the same.
        float a = i * 2.39996f, r = 48.0f + std::fmod(i * 17.0f, 40.0f);
        Vector3 p(std::cos(a) * r, 0, std::sin(a) * r);
        if (p.z < -12 && std::fabs(p.x) < 40) continue;  // keep the camera's view open
        // Out here the ground is not assumed flat, so its height is looked up, and the tree is
        // sunk by 0.1 to keep its base from floating on a slope.
        float h = DefaultTerrainHeight(p.x, p.z);
        Place(i % 3 == 0 ? "TreeRound" : "TreePine", Vector3(p.x, h - 0.1f, p.z), i * 37.0f,
              0.9f + std::fmod(i * 0.13f, 0.5f));
    }
    // An even x gives a round tree (-26 and 34), an odd one a pine. For a negative odd x the
    // remainder is -1, which still counts as odd.
    for (const Vector3& p : {Vector3(-9, 0, 26), Vector3(-7, 0, -8), Vector3(15, 0, 26), Vector3(5, 0, 30),
                             Vector3(-26, 0, 30), Vector3(34, 0, -2)})
        Place(std::fmod(p.x, 2.0f) == 0 ? "TreeRound" : "TreePine", p, p.x * 11.0f, 0.85f);
    // fmod keeps the sign of x, so fabs is needed: x = -4 gives 0.8 + 1 * 0.2 = 1.0 instead of
    // 0.6.
    for (const Vector3& p : {Vector3(7, 0, -16), Vector3(-12, 0, -4), Vector3(16, 0, 20), Vector3(-4, 0, 34)})
        Place("Rock", p, p.z * 23.0f, 0.8f + std::fabs(std::fmod(p.x, 3.0f)) * 0.2f);

    // An unbuilt plot, marked with a glow.
    ParticlePresets::Create("PlotMarker", &ParticlePresets::Marker)
        ->transform()
        ->SetPosition(Vector3(-6, 0.2f, 6));

    GameObject* cam = GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag, and the panel's button relies on it.
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 800.0f;
    cam->transform()->SetPosition(Vector3(13, 7.0f, -30));
    // Aimed after it is moved, since the direction is worked out from the current position.
    cam->transform()->LookAt(Vector3(-3, 2.5f, 6));
}

void BuildShowcaseWithPanel(Scene& scene) {
    BuildShowcaseScene(scene);
    BuildScope scope;

    // Live pieces on top of the still life: a walker, confetti bursts and the music.
    if (GameObject* walker = Place("Person", Vector3(6.5f, 0, -19), -60.0f)) {
        auto* animator = walker->AddComponent<Animator>();
        // The controller comes first, because it defines the "iswalk" parameter set next.
        animator->controller = StandardAnimators::Person();
        animator->SetBool("iswalk", true);
    }
    ParticleSystem* confetti = ParticlePresets::Create("Confetti", &ParticlePresets::Confetti);
    confetti->looping = true;  // a burst every cycle
    confetti->transform()->SetPosition(Vector3(3, 0.5f, -10));
    confetti->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // cone opens up

    GameObject* music = GameObject::Create("Music");
    auto* source = music->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("MusicLoop");
    source->loop = true;
    source->volume = 0.5f;

    BuildShowcasePanel();
}
