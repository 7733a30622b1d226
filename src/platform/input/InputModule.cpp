/*
 * Turns the events of a backend into the state that Input reads. ProcessInput runs once per frame:
 * it clears what lasted one frame, lets the backend feed its events, then lets focus_ derive taps
 * from the result. Events enter through Feed, where a relay may hold them back, and Apply changes
 * the held state and this frame's presses. Pointer presses go on to the UI first and then to the
 * object under them. CaptureState and RestoreState carry the held state across, for example for a
 * replay.
 */
#include "platform/input/InputModule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CallbackGuard.h"
#include "platform/core/GameObject.h"
#include "platform/input/Picking.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/input/VirtualTilt.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIModule.h"

InputModule::InputModule(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {
    active_ = this;
}

// A module created later has already taken over active_, and destroying the older one must not
// clear it.
InputModule::~InputModule() {
    if (active_ == this) active_ = nullptr;
}

std::unique_ptr<InputModule> InputModule::Create(bool headless) {
    if (headless) return std::make_unique<InputModule>(std::make_unique<ScriptedInputBackend>());
    return std::make_unique<InputModule>(std::make_unique<SdlInputBackend>());
}

// Null when the backend is of another kind; the same goes for sdl().
ScriptedInputBackend* InputModule::scripted() const {
    return dynamic_cast<ScriptedInputBackend*>(backend_.get());
}
SdlInputBackend* InputModule::sdl() const {
    return dynamic_cast<SdlInputBackend*>(backend_.get());
}

// Slot 0 is passed over because index 0 stands for no key; Apply and RestoreState skip it too.
bool InputModule::AnyKey() const {
    return std::find(held_.begin() + 1, held_.end(), true) != held_.end() ||
           std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end();
}

bool InputModule::AnyKeyDown() const {
    return std::find(down_.begin() + 1, down_.end(), true) != down_.end() ||
           std::find(mouseDown_.begin(), mouseDown_.end(), true) != mouseDown_.end();
}

// Clears what is true for one frame and leaves the held state alone. A touch that ended stays
// listed for the rest of its frame and is removed here; the others count as Stationary until a
// move arrives.
void InputModule::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    padDown_.fill(false);
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
}

// The order matters: clearing after the poll would wipe the presses just fed. Setting active_ here
// makes Input answer from the module being processed when there are several.
void InputModule::ProcessInput() {
    active_ = this;
    BeginFrame();
    if (relay_) relay_->Polling(*this);
    // Lets the relay tell events the backend feeds during its poll from those fed at other times.
    polling_ = true;
    if (backend_) backend_->Poll(*this);
    polling_ = false;
    // Its taps follow from the keys and pad fed above, so a replay makes them again from those.
    deriving_ = true;
    focus_.Update(*this);
    deriving_ = false;
}

// Records what is held, not this frame's presses or the touches; RestoreState clears those.
HeldInput InputModule::CaptureState() const {
    HeldInput s;
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) s.keys.push_back(static_cast<KeyCode>(i));
    s.mouse = mouseHeld_;
    s.mousePosition = mousePosition_;
    s.acceleration = acceleration_;
    for (size_t i = 0; i < kGamepadButtons; ++i)
        if (padHeld_[i]) s.padButtons.push_back(static_cast<GamepadButton>(i));
    s.padAxes = padAxes_;
    s.gamepads = gamepads_;
    return s;
}

void InputModule::RestoreState(const HeldInput& s) {
    held_.fill(false);
    for (KeyCode k : s.keys)
        if (size_t i = Index(k)) held_[i] = true;
    mouseHeld_ = s.mouse;
    mousePosition_ = s.mousePosition;
    acceleration_ = s.acceleration;
    padHeld_.fill(false);
    for (GamepadButton b : s.padButtons)
        if (PadIndex(b) < kGamepadButtons) padHeld_[PadIndex(b)] = true;
    // Written straight to the axes, without the tilt that Apply derives from the left stick, so
    // the acceleration restored above stands. Values that are not finite become 0.
    for (size_t i = 0; i < kGamepadAxes; ++i)
        padAxes_[i] = std::isfinite(s.padAxes[i]) ? std::clamp(s.padAxes[i], -1.0f, 1.0f) : 0.0f;
    gamepads_ = std::max(0, s.gamepads);
    touches_.clear();
    mouseFinger_ = -1;
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    padDown_.fill(false);
}

// Sets a press or release when the state really changes. A click that starts and ends within one
// frame sets both, so neither is lost though the button no longer reads as held.
void InputModule::MouseButtonChange(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down && !mouseHeld_[b]) {
        mouseHeld_[b] = true;
        mouseDown_[b] = true;
    } else if (!down && mouseHeld_[b]) {
        mouseHeld_[b] = false;
        mouseUp_[b] = true;
    }
}

// A press the UI accepts goes no further. Otherwise each enabled Behaviour on the object under the
// pointer gets OnMouseDown.
void InputModule::PointerDown(int pointerId, const Vector2& p) {
    if (UIModule* ui = UIModule::Get(); ui && ui->PointerDown(pointerId, p)) return;
    Camera* cam = Camera::current();
    if (!cam) return;
    GameObject* hit = PickObject(cam->ScreenPointToRay(p));
    if (!hit) return;
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : hit->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    // Checked again right before each call, since an earlier handler may have removed or disabled
    // this one.
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) {
            ++mouseDownsSent_;
            GuardedCallback(b, "OnMouseDown", [b] { b->OnMouseDown(); });
        }
}

void InputModule::PointerUp(int pointerId, const Vector2& p, bool cancelled) {
    if (UIModule* ui = UIModule::Get()) ui->PointerUp(pointerId, p, !cancelled);
}

// The relay can stop an event by returning false. Events derived from focus_ pass it by.
void InputModule::Feed(const InputEvent& e) {
    if (relay_ && !deriving_ && !relay_->Pass(e, polling_)) return;
    Apply(e);
}

void InputModule::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown: {
            size_t i = Index(e.key);
            // A second press of a held key changes nothing, so it gives no new KeyDown.
            if (i && !held_[i]) {
                held_[i] = true;
                down_[i] = true;
            }
            break;
        }
        case T::KeyUp: {
            size_t i = Index(e.key);
            if (i && held_[i]) {
                held_[i] = false;
                up_[i] = true;
            }
            break;
        }
        case T::MouseMove:
            mousePosition_ = e.position;
            if (UIModule* ui = UIModule::Get()) ui->PointerMove(PointerEventData::kMouse, e.position);
            break;
        case T::MouseDown:
            mousePosition_ = e.position;
            // The state changes before the pointer is sent on, so an OnMouseDown handler already
            // reads the button as held.
            MouseButtonChange(e.button, true);
            if (e.button == 0) PointerDown(PointerEventData::kMouse, e.position);
            break;
        case T::MouseUp:
            mousePosition_ = e.position;
            MouseButtonChange(e.button, false);
            if (e.button == 0) PointerUp(PointerEventData::kMouse, e.position);
            break;
        case T::TouchDown: {
            // Keeps one entry per finger id, as ids are reused after a lift.
            std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.fingerId; });
            touches_.push_back(Touch{e.fingerId, e.position, Vector2::zero, TouchPhase::Began, 1});
            // The first finger takes over button 0 unless the real button is held, and that same
            // finger has to lift to release it.
            if (Input::simulateMouseWithTouches && mouseFinger_ < 0 && !mouseHeld_[0]) {
                mouseFinger_ = e.fingerId;
                mousePosition_ = e.position;
                MouseButtonChange(0, true);
            }
            PointerDown(e.fingerId, e.position);
            break;
        }
        case T::TouchMove:
            for (Touch& t : touches_)
                if (t.fingerId == e.fingerId && t.phase != TouchPhase::Ended) {
                    // Several moves in a frame add up: from x = 10 to 14 to 20 gives a delta of
                    // 10. A touch that began this frame keeps Began, so the game does not miss it.
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
            if (mouseFinger_ == e.fingerId) mousePosition_ = e.position;
            if (UIModule* ui = UIModule::Get()) ui->PointerMove(e.fingerId, e.position);
            break;
        case T::TouchUp:
        case T::TouchCancel:
            for (Touch& t : touches_)
                if (t.fingerId == e.fingerId) {
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    t.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
            if (mouseFinger_ == e.fingerId) {
                mouseFinger_ = -1;
                mousePosition_ = e.position;
                MouseButtonChange(0, false);
            }
            PointerUp(e.fingerId, e.position, e.type == T::TouchCancel);
            break;
        case T::Acceleration:
            acceleration_ = e.acceleration;
            break;
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            const size_t i = PadIndex(e.padButton);
            if (i >= kGamepadButtons) break;
            const bool down = e.type == T::GamepadButtonDown;
            if (down && !padHeld_[i]) padDown_[i] = true;
            padHeld_[i] = down;
            break;
        }
        case T::GamepadAxisMove: {
            const size_t i = static_cast<size_t>(e.padAxis);
            // A value that is not a number would pass through clamp unchanged, so it is dropped
            // here.
            if (i >= kGamepadAxes || !std::isfinite(e.value)) break;
            // Compared after the dead zone, so stick drift does not overwrite tilt from elsewhere:
            // 0.05 to 0.15 reads 0 both times and changes nothing, while 0.15 to 0.5 leans to half
            // of kMaxRoll.
            const float before = PadAxis(GamepadAxis::LeftX);
            padAxes_[i] = std::clamp(e.value, -1.0f, 1.0f);
            // The left stick leans the phone as far as it is pushed (what the tilt keys do fully).
            if (e.padAxis == GamepadAxis::LeftX && PadAxis(GamepadAxis::LeftX) != before)
                acceleration_ = VirtualTilt::Acceleration(PadAxis(GamepadAxis::LeftX) * VirtualTilt::kMaxRoll);
            break;
        }
        case T::GamepadConnected:
            ++gamepads_;
            break;
        case T::MouseWheel:  // nothing in the game scrolls; a relay may read it
            break;
        case T::GamepadDisconnected:
            // Pads share one state, so it is cleared when the last one goes, not when one of two
            // is unplugged.
            gamepads_ = std::max(0, gamepads_ - 1);
            if (gamepads_ == 0) {  // nothing stays held on a pad that is gone
                padHeld_.fill(false);
                padAxes_.fill(0.0f);
            }
            break;
    }
}

float InputModule::PadAxis(GamepadAxis a) const {
    const size_t i = static_cast<size_t>(a);
    if (i >= kGamepadAxes) return 0.0f;
    const float v = padAxes_[i];
    const bool stick = a != GamepadAxis::LeftTrigger && a != GamepadAxis::RightTrigger;
    return stick && std::abs(v) < kGamepadStickDeadZone ? 0.0f : v;
}

// Dropped while no pad is counted as connected. Strengths are clamped here, and the duration is
// left to the backend.
void InputModule::Rumble(float low, float high, float seconds) {
    if (backend_ && gamepads_ > 0) backend_->Rumble(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), seconds);
}
