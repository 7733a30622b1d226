/*
 * Turns scripted calls into input events that wait in a queue until Poll hands them to
 * InputModule::Feed. A target given by name is resolved to a screen point when the call is made,
 * not when the event is fed, so an object that moves in between is still tapped at its old
 * position. A finger id is reserved when its down event is queued and returned when its up event
 * is. Presses by name also remember their finger and point, so that the matching release can find
 * them.
 */
#include "platform/input/ScriptedInputBackend.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputModule.h"
#include "platform/input/Picking.h"
#include "platform/input/VirtualTilt.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void ScriptedInputBackend::Poll(InputModule& input) {
    // Events queued by handlers while feeding wait for the next frame.
    std::vector<InputEvent> now;
    // The swap empties queue_ before feeding starts, so a handler that queues more cannot
    // invalidate the iterators of the loop below.
    now.swap(queue_);
    for (const InputEvent& e : now) input.Feed(e);
}

std::optional<Vector2> ScriptedInputBackend::ScreenPointOf(const std::string& objectName) {
    GameObject* go = GameObject::Find(objectName);
    if (!go) return std::nullopt;
    return ScreenPointOf(*go);
}

bool ScriptedInputBackend::IsUi(GameObject& go) {
    return go.GetComponent<RectTransform>() && go.GetComponentInParent<Canvas>();
}

std::optional<Vector2> ScriptedInputBackend::ScreenPointOf(GameObject& go) {
    // A UI point skips the bounds check below, which is why OnScreen can answer true for UI
    // without computing a rect.
    if (IsUi(go)) return go.GetComponent<RectTransform>()->GetWorldRect().center();
    Camera* cam = Camera::current();
    if (!cam) return std::nullopt;
    auto p = ObjectScreenPoint(go, *cam);
    // The upper bounds are exclusive: at a width of 1280, x = 1279.5 passes and x = 1280 does not.
    if (!p || p->x < 0 || p->y < 0 || p->x >= Screen::width || p->y >= Screen::height) return std::nullopt;
    return p;
}

bool ScriptedInputBackend::OnScreen(GameObject& go) {
    if (IsUi(go)) return true;
    return ScreenPointOf(go).has_value();
}

int ScriptedInputBackend::AllocateFinger() {
    // Takes the lowest free id: with 0 and 2 in use, the result is 1.
    int id = 0;
    while (fingers_.count(id)) ++id;
    fingers_.insert(id);
    return id;
}

bool ScriptedInputBackend::Tap(const std::string& objectName) {
    auto p = ScreenPointOf(objectName);
    if (!p) return false;
    TapAt(*p);
    return true;
}

void ScriptedInputBackend::TapAt(const Vector2& screenPoint) {
    int id = AllocateFinger();
    Queue(InputEvent::Finger(InputEvent::Type::TouchDown, id, screenPoint));
    Queue(InputEvent::Finger(InputEvent::Type::TouchUp, id, screenPoint));
    // The id can be reused before the events are fed, because the queue keeps order: two taps in a
    // row give down, up, down, up on the same finger.
    FreeFinger(id);
}

bool ScriptedInputBackend::Press(const std::string& objectName) {
    // A second press would overwrite the stored Hold, and the first finger could then no longer be
    // released by name.
    if (held_.count(objectName)) return false;
    auto p = ScreenPointOf(objectName);
    if (!p) return false;
    int id = AllocateFinger();
    held_[objectName] = Hold{id, *p};
    Queue(InputEvent::Finger(InputEvent::Type::TouchDown, id, *p));
    return true;
}

bool ScriptedInputBackend::Release(const std::string& objectName) {
    auto it = held_.find(objectName);
    if (it == held_.end()) return false;
    // Lifts at the point stored by Press, so this works even if the object has since moved or
    // gone.
    Queue(InputEvent::Finger(InputEvent::Type::TouchUp, it->second.finger, it->second.position));
    FreeFinger(it->second.finger);
    held_.erase(it);
    return true;
}

int ScriptedInputBackend::FingerDown(const Vector2& p) {
    int id = AllocateFinger();
    Queue(InputEvent::Finger(InputEvent::Type::TouchDown, id, p));
    return id;
}

void ScriptedInputBackend::FingerMove(int id, const Vector2& p) {
    Queue(InputEvent::Finger(InputEvent::Type::TouchMove, id, p));
}

void ScriptedInputBackend::FingerUp(int id, const Vector2& p) {
    Queue(InputEvent::Finger(InputEvent::Type::TouchUp, id, p));
    FreeFinger(id);
}

void ScriptedInputBackend::SetTilt(float rollDegrees) {
    SetAcceleration(VirtualTilt::Acceleration(rollDegrees));
}

void ScriptedInputBackend::SetAcceleration(const Vector3& g) {
    Queue(InputEvent::Accel(g));
}
