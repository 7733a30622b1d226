/*
 * Dresses a level that already has its cars, canvas and track start with cameras, weather, praise
 * texts, sounds and people. BuildPresentation is registered as a level scene part; it finds the
 * lead car, tags the cars and then calls one builder per subject. The builders share
 * LevelSceneRefs, reading carts, canvas and trackStart from it and storing the cameras, weather
 * objects, texts and sound objects they make. Passengers depend on the seats being laid out first,
 * because each rider is then paired with one seat as the target to walk to.
 */
#include "scenes/PresentationSceneParts.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/models/ProceduralModels.h"
#include "level/CurrentCoasterCart.h"
#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/OnMouseDownBtn.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StandardAnimators.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/core/RunContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UIFactory.h"
#include "presentation/AllSounds.h"
#include "presentation/CameraTilt.h"
#include "presentation/CartColliderIgnore.h"
#include "presentation/EncourageText.h"
#include "presentation/MarlowindCharacters.h"
#include "presentation/MusicBgCheck.h"
#include "presentation/ParticleTrigger.h"
#include "presentation/RainEffect.h"
#include "presentation/SeatMark.h"
#include "presentation/SmoothFollow.h"
#include "presentation/SoundController.h"
#include "presentation/StartUpCamera.h"
#include "presentation/WayPoints.h"
#include "presentation/WeatherFollow.h"
#include "presentation/WindZoneeneable.h"
#include "scenes/LevelScene.h"
#include "level/AudioPitch.h"
#include "track/TrackCart.h"

namespace tt = TarWhistle::Track;

namespace {

// Riders: the procedural figure is 1.75 m; seated figures are drawn a little smaller to fit the cars.
constexpr float kPersonScale = 0.85f;
constexpr float kSeatedFeetY = 0.13f;       // cart-local height of a seated rider's feet (hips on the seat)
constexpr float kRowZ[2] = {0.3f, -0.55f};  // front and back row of a car, cart-local
constexpr float kSeatX[2] = {-0.27f, 0.27f};
constexpr float kPlatformTop = 0.9f;    // the "Station" prefab's platform height
constexpr float kWalkSpeed = 1.2f;      // world units per second
constexpr float kBoardingSpeed = 1.8f;  // station passengers hurry: the stop lasts 6 s

// Every car's seats: [row][side].
struct CartSeats {
    GameObject* cart = nullptr;
    GameObject* seat[2][2] = {};
};

// Passenger jitter draws on the run's random source under its own purpose, so no generator is kept
// in these builders.
float Range(float a, float b) { return Run::Range(RandomPurpose::Passengers, a, b); }

// Depth-first search that tests the root itself before its children, so with duplicate names the
// first one met in child order wins. A null root gives nullptr, which lets callers pass a missing
// canvas straight in.
Transform* FindDeep(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name == name) return root;
    for (Transform* c : root->children())
        if (Transform* t = FindDeep(c, name)) return t;
    return nullptr;
}

Camera* AddCamera(GameObject* go, float depth, float fov) {
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    cam->fieldOfView = fov;
    // A tall window sees the train and the track beside it, not a narrow slice of them.
    cam->keepWidthBelowAspect = 1.0f;
    cam->tallViewShift = 0.75f;  // the extra height of a phone held upright shows track, not sky
    cam->nearClipPlane = 0.2f;
    cam->farClipPlane = 1500.0f;
    return cam;
}

AudioSource* AddSource(GameObject* go, const std::string& clip, bool loop, float volume, bool playOnAwake) {
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Resources::Load<AudioClip>(clip);
    s->loop = loop;
    s->volume = volume;
    s->playOnAwake = playOnAwake;
    return s;
}

// Picks the first active model in allCoasters. Without a CurrentCoasterCart, or with no model
// active, it falls back to the head object itself, so the result is null only for a null head.
GameObject* ActiveModel(GameObject* coasterHead) {
    if (!coasterHead) return nullptr;
    if (auto* ccc = coasterHead->GetComponent<CurrentCoasterCart>())
        for (auto& m : ccc->allCoasters)
            if (m && m->activeSelf()) return m.get();
    return coasterHead;
}

// The opening camera, the follow camera, the tilt camera on the coaster model and the driver's view.
void BuildCameras(LevelSceneRefs& refs, Transform* lead) {
    const tt::SimpleTransform& start = refs.trackStart;
    GameObject* main = refs.maincamera;
    // A main camera the scene already has is kept and completed; one is created only when refs
    // holds none, and it is then stored so later code finds the same object.
    if (!main) {
        main = GameObject::Create("Main Camera");
        main->tag = "MainCamera";
        refs.maincamera = main;
    }
    if (!main->GetComponent<Camera>()) AddCamera(main, 2.0f, 58.0f);
    // An existing camera may bring its own depth. Raising it to at least 2 keeps it above the cart
    // camera's 0, while a higher value is left alone.
    if (auto* cam = main->GetComponent<Camera>()) cam->depth = Mathf::Max(cam->depth, 2.0f);
    main->transform()->SetPosition(start * Vector3(-16.0f, 12.0f, -28.0f));

    // The opening sweep comes down from high behind the train to just behind it, on the side away from
    // the platform so the boarding riders are in view.
    GameObject* from = GameObject::Create("OpeningFrom");
    // Offsets are given in the frame of the track start, so the sweep keeps its place relative to
    // the train whichever way the track begins. This point equals the camera's own starting
    // position above, so the sweep begins without a jump.
    from->transform()->SetPosition(start * Vector3(-16.0f, 12.0f, -28.0f));
    GameObject* to = GameObject::Create("OpeningTo");
    to->transform()->SetPosition(start * Vector3(-4.5f, 4.0f, -9.0f));
    auto* opening = main->AddComponent<StartUpCamera>();
    opening->fromPos = from->transform();
    opening->toPos = to->transform();
    opening->target = lead;

    // The follow target is an empty child of the lead car. With no lead car there is nothing to
    // follow, and the component is left off rather than given a null target.
    if (lead) {
        GameObject* pivot = GameObject::Create("CameraPivot", lead);
        auto* follow = main->AddComponent<SmoothFollow>();
        follow->target = pivot->transform();
    }

    // The ride is watched through the tilt camera behind the coaster model.
    GameObject* model = ActiveModel(refs.coasterHead);
    // Parented to the visible model so the view rides with it, or to the lead car when the level
    // has no coaster head. The offset below is local to that parent: 4.5 up and 10 back.
    GameObject* cart = GameObject::Create("CartCamera", model ? model->transform() : lead);
    cart->transform()->localPosition = Vector3(0.0f, 4.5f, -10.0f);
    AddCamera(cart, 0.0f, 62.0f);
    cart->AddComponent<AudioListener>();
    auto* tilt = cart->AddComponent<CameraTilt>();
    // The two targets are filled independently: target1 stays unset without a model and target2
    // without a lead car. The roll target is a child of the lead car, so it takes on that car's
    // banking.
    if (model) tilt->target1 = model->transform();
    if (lead) {
        GameObject* rollTarget = GameObject::Create("RollTarget", lead);
        rollTarget->transform()->localPosition = Vector3(0.0f, 0.6f, 1.5f);
        tilt->target2 = rollTarget->transform();
    }
    refs.cartcamera = cart;

    if (lead) {
        GameObject* driver = GameObject::Create("DriverCam", lead);
        driver->tag = "driverCam";
        driver->transform()->localPosition = Vector3(0.0f, 1.55f, 0.35f);
        Camera* cam = AddCamera(driver, 3.0f, 75.0f);
        // The driver sits inside the car, so the near plane is pulled in from the 0.2 set by
        // AddCamera to keep close parts of the car from being cut away.
        cam->nearClipPlane = 0.05f;
        // Starts disabled because its depth of 3 is the highest of the cameras made here; it is
        // handed over through refs.driverCam for later switching.
        cam->SetEnabled(false);
        refs.driverCam = driver;
    }
}

// Builds the streak emitter 14 units ahead of the lead car and returns it inactive; the
// WindZoneeneable on the car receives the object in BuildWeather. Lead must not be null, which the
// caller checks.
ParticleSystem* WindStreaks(Transform* lead) {
    GameObject* go = GameObject::Create("WindEffect", lead);
    go->transform()->localPosition = Vector3(0.0f, 2.0f, 14.0f);
    go->transform()->localRotation = Quaternion::Euler(0.0f, 180.0f, 0.0f);  // blowing back past the riders
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Box;
    ps->boxSize = Vector3(14.0f, 7.0f, 1.0f);
    ps->emissionRate = 70.0f;
    // Streaks die over the riders: one that reached the cameras behind the train would pass through
    // the near plane and cover the screen as a grey slab.
    ps->startLifetime = MinMax(0.3f, 0.42f);
    // Speed times lifetime sets the reach: the slowest, shortest streak covers 26 * 0.3 = 7.8
    // units and the fastest, longest 34 * 0.42, about 14.3. Starting 14 ahead, even that one ends
    // roughly level with the car's origin, well before a camera 10 behind. Change speed and
    // lifetime together.
    ps->startSpeed = MinMax(26.0f, 34.0f);
    ps->startSize = MinMax(0.05f, 0.09f);
    ps->startColor = ColorRange(Color(1, 1, 1, 0.35f), Color(0.85f, 0.92f, 1.0f, 0.5f));
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->velocityStretch = 0.05f;
    // Local space carries the particles along with the car, so their reach relative to the riders
    // stays the same at any train speed.
    ps->simulationSpace = ParticleSpace::Local;
    go->SetActive(false);
    return ps;
}

// Snow and rain are created without a parent and track the lead car through WeatherFollow, whose
// target is null when there is no car. The wind streaks are a child of the lead car and are made
// only when it exists.
void BuildWeather(LevelSceneRefs& refs, Transform* lead) {
    ParticleSystem* snow = ParticlePresets::Create("SnowEffect", &ParticlePresets::Snow);
    snow->gameObject()->AddComponent<WeatherFollow>()->target = lead;
    snow->gameObject()->SetActive(false);  // "Startsnoweffect" shows it
    refs.snowparticle = snow->gameObject();

    ParticleSystem* rain = ParticlePresets::Create("RainEffect", &ParticlePresets::Rain);
    rain->playOnAwake = false;  // rain zones start and stop it
    rain->gameObject()->AddComponent<WeatherFollow>()->target = lead;
    refs.rainPrefab = rain->gameObject();

    if (lead)
        lead->gameObject()->AddComponent<WindZoneeneable>()->WindZoneEffects =
            WindStreaks(lead)->gameObject();
}

// Fills refs.encouragementTxt with one hidden text per table row, in table order. Without a canvas
// it returns early, leaving the list as it was and creating no EncourageText.
void BuildPraise(LevelSceneRefs& refs) {
    Transform* canvas = refs.canvas ? refs.canvas->transform() : nullptr;
    if (!canvas) return;
    const Color gold = Color::FromHex(0xFFC93C), coral = Color::FromHex(0xFF6B6B),
                mint = Color::FromHex(0x5EE6A8), sky = Color::FromHex(0x6EC6FF);
    struct Praise {
        const char* name;
        const char* words;
        Color color;
    };
    const Praise praises[] = {{"WowText", "WOW!", gold},
                              {"GreatText", "GREAT!", mint},
                              {"AwesomeText", "AWESOME!", coral},
                              {"PerfectText", "PERFECT TILT!", sky}};
    // Emptied first so the list ends up holding just the texts made below, with indexes matching
    // the table rows.
    refs.encouragementTxt.clear();
    for (const Praise& p : praises) {
        Text* t =
            UIFactory::CreateText(p.name, canvas, p.words, 150, {0.5f, 0.68f}, Vector2::zero, {1400, 220});
        t->bold = true;
        t->color = p.color;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->outlineWidth = 7.0f;  // over the open sky and snow
        GameObject* go = t->gameObject();
        // Width and height start at zero and the object is inactive, so showing a praise takes
        // both activating it and scaling it up. The cheer is attached to the same object and does
        // not play on awake.
        go->transform()->localScale = Vector3(0.0f, 0.0f, 1.0f);
        AddSource(go, "Cheer", false, 0.8f, false);
        go->SetActive(false);
        refs.encouragementTxt.push_back(go);
    }
    UIFactory::CreateRect("EncourageText", canvas)->gameObject()->AddComponent<EncourageText>();
}

// Creates two groups, the indexed effect sounds under AllSounds and the station, start and music
// sounds under SoundController, then connects the sound buttons. The buttons come last because
// they need both the controller and the music object.
void BuildSounds(LevelSceneRefs& refs) {
    GameObject* effects = GameObject::Create("AllSounds");
    auto* all = effects->AddComponent<AllSounds>();
    struct Effect {
        const char* clip;
        float volume, pitch;
    };
    // 0 cheer up a rise, 1 a calm stretch, 2 a cheer down a drop, 3 a broken coupling.
    const Effect table[] = {
        {"Cheer", 0.9f, 1.0f}, {"Whoosh", 0.45f, 0.8f}, {"Cheer", 0.9f, 1.15f}, {"Crash", 1.0f, 1.0f}};
    // The position in allSounds is the effect's number, so rows must keep their order. The count
    // of 4 has to change along with the table.
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Sound" + std::to_string(i), effects->transform());
        AudioSource* s = AddSource(go, table[i].clip, false, table[i].volume, false);
        s->pitch = table[i].pitch;
        all->allSounds.emplace_back(s);
    }
    refs.named["AllSounds"] = effects;

    GameObject* sounds = GameObject::Create("SoundController");
    auto* sc = sounds->AddComponent<SoundController>();
    GameObject* station = GameObject::Create("StationSound", sounds->transform());
    sc->StartingStationSound = AddSource(station, "StationBell", true, 0.5f, false);
    GameObject* rc = GameObject::Create("RcStartSound", sounds->transform());
    sc->RcStartSound = AddSource(rc, "RideStart", false, 0.9f, true);
    // The clip is marked to play on awake but its object is left inactive, so activating the
    // object is what starts the sound. The music object below works the same way.
    rc->SetActive(false);
    GameObject* bg = GameObject::Create("BgSound", sounds->transform());
    AddSource(bg, "MusicLoop", true, 0.35f, true);
    bg->AddComponent<MusicBgCheck>();
    bg->SetActive(false);
    sc->BgSoundObj = bg;
    // The slider is looked up by its exact object name, spelling included. With no canvas or no
    // such object, VertSlider is simply left unset.
    if (Transform* slider = FindDeep(refs.canvas ? refs.canvas->transform() : nullptr, "Verticle Slider"))
        sc->VertSlider = slider->gameObject()->GetComponent<Slider>();
    refs.named["SoundController"] = sounds;
    refs.named["BgSound"] = bg;

    // The in-level sound toggle starts and stops these along with the effect sounds.
    AudioPitch* ride = FindObjectOfType<AudioPitch>(true);
    // Only empty links are filled, so a button that was already connected to another controller,
    // music object or pitch source keeps it. AP stays empty when the scene has no AudioPitch.
    for (OnMouseDownBtn* b : FindObjectsOfType<OnMouseDownBtn>(true)) {
        if (!b->SC) b->SC = sc;
        if (!b->BG) b->BG = bg;
        if (!b->AP && ride) b->AP = ride;
    }
}

// Wraps after eight colours, so 9 gives the same shirt as 1. The index must not be negative, since
// the remainder would then be negative too.
Color ShirtColor(int i) {
    static const uint32_t shirts[] = {0xE63946, 0x457B9D, 0xF4A261, 0x2A9D8F,
                                      0x9B5DE5, 0xF15BB5, 0x00BBF9, 0xFEE440};
    return Color::FromHex(shirts[i % 8]);
}

// Builds a walking figure with the body, animator and collider that seating relies on; the caller
// still sets target, position and, where needed, the station fields. One number picks all the
// colours: look 9 gives shirt 1, trousers 1 and skin 4. A combination first repeats after 40
// people.
MarlowindCharacters* Person(const std::string& name, int look, Transform* parent) {
    static const uint32_t trousers[] = {0x264653, 0x3D405B, 0x6B4F3A, 0x1D3557};
    static const uint32_t skins[] = {0xF1C27D, 0xE0AC69, 0x8D5524, 0xFFDBAC, 0xC68642};
    GameObject* p = BuildPerson(ShirtColor(look), Color::FromHex(trousers[look % 4]),
                                Color::FromHex(skins[look % 5]), parent);
    p->name = name;
    p->tag = "Character";
    p->transform()->localScale = Vector3(kPersonScale, kPersonScale, kPersonScale);
    auto* anim = p->AddComponent<Animator>();
    anim->controller = StandardAnimators::Person();
    anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;  // limbs only matter on screen
    auto* rb = p->AddComponent<Rigidbody>();
    // Kinematic, so physics forces and gravity do not push the figure about while scripts move it,
    // yet its collider can still meet the seat's trigger.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    rb->SetMass(70.0f);
    // Small and low: it meets its seat mark only once it is nearly there.
    auto* box = p->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.2f, 0.2f, 0.2f));
    // The box spans 0.05 to 0.25 in height before scaling, about 0.04 to 0.21 above the feet at
    // kPersonScale, so it stays near foot level.
    box->SetCenter(Vector3(0.0f, 0.15f, 0.0f));
    auto* c = p->AddComponent<MarlowindCharacters>();
    c->speed = kWalkSpeed;
    c->currentYpos = kSeatedFeetY;
    return c;
}

// Creates four empty seat markers per car as its children, so they travel with it. Null carts are
// skipped, which means an index in the result can differ from the index in refs.carts. Names use
// the latter: if carts[0] is null, the first entry holds Seat2FL, Seat2FR, Seat2BL and Seat2BR.
std::vector<CartSeats> BuildSeats(LevelSceneRefs& refs) {
    std::vector<CartSeats> out;
    for (size_t i = 0; i < refs.carts.size(); ++i) {
        tt::TrackCart* cart = refs.carts[i];
        if (!cart) continue;
        CartSeats cs;
        cs.cart = cart->gameObject();
        for (int row = 0; row < 2; ++row)
            for (int side = 0; side < 2; ++side) {
                const std::string name =
                    "Seat" + std::to_string(i + 1) + (row == 0 ? "F" : "B") + (side == 0 ? "L" : "R");
                GameObject* seat = GameObject::Create(name, cart->transform());
                seat->transform()->localPosition = Vector3(kSeatX[side], kSeatedFeetY, kRowZ[row]);
                cs.seat[row][side] = seat;
            }
        out.push_back(cs);
    }
    return out;
}

// Colliders of everything riding in the train stay out of the cars' own boxes.
void IgnoreCars(LevelSceneRefs& refs, GameObject* rider) {
    // Collects the box colliders the cars have at this moment; boxes added to a car afterwards are
    // not in the list. Needed for seats and riders alike, as both spend the ride inside the cars.
    auto* ignore = rider->AddComponent<CartColliderIgnore>();
    for (tt::TrackCart* cart : refs.carts)
        if (cart)
            for (auto* box : cart->gameObject()->GetComponents<BoxCollider>())
                ignore->others.emplace_back(box);
}

// The trigger a seat's passenger walks into to sit down; seats nobody is headed for stay plain markers.
void MarkSeatFor(LevelSceneRefs& refs, GameObject* seat, MarlowindCharacters* rider) {
    // The seat moves with its car, so its body is kinematic and takes its motion from the parent
    // transform.
    auto* rb = seat->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* box = seat->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.25f, 0.3f, 0.25f));
    box->SetIsTrigger(true);
    IgnoreCars(refs, seat);
    // Ties the trigger to one particular rider, so the seat knows whom it is meant for when
    // several people board side by side.
    seat->AddComponent<SeatMark>()->rider = rider;
}

// Front rows are filled from the start platform. Back rows wait at the first station with a
// trigger if its pose can be found; otherwise they board at the start too, in every other car.
// With three cars that means 6 riders at the start and 6 at the station, or 10 at the start and
// none waiting.
void BuildPassengers(LevelSceneRefs& refs, const LevelContent* content) {
    std::vector<CartSeats> seats = BuildSeats(refs);

    // A station on the way: its waiting passengers take the back rows there.
    std::optional<tt::SimpleTransform> station;
    float stationSide = 3.5f;
    if (content)
        for (const LevelStationData& s : content->stations)
            if (s.trigger) {
                if (auto pose = content->PoseAt(s.at)) {
                    // Only the heading of the track pose is kept. Dropping pitch and roll leaves
                    // the waiting riders upright and on a level line even where the track slopes
                    // or banks.
                    station = tt::SimpleTransform(pose->position,
                                                  Quaternion::Euler(0, pose->rotation.eulerAngles().y, 0));
                    stationSide = s.side;
                }
                // The search ends at the first station with a trigger, even if its pose was not
                // found; in that case station stays empty and the back rows are filled at the
                // start.
                break;
            }

    int look = 0;
    for (size_t i = 0; i < seats.size(); ++i) {
        CartSeats& cs = seats[i];
        for (int row = 0; row < 2; ++row)
            for (int side = 0; side < 2; ++side) {
                GameObject* seat = cs.seat[row][side];
                if (row == 1 && station) {
                    // Waiting where their car will stand when the lead car stops at the station.
                    const float z =
                        -static_cast<float>(i) * DriveHud::cartSpacing + 0.8f * static_cast<float>(side);
                    // Created without a parent, because the car is still elsewhere on the track; a
                    // child of the car would be carried along instead of waiting.
                    MarlowindCharacters* c = Person(
                        "StationRider" + std::to_string(i + 1) + std::to_string(side), look++, nullptr);
                    tt::SimpleTransform at(
                        *station * Vector3(stationSide + 2.0f + 0.6f * side, kPlatformTop, z),
                        station->rotation * Quaternion::Euler(0, -90, 0));
                    at.ApplyTo(*c->transform());
                    // Replaces the "Character" tag set by Person, so code can tell waiting
                    // passengers from those boarding at the start.
                    c->gameObject()->tag = "StationChars";
                    c->isStationCharacter = true;
                    c->speed = kBoardingSpeed;
                    // Records the car by name, since the rider is not its child; the target below
                    // is the seat on that same car and moves with it.
                    c->currentCart = cs.cart->name;
                    c->target = seat->transform();
                    IgnoreCars(refs, c->gameObject());
                    MarkSeatFor(refs, seat, c);
                    continue;
                }
                // Reached only when no station takes the back rows. Cars at index 1, 3 and so on
                // then carry just their front row.
                if (row == 1 && i % 2 == 1) continue;  // a few empty seats look more natural
                // Boarding at the start: from the platform beside the car to the seat.
                MarlowindCharacters* c =
                    Person("Rider" + std::to_string(i + 1) + (row ? "B" : "F") + std::to_string(side), look++,
                           cs.cart->transform());
                // Local to the car, as the rider is its child. A front-row rider on side 1 stands
                // at x 2.7 and z between -0.3 and 0.9; the random part keeps the queue from
                // looking lined up.
                c->transform()->localPosition =
                    Vector3(2.2f + 0.5f * side, kPlatformTop, kRowZ[row] + Range(-0.6f, 0.6f));
                c->transform()->localRotation = Quaternion::Euler(0, -90, 0);
                // Set here and not for station riders, so these head for their seats from the
                // beginning.
                c->isWalking = true;
                c->target = seat->transform();
                IgnoreCars(refs, c->gameObject());
                MarkSeatFor(refs, seat, c);
            }
    }
}

// Bystanders strolling loops beside the start platform.
void BuildWalkers(LevelSceneRefs& refs) {
    const tt::SimpleTransform& start = refs.trackStart;
    for (int w = 0; w < 3; ++w) {
        std::vector<Ref<Transform>> points;
        // Each loop is shifted outward and forward so the paths differ: walker 0 uses x 3.0 and z0
        // -6, walker 2 uses x 4.6 and z0 0.
        const float x = 3.0f + 0.8f * w, z0 = -6.0f + 3.0f * w;
        for (const Vector3& p : {Vector3(x, kPlatformTop, z0), Vector3(x + 1.2f, kPlatformTop, z0 + 5.0f),
                                 Vector3(x, kPlatformTop, z0 + 9.0f)}) {
            GameObject* mark =
                GameObject::Create("WalkPoint", refs.contentRoot ? refs.contentRoot->transform() : nullptr);
            mark->transform()->SetPosition(start * p);
            points.emplace_back(mark->transform());
        }
        GameObject* walker =
            BuildPerson(ShirtColor(w + 3), Color::FromHex(0x2B2D42), Color::FromHex(0xE0AC69),
                        refs.contentRoot ? refs.contentRoot->transform() : nullptr);
        walker->name = "Walker" + std::to_string(w + 1);
        // Each walker begins at a different corner of its own loop. Walker 1 starts at its second
        // point, x 5.0 and z 2.0 in the track start's frame.
        walker->transform()->SetPosition(points[w % 3]->position());
        auto* anim = walker->AddComponent<Animator>();
        anim->controller = StandardAnimators::Person();
        anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
        auto* wp = walker->AddComponent<WayPoints>();
        wp->wayPoints = points;
        wp->speed = 1.0f + 0.15f * w;
        wp->anim = anim;
    }
}

}  // namespace

// Runs once the refs are filled. Cars are tagged before the builders run, and an absent lead car,
// canvas or content is tolerated: the pieces that need it are skipped or left without a target.
void BuildPresentation(LevelSceneRefs& refs) {
    // The check avoids registering the models a second time when an earlier scene has already done
    // so.
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    Transform* lead = !refs.carts.empty() && refs.carts.front() ? refs.carts.front()->transform() : nullptr;

    // Trigger volumes tell the train by this tag.
    for (tt::TrackCart* cart : refs.carts)
        if (cart && (cart->gameObject()->tag == "Untagged" || cart->gameObject()->tag == "Cart"))
            cart->gameObject()->tag = "Player";

    // May be null, in which case BuildPassengers treats the level as having no station.
    const LevelContent* content = refs.Content();

    BuildCameras(refs, lead);
    BuildWeather(refs, lead);
    BuildPraise(refs);
    BuildSounds(refs);
    BuildPassengers(refs, content);
    BuildWalkers(refs);
    BuildPresentationScenery(refs);
}

// Hooks BuildPresentation into level building and attaches behaviour to trigger volumes by kind.
// Each extension receives the volume object and adds its component there; the JSON argument is
// ignored, so these kinds take no settings from it.
void RegisterPresentationSceneParts() {
    AddLevelScenePart("Presentation", 200, &BuildPresentation);
    LevelContentBuilder::SetTriggerExtension("RainStart", [](GameObject& v, const nlohmann::json&) {
        v.AddComponent<RainEffect>()->modetype = ModeType::startrain;
    });
    LevelContentBuilder::SetTriggerExtension("RainStop", [](GameObject& v, const nlohmann::json&) {
        v.AddComponent<RainEffect>()->modetype = ModeType::stoprain;
    });
    LevelContentBuilder::SetTriggerExtension(
        "Praise", [](GameObject& v, const nlohmann::json&) { v.AddComponent<EncourageText>(); });
    LevelContentBuilder::SetTriggerExtension("Fireworks", [](GameObject& v, const nlohmann::json&) {
        ParticleSystem* ps =
            ParticlePresets::Create("FireworksEffect", &ParticlePresets::Celebration, v.transform());
        // Held back at creation so that the ParticleTrigger added to the volume decides when it
        // plays. As a child of the volume, the burst sits 6 units above it.
        ps->playOnAwake = false;
        ps->transform()->localPosition = Vector3(0.0f, 6.0f, 0.0f);
        v.AddComponent<ParticleTrigger>()->particleeffects = {ps};
    });
}
