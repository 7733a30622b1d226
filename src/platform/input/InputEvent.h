#pragma once
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

// One low-level event from a backend. Positions are screen pixels, origin bottom-left.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Acceleration,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxisMove,
        GamepadConnected,  // the first pad plugged in; later ones share its state
        GamepadDisconnected,
        MouseWheel  // value: notches, + away from the user
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;    // mouse: 0 left, 1 right, 2 middle
    int fingerId = 0;  // touches: small ids, reused once a finger lifts
    Vector2 position;
    Vector3 acceleration;  // g, engine convention (see Input::acceleration)
    GamepadButton padButton = GamepadButton::A;
    GamepadAxis padAxis = GamepadAxis::LeftX;
    float value = 0.0f;  // a gamepad axis' reading

    static InputEvent Key(KeyCode k, bool down) {
        InputEvent e;
        e.type = down ? Type::KeyDown : Type::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent Mouse(Type t, int button, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.button = button;
        e.position = p;
        return e;
    }
    static InputEvent Finger(Type t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.fingerId = id;
        e.position = p;
        return e;
    }
    static InputEvent PadButton(GamepadButton b, bool down) {
        InputEvent e;
        e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
        e.padButton = b;
        return e;
    }
    static InputEvent PadAxis(GamepadAxis a, float v) {
        InputEvent e;
        e.type = Type::GamepadAxisMove;
        e.padAxis = a;
        e.value = v;
        return e;
    }
    static InputEvent PadConnection(bool connected) {
        InputEvent e;
        e.type = connected ? Type::GamepadConnected : Type::GamepadDisconnected;
        return e;
    }
    static InputEvent Wheel(float notches) {
        InputEvent e;
        e.type = Type::MouseWheel;
        e.value = notches;
        return e;
    }
    static InputEvent Accel(Vector3 a) {
        InputEvent e;
        e.type = Type::Acceleration;
        e.acceleration = a;
        return e;
    }
};
