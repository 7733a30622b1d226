/*
 * Builds the whole park screen in code: light, ground, trees, camera, attractions and interface,
 * all handed to one BuildPark component that the buttons call. The plot index ties it together:
 * model, marker, celebration, viewpoint, selection button and buy panel are appended to parallel
 * lists in kPlots order, while object names count from 1. The order of the build matters, since
 * the park needs the camera, the buttons need the park, and each buy panel looks up a selection
 * button made before it.
 */
#include "scenes/BuildScene.h"

#include <array>
#include <cmath>
#include <string>

#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "menus/MenuMusic.h"
#include "menus/MenuClick.h"
#include "park/BuildPark.h"
#include "park/TweenAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPoses.h"
#include "platform/anim/StandardAnimators.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIFactory.h"
#include "scenes/BelowTopBanner.h"
#include "scenes/FlowSceneUI.h"

using namespace FlowSceneUI;

namespace {

// One plot of the park: where its attraction stands and how the camera frames it.
struct Plot {
    // The name Place instantiates; the title is only shown to the player.
    const char* prefab;
    const char* title;
    Vector3 position;    // metres, on the flat ground of the park
    float yaw;           // degrees
    float viewDistance;  // metres from the attraction to its viewpoint
    float viewHeight;    // metres above the ground of the viewpoint
    float lookHeight;    // metres above the ground the viewpoint looks at
    // Also drives the marker's emission rate, the speed of the celebration particles and how far
    // in front of the centre the sign stands.
    float plotRadius;    // metres, the pad and the marker's spread
    float spin;          // rotor speed for the standard spinner (Animator::speed)
};

// In the order they are bought. The Giant Wheel stands at the back where it rises over everything.
const std::array<Plot, BuildPark::kCount> kPlots = {{
    {"Jintwheel", "Giant Wheel", {0, 0, 30}, 0, 46, 12, 14, 11, 0.08f},
    {"Ferriswheel", "Ferris Wheel", {-23, 0, 19}, 35, 26, 7, 7, 7.5f, 0.2f},
    {"Train", "Train", {23, 0, 19}, -20, 22, 9, 1, 8, 0.25f},
    {"Roll", "Roll Wheel", {-27, 0, -3}, 70, 24, 8, 6, 8.5f, 0},
    {"RolateSwing", "Rotating Swing", {27, 0, -3}, -60, 22, 8, 4, 8, 0.5f},
    {"PetsRing", "Pets Ring", {-14, 0, -19}, 20, 18, 7, 1.5f, 7, 0.3f},
    {"Foun", "Fountain", {0, 0, 4}, 0, 18, 8, 2, 6.5f, 0.35f},
    {"WaterHouse", "Fun House", {14, 0, -19}, -25, 18, 6, 3, 7, 0},
}};

// Coins per build and per upgrade: cheap enough to start after the first levels, the last one a goal
// for the end of the third theme.
const std::array<int, BuildPark::kCount> kPrices = {2000, 4000, 7000, 11000, 16000, 24000, 40000, 60000};

// The signs and the viewpoints are worked out from this position and follow if it changes. The gap
// BuildTrees leaves in the trees is written there as fixed numbers and does not.
const Vector3 kOverviewPosition(0, 36, -60);
const Vector3 kOverviewTarget(0, 1, 5);

const Color kInk = Color::FromHex(0xF4F1EA);
const Color kShade(0.04f, 0.07f, 0.15f, 0.82f);

// Puts a space before each group of three digits counted from the right: in 11000 the digit at
// index 2 has three digits left, which gives "11 000". The test on i keeps a space from leading a
// number such as 100. Meant for values of zero or more, as a minus sign would be counted like a
// digit.
std::string WithThousands(int v) {
    const std::string digits = std::to_string(v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// The Fun House's water wheel: one slow turn a minute at speed 1, so upgrades (+10 speed) stay watchable.
std::shared_ptr<AnimatorController> WaterWheelController() {
    auto c = std::make_shared<AnimatorController>("WaterWheel");
    // 6 degrees a second for 60 seconds is exactly 360, so the wheel ends where it began. Change
    // the two together, or it jumps when the state repeats.
    c->AddState("Spin", AnimatorPoses::Spin("Rotor", Vector3::up, 6.0f), 60.0f);
    return c;
}

// A little "for sale" board on a post, facing the overview camera, marking a plot that can be bought.
std::shared_ptr<Mesh> PlotSignMesh() {
    return ModelParts::SharedMesh("ParkPlotSign", [](MeshBuilder& b) {
        b.color = Color::FromHex(0x6B4F3A);
        // The post reaches 2.2, the middle of the board, so its top end is hidden behind the
        // yellow panel.
        b.AddBox(Vector3(0, 1.1f, 0), Vector3(0.16f, 2.2f, 0.16f));
        b.color = Color::FromHex(0xF4C542);
        b.AddBox(Vector3(0, 2.2f, 0), Vector3(2.0f, 1.1f, 0.12f));
        // The bars are 0.04 deep and centred at -0.08, so they reach from the board's front face
        // at -0.06 out to -0.10. The front is the negative z side because the sign's positive z is
        // turned away from the camera.
        b.color = Color::FromHex(0x3BB273);
        // A plus on the board's front.
        b.AddBox(Vector3(0, 2.2f, -0.08f), Vector3(0.7f, 0.18f, 0.04f));
        b.AddBox(Vector3(0, 2.2f, -0.08f), Vector3(0.18f, 0.7f, 0.04f));
    });
}

// Horizontal direction from the overview camera to a plot (a sign turned this way faces the camera).
Vector3 AwayFromCamera(const Vector3& from) {
    // The height is dropped so that signs stand upright. A point straight below the camera has no
    // horizontal direction, hence the fallback.
    Vector3 d = from - kOverviewPosition;
    d.y = 0;
    return d.sqrMagnitude() > 0 ? d.normalized() : Vector3::forward;
}

void SetUpLighting() {
    RenderSettings::ambientLight = Color(0.42f, 0.46f, 0.54f, 1.0f);
    RenderSettings::fog = true;
    // Close to the sky's horizon colour, so distant ground fades into the sky instead of ending at
    // a hard edge.
    RenderSettings::fogColor = Color(0.78f, 0.86f, 0.95f, 1.0f);
    // The overview camera is about 74 units from the point it looks at, so the middle of the park
    // lies in front of the fog.
    RenderSettings::fogStartDistance = 90.0f;
    RenderSettings::fogEndDistance = 420.0f;
    RenderSettings::skyTop = Color(0.24f, 0.49f, 0.88f, 1.0f);
    RenderSettings::skyHorizon = Color(0.76f, 0.86f, 0.97f, 1.0f);
    RenderSettings::skyBottom = Color(0.60f, 0.68f, 0.60f, 1.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 25, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.86f, 1.0f);
    light->intensity = 1.1f;
}

// Stands a prefab at a point with yaw only, so it stays upright, and scales it evenly on all axes.
// Returns null if the prefab cannot be instantiated, which the plot loop tests for. A scale of 0
// is valid and gives an invisible model.
GameObject* Place(const std::string& prefab, const Vector3& at, float yaw, float scale = 1.0f) {
    GameObject* go = Resources::Instantiate(prefab, at, Quaternion::Euler(0, yaw, 0));
    if (go) go->transform()->localScale = Vector3(scale, scale, scale);
    return go;
}

// The paved plaza, the paths out to every plot, the plots' sand pads, benches and lamps.
void BuildGrounds() {
    // One builder collects the paving, paths, pads, lamps, benches and fence, so they all end up
    // in a single mesh with vertex colours.
    MeshBuilder b;
    b.Reserve(20000, 60000);
    const Color paving = Color::FromHex(0xB8AC98), edge = Color::FromHex(0x8F816C),
                sand = Color::FromHex(0xD9C38A);
    b.color = edge;
    // The darker disc is wider but lower than the paving laid over it, so just a rim of 0.6 shows.
    b.AddCylinder(Vector3(0, 0, 2), 12.6f, 0.08f, 48);
    b.color = paving;
    b.AddCylinder(Vector3(0, 0, 2), 12.0f, 0.1f, 48);
    for (const Plot& p : kPlots) {
        Vector3 from(0, 0, 2), to = p.position;
        Vector3 d = to - from;
        const float len = d.magnitude();
        // A plot at the plaza's centre would give a zero direction that cannot be normalised, so
        // very short paths are skipped.
        if (len > 1.0f) {
            b.color = paving;
            // Puts the box at the midpoint with its z axis along the path, so len can be given as
            // its depth. For the Giant Wheel, 28 metres out from the plaza, the centre falls at z
            // 16.
            b.SetTransform(from + d * 0.5f, Quaternion::LookRotation(d.normalized(), Vector3::up));
            // Its top is at 0.08, below the plaza's 0.10 and the pads' 0.11, so the path's ends
            // disappear under both.
            b.AddBox(Vector3(0, 0.04f, 0), Vector3(3.2f, 0.08f, len));
            b.ResetTransform();
        }
        // The plot's pad sits just above the paving, so the fountain's shows in the plaza too.
        b.color = edge;
        b.AddCylinder(to, p.plotRadius + 0.35f, 0.11f, 40);
        b.color = sand;
        b.AddCylinder(to, p.plotRadius, 0.13f, 40);
    }
    // Benches and lamps round the plaza.
    for (int i = 0; i < 10; ++i) {
        // Ten places 36 degrees apart, the first at 18 degrees.
        const float a = (static_cast<float>(i) + 0.5f) * Mathf::PI * 2.0f / 10.0f;
        Vector3 at(std::cos(a) * 11.0f, 0, 2 + std::sin(a) * 11.0f);
        b.color = Color::FromHex(0x3B4048);
        b.AddCylinder(at, 0.09f, 3.6f, 8);
        b.color = Color::FromHex(0xFFE9A8);
        b.AddSphere(at + Vector3(0, 3.75f, 0), 0.28f, 10, 6);
        // Scales the lamp's position to 93% about the plaza's centre, not the origin: the centre
        // is at z 2, so 7% of that is added back. The bench's reference point lies 10.23 from the
        // centre, inside the lamps at 11.
        Vector3 bench = at * 0.93f + Vector3(0, 0, 2 * 0.07f);
        b.color = Color::FromHex(0x8B5A2B);
        // Turns local z outwards from the plaza's centre and local x along the rim, so the offset
        // of 1.4 in x sets the bench beside its lamp. The angle is negated because a runs from x
        // towards z, while a yaw turns z towards x.
        b.SetTransform(bench, Quaternion::Euler(0, -a * Mathf::Rad2Deg + 90.0f, 0));
        b.AddBox(Vector3(1.4f, 0.45f, 0), Vector3(1.6f, 0.08f, 0.5f));
        b.AddBox(Vector3(1.4f, 0.75f, -0.22f), Vector3(1.6f, 0.5f, 0.06f));
        b.ResetTransform();
    }
    // A low fence round the park.
    b.color = Color::FromHex(0xF4F1EA);
    const int posts = 72;
    for (int i = 0; i < posts; ++i) {
        // Posts stand 5 degrees apart. The last section ends at a full turn, on the first post,
        // which closes the ring.
        const float a0 = i * Mathf::PI * 2.0f / posts, a1 = (i + 1) * Mathf::PI * 2.0f / posts;
        Vector3 p0(std::cos(a0) * 40.0f, 0, 2 + std::sin(a0) * 40.0f),
            p1(std::cos(a1) * 40.0f, 0, 2 + std::sin(a1) * 40.0f);
        // Both ends follow the terrain. This section's p1 is computed just as the next one's p0,
        // so the rails meet at every post however the ground slopes.
        p0.y = DefaultTerrainHeight(p0.x, p0.z);
        p1.y = DefaultTerrainHeight(p1.x, p1.z);
        b.AddCylinderBetween(p0, p0 + Vector3(0, 1.1f, 0), 0.08f, 6);
        b.AddCylinderBetween(p0 + Vector3(0, 0.95f, 0), p1 + Vector3(0, 0.95f, 0), 0.05f, 5);
    }
    GameObject* grounds = GameObject::Create("Grounds");
    ModelParts::Part("Paving", grounds->transform(), b.Build("ParkGrounds"), ModelParts::Painted(0.15f));
    MarkStatic(grounds);
}

void BuildTrees() {
    for (int i = 0; i < 60; ++i) {
        // Steps of 2.39996 radians, the golden angle, spread the trees without visible rows. The
        // radius runs from 44 to just under 78, outside the fence at 40: tree 3 gets 39 mod 34 =
        // 5, so 49.
        const float a = static_cast<float>(i) * 2.39996f, r = 44.0f + std::fmod(i * 13.0f, 34.0f);
        Vector3 p(std::cos(a) * r, 0, 2 + std::sin(a) * r);
        if (p.z < -30 && std::fabs(p.x) < 30) continue;  // keep the overview open
        // Sunk a little so that a trunk on sloping ground does not show a gap on its lower side.
        p.y = DefaultTerrainHeight(p.x, p.z) - 0.1f;
        // Kind, yaw and scale all come from the index, not from random numbers, so the wood looks
        // the same on every visit. The scale stays between 1 and 1.6.
        MarkStatic(Place(i % 3 == 0 ? "TreeRound" : "TreePine", p, i * 41.0f, 1.0f + std::fmod(i * 0.17f, 0.6f)));
    }
    // Four smaller trees inside the fence, between the plots. They use height 0 directly, as the
    // ground there is flat.
    for (const Vector3& p : {Vector3(-8, 0, 16), Vector3(9, 0, 15), Vector3(-33, 0, 12), Vector3(34, 0, 11)})
        MarkStatic(Place("TreeRound", p, p.x * 7.0f, 0.8f));
}

// A plain panel with a text, for the popups.
GameObject* CreatePopup(Transform* canvas, const std::string& name, const std::string& textName,
                        const std::string& text, const Color& color, Text** textOut,
                        const Vector2& size = {1100, 240}) {
    // The panel is itself a button, so a caller can make a tap anywhere on it act. It is returned
    // hidden; textOut may be null when the text is fixed, otherwise it receives the label so that
    // the wording can change later.
    Button* b = UIFactory::CreateButton(name, canvas, {0.5f, 0.5f}, {0, 120}, size, color);
    Text* t = UIFactory::CreateText(textName, b->transform(), text, 58, {0.5f, 0.5f}, {0, 0},
                                    {size.x - 60, size.y - 40});
    t->bold = true;
    t->color = Color::white;
    if (textOut) *textOut = t;
    b->gameObject()->SetActive(false);
    return b->gameObject();
}

}  // namespace

void BuildBuildScene(Scene&) {
    MenuMusic::Ensure();  // the menus' music carries on between menu screens
    // One prefab stands for the whole set: if it is missing, all are registered. This has to come
    // before the first Place call.
    if (!Resources::HasPrefab("Jintwheel")) RegisterProceduralModels();
    BuildScope scope;
    SetUpLighting();
    // The ground, the paving and the trees stand still: their draws can be merged.
    MarkStatic(Place("TerrainPatch", Vector3::zero, 0.0f));
    BuildGrounds();
    BuildTrees();

    // The camera and its resting place over the park.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->keepWidthBelowAspect = FlowSceneUI::kMenuViewAspect;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 800.0f;
    camObj->transform()->SetPosition(kOverviewPosition);
    camObj->transform()->LookAt(kOverviewTarget);
    // An empty object that keeps the camera's starting pose. It is copied after LookAt, so the
    // close buttons can fly back to exactly this view.
    GameObject* overview = GameObject::Create("CamOverview");
    overview->transform()->SetPositionAndRotation(camObj->transform()->position(),
                                                  camObj->transform()->rotation());

    GameObject* holder = GameObject::Create("BuildPark");
    auto* park = holder->AddComponent<BuildPark>();
    park->Cameramain = camObj;
    // The labels below are printed from the same table, so the shown prices match the ones the
    // park holds.
    park->parkPrice.assign(kPrices.begin(), kPrices.end());

    for (int i = 0; i < BuildPark::kCount; ++i) {
        const Plot& p = kPlots[static_cast<size_t>(i)];
        const std::string n = std::to_string(i + 1);
        GameObject* model = Place(p.prefab, p.position, p.yaw, 0.0f);  // unbuilt: grows in when bought
        if (model) {
            // Three ways to turn: the Roll Wheel's rotor gets a tween, the Fun House its own
            // controller, and any other model with a "Rotor" child the standard spinner at its
            // plot's speed. The first two are also kept in the park's own fields. A model with no
            // rotor outside these cases gets no animation.
            if (i == BuildPark::kRollWheel) {
                if (Transform* rotor = model->transform()->Find("Rotor")) {
                    auto* spin = rotor->gameObject()->AddComponent<TweenAnimation>();
                    spin->time = 12.0f;
                    park->Plac = spin;
                }
            } else if (i == BuildPark::kFunHouse) {
                auto* anim = model->AddComponent<Animator>();
                anim->controller = WaterWheelController();
                park->JWheeleanim = anim;
            } else if (model->transform()->Find("Rotor")) {
                auto* anim = model->AddComponent<Animator>();
                anim->controller = StandardAnimators::Spinner();
                anim->speed = p.spin;
            }
        }
        // Appended even when the model is null, because skipping it would shift every later index
        // against the other lists.
        park->enableobjects.emplace_back(model);

        ParticleSystem* marker = ParticlePresets::Create("ParkEffect" + n, &ParticlePresets::Marker);
        // The effect scales with the plot: a radius of 11 gives a square 15.4 metres wide and 32
        // particles a second.
        marker->boxSize = Vector3(p.plotRadius * 1.4f, 0.2f, p.plotRadius * 1.4f);
        marker->emissionRate = 10.0f + p.plotRadius * 2.0f;
        marker->maxParticles = 160;
        marker->transform()->SetPosition(p.position + Vector3(0, 0.2f, 0));
        // The sign is a child of the marker, so hiding the marker hides both. Its offset of -0.2
        // undoes the marker's lift and puts the post back on the ground, on the near side of the
        // plot as seen from the overview.
        Transform* sign =
            ModelParts::Part("PlotSign", marker->transform(), PlotSignMesh(), ModelParts::Painted(0.3f),
                             Vector3(0, -0.2f, -p.plotRadius * 0.55f))
                ->transform();
        // Set in world space after parenting, so the sign faces the camera whatever the parent's
        // rotation.
        sign->SetRotation(Quaternion::LookRotation(AwayFromCamera(p.position), Vector3::up));
        sign->localScale = Vector3(1.8f, 1.8f, 1.8f);
        park->ParkEffect.emplace_back(marker->gameObject());

        ParticleSystem* party = ParticlePresets::Create("Celebration" + n, &ParticlePresets::Celebration);
        // Four metres above the point the viewpoint looks at, so the burst falls through the
        // framed view.
        party->transform()->SetPosition(p.position + Vector3(0, p.lookHeight + 4.0f, 0));
        party->startSpeed = MinMax(6.0f + p.plotRadius * 0.5f, 10.0f + p.plotRadius * 0.6f);
        party->startSize = MinMax(0.4f, 0.7f);
        // Starts inactive, so nothing bursts until the object is activated.
        party->gameObject()->SetActive(false);
        park->particles.emplace_back(party->gameObject());

        // The viewpoint: in front of the attraction, between it and the overview camera.
        Vector3 toCamera = kOverviewPosition - p.position;
        toCamera.y = 0;
        toCamera = toCamera.normalized();
        GameObject* view = GameObject::Create("CamPoint" + n);
        view->transform()->SetPosition(p.position + toCamera * p.viewDistance + Vector3(0, p.viewHeight, 0));
        view->transform()->LookAt(p.position + Vector3(0, p.lookHeight, 0));
        park->cam.emplace_back(view);
    }

    // The interface over the park.
    Canvas* canvasComp = UIFactory::CreateCanvas("BuildCanvas");
    Transform* canvas = canvasComp->transform();

    Button* back = CreateButton(canvas, "Back", "Back", {0, 0}, kBlue, {240, 100});
    back->GetComponent<RectTransform>()->SetAnchoredRect({0, 1}, {150, -80}, {240, 100});
    // The click handlers hold a Ref and test it before use, so a click that comes after the park
    // is gone does nothing but play its sound.
    Ref<BuildPark> parkRef(park);
    back->onClick.AddPersistentListener([parkRef] {
        MenuClick();
        if (parkRef) parkRef->Back();
    });

    Image* coinBack = UIFactory::CreateImage("CoinBox", canvas, {1, 1}, {-210, -80}, {360, 100}, kShade);
    UIFactory::CreateText("CoinIcon", coinBack->transform(), "\u25CF", 60, {0, 0.5f}, {50, 0}, {60, 90})
        ->color = kGold;
    Text* cash =
        UIFactory::CreateText("TotalCash", coinBack->transform(), "0", 58, {0.5f, 0.5f}, {30, 0}, {260, 90});
    cash->bold = true;
    cash->color = kGold;
    park->TotalCash = cash;

    Image* titleBack = UIFactory::CreateImage("TitleBack", canvas, {0.5f, 1}, {0, -80}, {440, 100}, kShade);
    // A backdrop only: it must not swallow taps meant for what lies behind it.
    titleBack->raycastTarget = false;
    Text* title = UIFactory::CreateText("Title", canvas, "My Park", 66, {0.5f, 1}, {0, -80}, {420, 100});
    title->bold = true;
    title->color = Color::white;
    // The menu's banner stays up over the park.
    KeepBelowTopBanner({back->gameObject(), coinBack->gameObject(), titleBack->gameObject(), title->gameObject()});

    // The selection buttons along the bottom.
    Image* bar = UIFactory::CreateImage("SelectionBar", canvas, {0.5f, 0}, {0, 95}, {1900, 170}, kShade);
    bar->raycastTarget = false;
    for (int i = 0; i < BuildPark::kCount; ++i) {
        const Plot& p = kPlots[static_cast<size_t>(i)];
        const std::string n = std::to_string(i + 1);
        // 3.5 is the middle of the indices 0 to 7, so the row is centred, from -819 to 819. At 222
        // wide on a step of 234 the buttons are 12 apart, and the outer edges at 930 stay within
        // the bar's half width of 950. Another number of plots needs new figures here.
        const float x = (static_cast<float>(i) - 3.5f) * 234.0f;
        Button* sel = UIFactory::CreateButton("Cam" + n, canvas, {0.5f, 0}, {x, 95}, {222, 140}, kPurple);
        Text* label =
            UIFactory::CreateText("Label", sel->transform(), p.title, 30, {0.5f, 0.5f}, {0, 22}, {212, 50});
        label->bold = true;
        label->resizeTextForBestFit = true;  // "Rotating Swing" on one line
        label->resizeTextMinSize = 20;
        label->resizeTextMaxSize = 30;
        label->color = Color::white;
        Text* price =
            UIFactory::CreateText("Price", sel->transform(), WithThousands(kPrices[static_cast<size_t>(i)]),
                                  32, {0.5f, 0.5f}, {0, -28}, {212, 50});
        price->color = kGold;
        // The park is reached by a string, "Cam1" for the first button, so this text must stay in
        // step with the names BuildPark answers to.
        sel->onClick.AddPersistentListener(park, "Cam" + n);
        sel->onClick.AddPersistentListener([] { MenuClick(); });
        // The panel loop below reads this list by index, so all the selection buttons have to be
        // made first.
        park->bt.emplace_back(sel->gameObject());
    }

    // One buy panel per attraction, on the right; its close button flies back to the overview.
    for (int i = 0; i < BuildPark::kCount; ++i) {
        const Plot& p = kPlots[static_cast<size_t>(i)];
        const std::string n = std::to_string(i + 1);
        // All the panels share one place at the right edge and each starts hidden, so two shown
        // together would cover each other.
        Image* panel =
            UIFactory::CreateImage("BuyPanel" + n, canvas, {1, 0.5f}, {-300, 40}, {520, 600}, kShade);
        Transform* pt = panel->transform();
        UIFactory::CreateImage("Header", pt, {0.5f, 1}, {0, -60}, {520, 120}, kPurple);
        Text* name = UIFactory::CreateText("Name", pt, p.title, 52, {0.5f, 1}, {-40, -60}, {400, 100});
        name->bold = true;
        name->resizeTextForBestFit = true;  // long names stay clear of the close button
        name->resizeTextMinSize = 30;
        name->resizeTextMaxSize = 52;
        Text* cost =
            UIFactory::CreateText("Cost", pt, WithThousands(kPrices[static_cast<size_t>(i)]) + " coins", 52,
                                  {0.5f, 1}, {0, -180}, {500, 80});
        cost->bold = true;
        cost->color = kGold;
        Text* info = UIFactory::CreateText(
            "Info", pt,
            "Upgrading it sets the park's income to " +
                std::to_string(BuildPark::kUpgradeRate[static_cast<size_t>(i)]) + " coins a minute",
            36, {0.5f, 1}, {0, -290}, {460, 120});
        info->color = kInk;
        Button* buyBtn = CreateButton(pt, "Btnbuy" + n, "Buy", {0, -140}, kGreen, {380, 120});
        // Passes the index counted from 0, while the object names use n, counted from 1.
        buyBtn->onClick.AddPersistentListener([parkRef, i] {
            MenuClick();
            if (parkRef) parkRef->Btnbuy(i);
        });
        Button* close = CreateButton(pt, "CloseBuy" + n, "X", {0, 0}, kRed, {84, 84});
        close->GetComponent<RectTransform>()->SetAnchoredRect({1, 1}, {-52, -52}, {84, 84});
        // Captured by value for each panel, so every close button keeps its own pair of panel and
        // selection button.
        Ref<GameObject> panelRef(panel->gameObject()), selRef(park->bt[static_cast<size_t>(i)]),
            camRef(camObj), overRef(overview);
        close->onClick.AddPersistentListener([panelRef, selRef, camRef, overRef] {
            MenuClick();
            if (panelRef) panelRef->SetActive(false);
            // Closing brings the plot's selection button back, in case it was hidden while the
            // panel was open.
            if (selRef) selRef->SetActive(true);
            if (camRef && overRef) {
                // Turn and move share one duration and a linear ease, so the camera arrives and
                // stops turning at the same moment.
                Tween::Rotate(camRef.get(), overRef->transform()->eulerAngles(), BuildPark::kCameraFlightTime)
                    .SetEase(EaseType::linear);
                Tween::Move(camRef.get(), overRef->transform()->position(), BuildPark::kCameraFlightTime)
                    .SetEase(EaseType::linear);
            }
        });
        // Gives the park the buy button's caption, in the same order as the panels.
        park->buytext.emplace_back(buyBtn->GetComponentInChildren<Text>(true));
        park->buy.emplace_back(panel->gameObject());
        panel->gameObject()->SetActive(false);
    }

    Text* congrats = nullptr;
    GameObject* congratesbg =
        CreatePopup(canvas, "congratesbg", "congratestext", "", Color::FromHex(0xE0A100), &congrats);
    // A tap on the popup goes to the park under this string. It has to match the receiving side
    // letter for letter, so keep the spelling unless both change.
    congratesbg->GetComponent<Button>()->onClick.AddPersistentListener(park, "Congraetsbg");
    park->congratesbg = congratesbg;
    park->congratestext = congrats;

    Text* upgraded = nullptr;
    // Unlike congratesbg and notenoughcoins, this popup and lockpop get no click listener here, so
    // a tap on them does not close them by itself.
    park->unlockpop = CreatePopup(canvas, "unlockpop", "unlockpop1", "", kGreen, &upgraded);
    park->unlockpop1 = upgraded;

    GameObject* poor =
        CreatePopup(canvas, "notenoughcoins", "NotEnoughText", "Not enough coins!", kRed, nullptr);
    poor->GetComponent<Button>()->onClick.AddPersistentListener(park, "NotEnoughCoins");
    park->notenoughcoins = poor;

    park->lockpop = CreatePopup(canvas, "lockpop", "LockText", "Build the attraction before it first!",
                                Color::FromHex(0x6C757D), nullptr);

    // The first-visit hint, closed by its own button.
    Image* hint = UIFactory::CreateImage("hint", canvas, {0.5f, 0.5f}, {0, -20}, {1200, 460}, kShade);
    Text* hintTitle = UIFactory::CreateText("HintTitle", hint->transform(), "Welcome to your park!", 72,
                                            {0.5f, 1}, {0, -80}, {1100, 100});
    hintTitle->bold = true;
    hintTitle->color = kGold;
    UIFactory::CreateText(
        "HintText", hint->transform(),
        "Spend the coins from your rides on attractions.\nEvery minute the park pays you coins.", 44,
        {0.5f, 0.5f}, {0, 10}, {1100, 140})
        ->color = Color::white;
    Button* ok = CreateButton(hint->transform(), "HintOk", "OK", {0, -150}, kGreen, {260, 100});
    // The OK button only hides the panel; nothing here records that the hint has been seen.
    Ref<GameObject> hintRef(hint->gameObject());
    ok->onClick.AddPersistentListener([hintRef] {
        MenuClick();
        if (hintRef) hintRef->SetActive(false);
    });
    // Hidden once its contents are complete; the park receives the object and can show it.
    hint->gameObject()->SetActive(false);
    park->hint = hint->gameObject();

    CreateFadeObject(canvas);
}
