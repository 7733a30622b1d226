#pragma once
// What game code reads about input this frame. Backed by the engine's InputModule; without one every
// query reads "nothing pressed" and acceleration reads a phone lying flat.
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // pixels moved this frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // Held now / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any key or mouse button went down this frame
    // Escape, which is also the Android back key.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

    // 0 left, 1 right, 2 middle. With simulateMouseWithTouches the first finger acts as button 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left; z is 0.
    static Vector3 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);

    // Gravity as the device feels it, in g, in screen axes (+x right, +y up, +z out of the screen):
    // lying flat face up reads (0, 0, -1); held upright reads (0, -1, 0); rolled right (right edge
    // down) gives a positive x.
    static Vector3 acceleration();

    // The game controller: buttons held / pressed this frame, axes (sticks with their dead zone taken
    // out, triggers 0..1), whether one is plugged in, and rumble (ignored without a pad that can).
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);
    static bool gamepadConnected();
    static void RumbleGamepad(float low, float high, float seconds);

    static inline bool simulateMouseWithTouches = true;
};
