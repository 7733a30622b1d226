/*
 * Builds the drivable part of a level scene: a train of jointed physics carts at the start of the
 * track, and the on-screen controls that steer it. BuildTrainAndHud is the entry point and works
 * in order: models and sounds are registered, carts are built and coupled, the results are written
 * into the shared LevelSceneRefs, and only then is the HUD wired to a new SpeedControl. Touch
 * buttons, keyboard and gamepad all end at that one SpeedControl and one CanvasButtonEvents.
 * RegisterDriveSceneParts hands the entry point to the level scene as a callback.
 */
#include "scenes/DriveSceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelContentBuilder.h"
#include "content/models/ProceduralModels.h"
#include "content/sounds/SynthClips.h"
#include "level/AllCartController.h"
#include "level/CanvasButtonEvents.h"
#include "level/CartCollisionCheck.h"
#include "level/CartJointCheck.h"
#include "level/CartPhysicChanger.h"
#include "level/CartTriggerCheck.h"
#include "level/CrashPopupHandler.h"
#include "level/CurrentCoasterCart.h"
#include "level/DriveGamepad.h"
#include "level/DriveKeyboard.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UIFactory.h"
#include "scenes/LevelScene.h"
#include "level/AudioPitch.h"
#include "track/TrackCart.h"
#include "track/TrackCartSound.h"
#include "track/WheelSpin.h"

using TarWhistle::Track::CartSoundClipInfo;
using TarWhistle::Track::SimpleTransform;
using TarWhistle::Track::TrackCart;
using TarWhistle::Track::TrackCartSound;
using TarWhistle::Track::WheelSpin;

namespace {

// Mass and break force come from DriveHud, as do the cart spacing and count, so the train is tuned
// there and not here.
constexpr float kCartMass = DriveHud::cartMass;
constexpr float kCouplingBreakForce = DriveHud::couplingBreakForce;
// With the centre raised by 0.7 the box spans 0.2 to 1.2 in height and 1.3 to each side of the
// cart's origin lengthwise. Spacing the carts closer than 2.6 would make neighbouring boxes
// overlap.
const Vector3 kCartBoxSize(1.4f, 1.0f, 2.6f);            // world units
const Vector3 kCartBoxCentre(0.0f, 0.7f, 0.0f);
// Half the spacing puts the anchor midway between two neighbouring carts, since both stand on one
// straight line when they are coupled.
constexpr float kCouplingZ = DriveHud::cartSpacing * 0.5f;  // anchor ahead of the rear cart's centre
// Models are looked up by name as Coaster1 to Coaster5, so raising this needs a prefab under the
// next number, or the new entry is an empty object.
constexpr int kCoasterModels = 5;

// Bright, saturated controls on dark rims so they read over any sky.
constexpr Color kRim = Color::FromHex(0x1B263B);
constexpr Color kPanel = Color(0.14f, 0.22f, 0.36f, 0.85f);
constexpr Color kGoHeld = Color::FromHex(0x7BE495);
constexpr Color kGoIdle = Color::FromHex(0x3BB273);
constexpr Color kBrake = Color::FromHex(0xE63946);
constexpr Color kSwitch = Color::FromHex(0xFFC300);
constexpr Color kNeedle = Color::FromHex(0xFB8500);

// A white rounded-corner sprite (a circle when drawn square), made once.
std::shared_ptr<Texture> RoundSprite() {
    // The static is filled on the first call and the same texture is handed to each later caller.
    // Colour therefore belongs on the Image; changing these pixels would alter every control that
    // uses the sprite.
    static std::shared_ptr<Texture> tex = [] {
        constexpr int n = 128;
        constexpr float radius = 48.0f;
        auto t = std::make_shared<Texture>(n, n, Color::clear);
        t->name = "HudRound";
        t->wrap = TextureWrap::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distances are measured from the pixel's centre, hence the half-pixel offset.
                const float px = x + 0.5f, py = y + 0.5f;
                // Clamping to 48..80 gives the nearest point of an inner square. Pixels in the
                // straight middle parts are measured straight to that square's edge, and only
                // those in the corners are measured to a corner point, which makes the rounding.
                const float cx = std::clamp(px, radius, n - radius), cy = std::clamp(py, radius, n - radius);
                const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
                // Alpha fades over one pixel at the rim: a distance of 47.5 or less is opaque, 48
                // gives 0.5, and 48.5 or more is clear. The corner pixel (0, 0) lies about 67 away
                // and so stays empty.
                t->SetPixel(x, y, Color(1, 1, 1, std::clamp(radius - d + 0.5f, 0.0f, 1.0f)));
            }
        t->MarkChanged();
        return t;
    }();
    return tex;
}

Image* RoundImage(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                  const Vector2& size, const Color& color) {
    Image* img = UIFactory::CreateImage(name, parent, anchor, pos, size, color);
    img->sprite = RoundSprite();
    // Kept out of pointer hit tests, so that a press on the picture reaches the button it
    // decorates.
    img->raycastTarget = false;
    return img;
}

// A coaster model holder with every model under it (the chosen one is shown at start).
CurrentCoasterCart* AddCoasterModels(GameObject* cart) {
    GameObject* holder = GameObject::Create("CoasterModels", cart->transform());
    auto* ccc = holder->AddComponent<CurrentCoasterCart>();
    for (int i = 1; i <= kCoasterModels; ++i) {
        std::string name = "Coaster" + std::to_string(i);
        // A missing prefab still yields an empty object, which keeps the list index in step with
        // the number in the name: allCoasters[0] is Coaster1 whatever was registered.
        GameObject* model = Resources::HasPrefab(name) ? Resources::Instantiate(name) : GameObject::Create(name);
        model->transform()->SetParent(holder->transform(), false);
        model->transform()->localPosition = Vector3::zero;
        // Position and rotation are reset after parenting, so that any offset stored in the prefab
        // does not shift the model against the collider.
        model->transform()->localRotation = Quaternion::identity;
        // Just the first model starts visible; the others wait inactive in the list until one is
        // chosen.
        model->SetActive(i == 1);
        ccc->allCoasters.push_back(model);
    }
    return ccc;
}

// Places four wheel objects at the corners, rear pair first, each with its own WheelSpin. They
// carry no mesh of their own here.
void AddWheels(GameObject* cart) {
    for (float z : {-0.9f, 0.9f})
        for (float x : {-0.7f, 0.7f}) {
            GameObject* w = GameObject::Create("Wheel", cart->transform());
            w->transform()->localPosition = Vector3(x, 0.25f, z);
            w->AddComponent<WheelSpin>();
        }
}

// Gives each cart its own positional source, so the rolling noise comes from where that cart is.
// The source does not start by itself; it is handed to TrackCartSound together with the two roll
// loops.
void AddCartSound(GameObject* cart) {
    auto* primary = cart->AddComponent<AudioSource>();
    primary->playOnAwake = false;
    primary->spatialBlend = 1.0f;
    primary->minDistance = 4.0f;
    primary->maxDistance = 120.0f;
    primary->volume = 0.8f;
    auto* sound = cart->AddComponent<TrackCartSound>();
    sound->primarySource = primary;
    sound->clips.push_back(std::make_shared<CartSoundClipInfo>(Resources::Load<AudioClip>("RollLoop"), 0.4f, 1.0f));
    sound->clips.push_back(
        std::make_shared<CartSoundClipInfo>(Resources::Load<AudioClip>("RollLoopFast"), 0.8f, 0.6f));
}

// The ride sound whose volume follows the chosen speed; the in-level sound toggle starts and stops it.
void AddRideSound(GameObject* leadCart) {
    GameObject* ride = GameObject::Create("RideSound", leadCart->transform());
    auto* src = ride->AddComponent<AudioSource>();
    src->clip = Resources::Load<AudioClip>("RollLoop");
    src->loop = true;
    src->playOnAwake = true;
    // The loop starts at once but silent, so raising the volume is enough to make it heard.
    src->volume = 0.0f;
    ride->AddComponent<AudioPitch>();
}

// Builds one complete cart, not yet joined to any other. The index only forms the name and counts
// from 1, so the lead cart is Cart1. The parts added here are found again later by component type
// or child name: Couple asks for the Rigidbody, and BuildTrainAndHud for TrackCart and the
// CoasterModels child.
GameObject* BuildCart(int index, const SimpleTransform& pose, Transform* parent) {
    GameObject* cart = GameObject::Create("Cart" + std::to_string(index), parent);
    cart->tag = "Cart";
    // The pose is applied before the Rigidbody is added, so the body starts out at its place on
    // the track.
    pose.ApplyTo(*cart->transform());
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetMass(kCartMass);
    rb->SetDrag(0.0f);
    rb->SetAngularDrag(0.05f);
    rb->SetUseGravity(true);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* box = cart->AddComponent<BoxCollider>();
    box->SetSize(kCartBoxSize);
    box->SetCenter(kCartBoxCentre);
    cart->AddComponent<TrackCart>();
    cart->AddComponent<CartCollisionCheck>();
    AddCoasterModels(cart);
    AddWheels(cart);
    AddCartSound(cart);
    // Seat for the riders: presentation puts the passengers here.
    GameObject* seat = GameObject::Create("Seat", cart->transform());
    seat->transform()->localPosition = Vector3(0.0f, 0.9f, 0.0f);
    return cart;
}

// Ties the rear cart to the one ahead of it. The joint lives on the rear cart, so the lead cart
// has none. Both carts must already stand in their final poses, because the matching anchor on the
// front cart is worked out from where they are.
void Couple(GameObject* rear, GameObject* front) {
    auto* j = rear->AddComponent<ConfigurableJoint>();
    j->SetAnchor(Vector3(0.0f, DriveHud::couplingHeight, kCouplingZ));
    j->SetAutoConfigureConnectedAnchor(true);
    // Locked linear axes hold the gap between carts, while the free angular axes let each cart
    // pitch, turn and bank on its own over hills and curves.
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    j->SetAngularXMotion(ConfigurableJointMotion::Free);
    j->SetAngularYMotion(ConfigurableJointMotion::Free);
    j->SetAngularZMotion(ConfigurableJointMotion::Free);
    j->SetBreakForce(kCouplingBreakForce);
    j->SetBreakTorque(kCouplingBreakForce);
    // Coupled neighbours may brush each other on tight curves; only the coupling joins them.
    j->SetEnableCollision(false);
    j->SetConnectedBody(front->GetComponent<Rigidbody>());
    // Sits on the same object as the joint, as only the rear cart owns one to watch.
    rear->AddComponent<CartJointCheck>();
}

// --- HUD ------------------------------------------------------------------------------------------

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, const Vector2& anchor,
            const Vector2& pos, const Vector2& box, const Color& color = Color::white) {
    Text* t = UIFactory::CreateText(name, parent, text, size, anchor, pos, box);
    t->bold = true;
    t->color = color;
    t->raycastTarget = false;
    // A dark rim keeps the label readable on the bright faces and over the scene.
    t->outlineWidth = 3.0f;
    return t;
}

// A rounded button: a dark rim behind a coloured face.
Button* HudButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                  const Vector2& size, const Color& face, const std::string& label, int fontSize) {
    Button* b = UIFactory::CreateButton(name, parent, anchor, pos, size, kRim);
    if (auto* img = b->GetComponent<Image>()) img->sprite = RoundSprite();
    // The face is 16 units smaller than the button, which leaves a rim 8 units wide on each side.
    RoundImage("Face", b->transform(), {0.5f, 0.5f}, Vector2::zero, size - Vector2(16.0f, 16.0f), face);
    Label("Text", b->transform(), label, fontSize, {0.5f, 0.5f}, Vector2::zero, size);
    return b;
}

// Recolours one part of a ready-made widget, found by its child path. A missing child or one
// without an Image is skipped silently, so a changed child name shows up only as an untinted part.
void Tint(Transform* root, const std::string& path, const Color& color, bool round) {
    Transform* t = root->Find(path);
    if (!t) return;
    if (auto* img = t->gameObject()->GetComponent<Image>()) {
        img->color = color;
        if (round) img->sprite = RoundSprite();
    }
}

void BuildHud(LevelSceneRefs& refs, SpeedControl& sc, GameObject& control) {
    // Controls go under the HUD object if there is one, else straight onto the canvas. With
    // neither, the function returns before anything is made, which also leaves out the keyboard
    // and gamepad components added at the end.
    Transform* hud = refs.HUD ? refs.HUD->transform() : (refs.canvas ? refs.canvas->transform() : nullptr);
    if (!hud) return;
    // Accelerator (held): a green pedal with a pressed and a released face.
    Button* accel = UIFactory::CreateButton(DriveHud::accelerator, hud, {1.0f, 0.0f}, {-190.0f, 200.0f},
                                            {260.0f, 260.0f}, kRim);
    if (auto* img = accel->GetComponent<Image>()) img->sprite = RoundSprite();
    Image* held = RoundImage("presed", accel->transform(), {0.5f, 0.5f}, Vector2::zero, {240.0f, 240.0f}, kGoHeld);
    Image* idle = RoundImage("ISPRESS", accel->transform(), {0.5f, 0.5f}, Vector2::zero, {240.0f, 240.0f}, kGoIdle);
    // The pedal starts released, so only the idle face is shown; both faces are handed to
    // SpeedControl below.
    held->gameObject()->SetActive(false);
    Label("Text", accel->transform(), "GO", 72, {0.5f, 0.5f}, {0.0f, 10.0f}, {260.0f, 120.0f});
    Label("Hint", accel->transform(), "hold", 28, {0.5f, 0.5f}, {0.0f, -60.0f}, {260.0f, 40.0f},
          Color(1.0f, 1.0f, 1.0f, 0.8f));
    // The listeners keep a Ref and test it on each event, so a press or release does nothing once
    // the Ref yields null.
    Ref<SpeedControl> scRef = &sc;
    accel->onPointerDown.AddPersistentListener([scRef] {
        if (SpeedControl* s = scRef.get()) s->istriggermove(true);
    });
    accel->onPointerUp.AddPersistentListener([scRef] {
        if (SpeedControl* s = scRef.get()) s->istriggermove(false);
    });
    sc.presed = held->gameObject();
    sc.ISPRESS = idle->gameObject();

    // Brake and switch on the left thumb.
    Button* brake = HudButton(DriveHud::brake, hud, {0.0f, 0.0f}, {190.0f, 190.0f}, {240.0f, 240.0f}, kBrake,
                              "BRAKE", 48);
    // Bound by method name, unlike the lambdas above, so the text must stay equal to the name
    // under which SpeedControl offers the method.
    brake->onClick.AddPersistentListener(&sc, "Break");
    Button* sw = HudButton(DriveHud::switchButton, hud, {0.0f, 0.0f}, {190.0f, 450.0f}, {220.0f, 130.0f},
                           kSwitch, "SWITCH", 40);
    auto* events = sw->gameObject()->AddComponent<CanvasButtonEvents>();
    Ref<CanvasButtonEvents> evRef = events;
    sw->onClick.AddPersistentListener([evRef] {
        if (CanvasButtonEvents* e = evRef.get()) e->tSwitch();
    });

    // Throttle: a vertical gauge beside the pedal, filled bottom to top. It only shows the throttle, so
    // it takes no drags until the brake lesson asks for it.
    RoundImage("ThrottleFrame", hud, {1.0f, 0.0f}, {-400.0f, 320.0f}, {90.0f, 450.0f}, kPanel);
    Slider* slider = UIFactory::CreateSlider(DriveHud::throttle, hud, {1.0f, 0.0f}, {-400.0f, 320.0f},
                                             {56.0f, 410.0f}, Slider::Direction::BottomToTop, 0.0f,
                                             SpeedControl::fullThrottle);
    // Sets the gauge to zero without raising its change event while the HUD is still being put
    // together.
    slider->SetValueWithoutNotify(0.0f);
    Tint(slider->transform(), "Background", Color(0.0f, 0.0f, 0.0f, 0.55f), false);
    Tint(slider->transform(), "Fill Area/Fill", kNeedle, false);
    Tint(slider->transform(), "Handle Slide Area/Handle", Color::white, true);
    slider->SetEnabled(false);
    Label("ThrottleLabel", hud, "THROTTLE", 24, {1.0f, 0.0f}, {-400.0f, 40.0f}, {180.0f, 36.0f});
    // SpeedControl reaches the gauge through this list, not through a field of its own.
    sc.courses.push_back(SpeedControl::Course{slider, 0.0f, nullptr});

    // Speedometer with its fill bar.
    Image* dial = RoundImage("Speedometer", hud, {1.0f, 0.0f}, {-190.0f, 470.0f}, {300.0f, 150.0f}, kPanel);
    Text* speed = Label(DriveHud::speedText, dial->transform(), "0", 72, {0.5f, 0.5f}, {-20.0f, 14.0f},
                        {200.0f, 90.0f}, Color(1.0f, 0.95f, 0.6f, 1.0f));
    Label("Unit", dial->transform(), "km/h", 26, {0.5f, 0.5f}, {100.0f, 0.0f}, {90.0f, 40.0f});
    Image* barBack = UIFactory::CreateImage("SpeedBar", dial->transform(), {0.5f, 0.0f}, {0.0f, 26.0f},
                                            {260.0f, 20.0f}, Color(0.0f, 0.0f, 0.0f, 0.6f));
    barBack->raycastTarget = false;
    // The fill is 4 units smaller than its backing both ways, leaving a 2 unit border. It grows
    // sideways with the fill amount: 0.5 would show 128 of its 256 units.
    Image* fill = UIFactory::CreateImage(DriveHud::speedFill, barBack->transform(), {0.5f, 0.5f}, Vector2::zero,
                                         {256.0f, 16.0f}, kNeedle);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    sc.speedshow = speed;
    sc.fill = fill;

    // Keyboard and gamepad share the touch HUD's SpeedControl and switch events, so all three
    // inputs act on the same state. They receive refs.HUD itself, which is null when the buttons
    // were placed on the canvas instead.
    auto* keys = control.AddComponent<DriveKeyboard>();
    keys->speedControl = &sc;
    keys->switchButton = events;
    keys->hud = refs.HUD;
    auto* pad = control.AddComponent<DriveGamepad>();
    pad->speedControl = &sc;
    pad->switchButton = events;
    pad->hud = refs.HUD;
}

// Attaches a handler to a popup and stores it in the caller's pointer through the reference.
// Without a popup the slot is left as it was.
void AddBanner(GameObject* popup, CrashPopupHandler*& slot) {
    if (!popup) return;
    auto* handler = popup->AddComponent<CrashPopupHandler>();
    Transform* t = popup->transform();
    // The first child serves as the title; a popup with no children is its own title.
    handler->crashTitle = t->childCount() > 0 ? t->GetChild(0)->gameObject() : popup;
    slot = handler;
}

}  // namespace

void BuildTrainAndHud(LevelSceneRefs& refs) {
    // One known name stands for the whole set, so assets already registered are not registered
    // again. This has to come before the carts, which look up models and clips while they are
    // built.
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    if (!Resources::Has<AudioClip>("RollLoop")) RegisterSynthClips();

    GameObject* train = GameObject::Create("Train");
    refs.trainRoot = train;
    auto* all = train->AddComponent<AllCartController>();

    // The train stands on the first piece, lead cart in front, the last cart just past the start.
    const SimpleTransform& start = refs.trackStart;
    // Each cart gets the start rotation and a place along this one direction, so the train is laid
    // out in a straight line.
    Vector3 forward = start.rotation * Vector3::forward;
    std::vector<GameObject*> carts;
    for (int i = 0; i < DriveHud::cartCount; ++i) {
        // The first cart gets the largest offset. With three carts spaced 3 apart, for example,
        // the offsets would be 7.5, 4.5 and 1.5.
        float along = 1.5f + (DriveHud::cartCount - 1 - i) * DriveHud::cartSpacing;
        SimpleTransform pose(start.position + forward * along, start.rotation);
        carts.push_back(BuildCart(i + 1, pose, train->transform()));
    }
    // Coupling waits until all carts are placed and starts at the second, joining each to the cart
    // before it. The code below relies on at least one cart, as it takes the front of the list.
    for (size_t i = 1; i < carts.size(); ++i) Couple(carts[i], carts[i - 1]);
    carts.front()->AddComponent<CartTriggerCheck>();
    AddRideSound(carts.front());

    // Cleared first so that entries from an earlier build do not remain. Lead-first order matters:
    // the front entry becomes the cart that SpeedControl drives.
    refs.carts.clear();
    for (GameObject* c : carts) {
        refs.carts.push_back(c->GetComponent<TrackCart>());
        all->Carts.push_back(c);
    }
    refs.coasterHead = carts.front()->transform()->Find("CoasterModels")->gameObject();

    // Sparks and smoke where the train breaks apart.
    for (size_t i = 0; i < carts.size(); i += 2) {
        ParticleSystem* fx = ParticlePresets::Create("Crasheffect", &ParticlePresets::CrashSparks,
                                                     carts[i]->transform());
        fx->gameObject()->SetActive(false);
        all->Crasheffect.push_back(fx->gameObject());
    }
    if (refs.maincamera)
        if (auto* cam = refs.maincamera->GetComponent<Camera>()) all->mainCamera = cam;

    GameObject* control = GameObject::Create(DriveHud::control);
    auto* sc = control->AddComponent<SpeedControl>();
    // Needs refs.carts to be filled already, which is why the control object is made after the
    // train.
    sc->cart = refs.carts.front();
    refs.speedControl = sc;
    BuildHud(refs, *sc, *control);

    AddBanner(refs.crashPopup, refs.crashPopupHandler);
    AddBanner(refs.timeoutPopup, refs.timeoutpopup);
}

void RegisterDriveSceneParts() {
    AddLevelScenePart("TrainAndHud", 100, &BuildTrainAndHud);
}
