/*
 * Answers the game's input queries by passing each one to the active InputModule, so this class
 * keeps no device state of its own. The module is looked up anew on every call and may be absent,
 * in which case the neutral value is returned: false, zero, an empty touch or gravity straight
 * into the screen.
 */
#include "platform/input/Input.h"

#include "platform/input/InputModule.h"

bool Input::GetKey(KeyCode key) {
    auto* m = InputModule::Get();
    return m && m->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* m = InputModule::Get();
    return m && m->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* m = InputModule::Get();
    return m && m->KeyUp(key);
}
bool Input::anyKey() {
    auto* m = InputModule::Get();
    return m && m->AnyKey();
}
bool Input::anyKeyDown() {
    auto* m = InputModule::Get();
    return m && m->AnyKeyDown();
}
bool Input::GetMouseButton(int b) {
    auto* m = InputModule::Get();
    return m && m->MouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    auto* m = InputModule::Get();
    return m && m->MouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    auto* m = InputModule::Get();
    return m && m->MouseButtonUp(b);
}

Vector3 Input::mousePosition() {
    auto* m = InputModule::Get();
    if (!m) return Vector3::zero;
    Vector2 p = m->mousePosition();
    return {p.x, p.y, 0.0f};
}

// Includes touches that ended or were cancelled this frame; InputModule drops them when its next
// frame begins.
int Input::touchCount() {
    auto* m = InputModule::Get();
    return m ? static_cast<int>(m->touches().size()) : 0;
}

// The index is a place in the current touch list, not a finger id, and can shift from frame to
// frame. Outside the list a default Touch comes back, which reads as finger 0 in phase Began, so
// check touchCount first.
Touch Input::GetTouch(int index) {
    auto* m = InputModule::Get();
    if (!m || index < 0 || index >= static_cast<int>(m->touches().size())) return Touch{};
    return m->touches()[static_cast<size_t>(index)];
}

Vector3 Input::acceleration() {
    auto* m = InputModule::Get();
    return m ? m->acceleration() : Vector3(0.0f, 0.0f, -1.0f);
}

bool Input::GetGamepadButton(GamepadButton b) {
    auto* m = InputModule::Get();
    return m && m->PadButton(b);
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    auto* m = InputModule::Get();
    return m && m->PadButtonDown(b);
}
float Input::GetGamepadAxis(GamepadAxis a) {
    auto* m = InputModule::Get();
    return m ? m->PadAxis(a) : 0.0f;
}
bool Input::gamepadConnected() {
    auto* m = InputModule::Get();
    return m && m->gamepadConnected();
}
void Input::RumbleGamepad(float low, float high, float seconds) {
    if (auto* m = InputModule::Get()) m->Rumble(low, high, seconds);
}
