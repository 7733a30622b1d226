/*
 * Feeds InputModule from SDL. Each Poll drains SDL's event queue, turns keys, mouse, touches and
 * pads into InputEvents, and then reports tilt from one of three sources. Impl keeps what must
 * last between polls: the opened devices, the finger ids in use and the pause state last reported.
 * The constructor starts the SDL subsystems one by one, and the destructor stops those that came
 * up. Positions are converted to screen pixels from the bottom left and tilt to gravity in g, so
 * InputModule needs none of SDL's conventions. Quit, resize and pause arrive through the same
 * queue and go straight to the application, Screen and the callbacks.
 */
#include "platform/input/SdlInputBackend.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceTilt.h"
#include "platform/input/InputModule.h"

namespace {
// Sensor readings are divided by this to get g; it is also the resting z that Impl starts from.
constexpr float kStandardGravity = 9.80665f;  // m/s² per g

// Translates by keycode, so the letter printed on the user's layout counts and not the key's place
// on the board. The ranges are mapped by offset, which needs KeyCode to list those keys
// consecutively in SDL's order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. A key without a
// counterpart gives None, which Poll does not feed.
KeyCode MapKey(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (c - SDLK_F1));
    // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 falls outside this range and has its
    // own case below.
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (c - SDLK_KP_1));
    switch (c) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // Android back
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        default:
            return KeyCode::None;
    }
}

// SDL knows more buttons than the engine, such as the guide button and the stick clicks; those
// give nullopt and Poll drops them.
std::optional<GamepadButton> MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

// Translates the axis name alone; Poll does the scaling and turns the y direction. An axis the
// engine does not list gives nullopt.
std::optional<GamepadAxis> MapPadAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
Vector2 WindowToScreen(Uint32 windowId, int x, int y) {
    // With an unknown window id the size stays that of the screen, so both scales come out as 1.
    int w = Screen::width, h = Screen::height;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    // On a high-density display a window 800 points wide can have 1600 pixels, giving a scale of
    // 2, so x = 100 becomes 200. A window of zero size falls back to 1 and avoids the division.
    float sx = w > 0 ? static_cast<float>(Screen::width) / w : 1.0f;
    float sy = h > 0 ? static_cast<float>(Screen::height) / h : 1.0f;
    // The flip comes after the scaling, since Screen::height is in pixels: with a height of 1200
    // and a scale of 2, y = 100 becomes 1200 - 200 = 1000.
    return {x * sx, Screen::height - y * sy};
}
}  // namespace

// State that outlives a single Poll. It owns the opened sensor and controllers, which the
// destructor closes.
struct SdlInputBackend::Impl {
    // Remember which subsystems started, so the destructor quits just those; SDL counts starts and
    // quits per subsystem.
    bool eventsUp = false, sensorsUp = false;
    SDL_Sensor* accel = nullptr;
    // Starts as the reading of a phone lying face up, which the conversion in Poll turns into (0,
    // 0, -1).
    float raw[3] = {0, 0, kStandardGravity};  // m/s², device axes
    // Set by the first successful sensor read and not cleared again; until then the starting value
    // above is not fed.
    bool haveReading = false;
    // SDL's finger ids may be any 64-bit number; this maps the fingers now down to the small ids
    // the engine uses.
    std::unordered_map<SDL_FingerID, int> fingers;
    // The state last reported, so that several SDL events for one change give one notification.
    bool paused = false;
    bool padsUp = false;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;  // open controllers by instance id

    // Gives the engine id of an SDL finger. A new finger gets the lowest id not in use: with 0, 1
    // and 2 down, lifting 1 frees it and the next finger becomes 1. Without create an unknown
    // finger gives -1.
    int FingerId(SDL_FingerID f, bool create) {
        auto it = fingers.find(f);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 0;
        auto taken = [&](int n) {
            for (auto& entry : fingers)
                if (entry.second == n) return true;
            return false;
        };
        while (taken(id)) ++id;
        fingers[f] = id;
        return id;
    }
};

// Each subsystem is started on its own, and a failure is logged without stopping the rest, so a
// machine with no sensors still gets keys and mouse.
SdlInputBackend::SdlInputBackend() : impl_(std::make_unique<Impl>()) {
    impl_->eventsUp = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!impl_->eventsUp) Log::Error(std::string("SDL events unavailable: ") + SDL_GetError());
    impl_->sensorsUp = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (impl_->sensorsUp) {
        // Takes the first accelerometer that opens; if one fails to open, the search goes on to
        // the next.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                impl_->accel = SDL_SensorOpen(i);
                if (impl_->accel) break;
            }
    }
    Log::Info(impl_->accel ? "Tilt from the accelerometer"
                           : "No accelerometer: arrow keys or A/D tilt the phone");
    // Pads plugged in now arrive as device-added events on the first poll, like hot-plugged ones. SDL's
    // own mapping database names the buttons; SDL_GAMECONTROLLERCONFIG(_FILE) adds mappings to it.
    impl_->padsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->padsUp) Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
}

// Devices are closed before the subsystem they belong to is stopped, because quitting it would
// leave their handles invalid. The subsystems go down in the reverse of the order they came up.
SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    impl_->pads.clear();
    if (impl_->padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->accel) SDL_SensorClose(impl_->accel);
    if (impl_->sensorsUp) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (impl_->eventsUp) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Shakes every open pad alike. Strengths are scaled to SDL's 16-bit range, so 0.5 becomes 32767,
// and the time is limited to 5 seconds and given in milliseconds, so 0.25 becomes 250.
void SdlInputBackend::Rumble(float low, float high, float seconds) {
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
    const Uint32 ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerRumble(pad, strength(low), strength(high), ms);
}

// True once a sensor was opened, even if it has not given a reading yet.
bool SdlInputBackend::hasAccelerometer() const {
    return impl_->accel != nullptr;
}

// Empties the queue first and handles tilt last, because the key fallback at the end reads the key
// state that the events above have just changed. One tilt source is used per call, in this order:
// the accelerometer, the device tilt from DeviceTilt.h, then buttons and keys.
void SdlInputBackend::Poll(InputModule& input) {
    using T = InputEvent::Type;
    // Reports a change of the pause state once: hiding a window can send both focus-lost and
    // hidden, and the second is ignored here. When onApplicationPause is set it takes the place of
    // the engine's own notification.
    auto pause = [&](bool paused) {
        if (impl_->paused == paused) return;
        impl_->paused = paused;
        if (onApplicationPause)
            onApplicationPause(paused);
        else if (Engine* e = Engine::Current())
            e->SendApplicationPause(paused);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // The event gives the size in window units, which on a high-density
                        // display are fewer than the pixels; for an OpenGL window the drawable
                        // size replaces them, as Screen counts pixels.
                        int w = ev.window.data1, h = ev.window.data2;
                        if (SDL_Window* win = SDL_GetWindowFromID(ev.window.windowID))
                            if (SDL_GetWindowFlags(win) & SDL_WINDOW_OPENGL)
                                SDL_GL_GetDrawableSize(win, &w, &h);
                        // A size of zero is ignored, so Screen keeps the last usable one. Screen
                        // is updated before onResize runs, so the callback already sees the new
                        // size.
                        if (w > 0 && h > 0) {
                            Screen::width = w;
                            Screen::height = h;
                            if (onResize) onResize(w, h);
                        }
                        break;
                    }
                    // A page in a background tab is hidden without always losing the focus first.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_HIDDEN:
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_SHOWN:
                        pause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Repeats of a held key stop here; otherwise holding F11 would keep switching
                // fullscreen on and off.
                if (ev.key.repeat) break;
                // The toggle does not use up the key: F11 is also fed to the game below.
                if (ev.key.keysym.sym == SDLK_F11 && onToggleFullscreen) onToggleFullscreen();
                if (KeyCode k = MapKey(ev.key.keysym); k != KeyCode::None)
                    input.Feed(InputEvent::Key(k, true));
                break;
            case SDL_KEYUP:
                if (KeyCode k = MapKey(ev.key.keysym); k != KeyCode::None)
                    input.Feed(InputEvent::Key(k, false));
                break;
            // Mouse events SDL makes up from touches are dropped: the touches arrive as themselves.
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Feed(InputEvent::Mouse(T::MouseMove, 0,
                                             WindowToScreen(ev.motion.windowID, ev.motion.x, ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // InputModule makes the first finger act as button 0 itself and sends its own
                // PointerDown for it, so letting SDL's copy through would report one tap to the UI
                // twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                // SDL counts left 1, middle 2, right 3, while the engine counts left 0, right 1,
                // middle 2. Side buttons give -1 and are dropped.
                int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
                if (b < 0) break;
                Vector2 p = WindowToScreen(ev.button.windowID, ev.button.x, ev.button.y);
                input.Feed(
                    InputEvent::Mouse(ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, b, p));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With the flipped direction SDL reports the opposite sign, so negating it keeps +
                // as away from the user. The precise value keeps fractions of a notch.
                input.Feed(InputEvent::Wheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.preciseY
                                                                                          : ev.wheel.preciseY));
                break;
            // Touches come as fractions of the window with y down: (0.25, 0.25) on an 800 x 600
            // screen becomes (200, 450).
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Normalised 0..1 from the top-left.
                Vector2 p(ev.tfinger.x * Screen::width, (1.0f - ev.tfinger.y) * Screen::height);
                // A finger gets its id when it goes down. A move or lift whose start was not seen
                // gives -1 and is skipped.
                int id = impl_->FingerId(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (id < 0) break;
                T t = ev.type == SDL_FINGERDOWN ? T::TouchDown
                      : ev.type == SDL_FINGERUP ? T::TouchUp
                                                : T::TouchMove;
                input.Feed(InputEvent::Finger(t, id, p));
                // Forgotten after the lift has been fed, which still needed the id; from here on a
                // new finger may reuse it.
                if (t == T::TouchUp) impl_->fingers.erase(ev.tfinger.fingerId);
                break;
            }
            // For this event SDL's which is a device index, but the removal and input events carry
            // an instance id. The pad therefore has to be opened to learn the id it is stored
            // under.
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    // Opening an open pad again gives the same handle with its use count raised,
                    // so the close in the else branch gives back the extra use and leaves the
                    // stored pad working.
                    if (impl_->pads.emplace(id, pad).second) {
                        const char* name = SDL_GameControllerName(pad);
                        Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
                        input.Feed(InputEvent::PadConnection(true));
                    } else {
                        SDL_GameControllerClose(pad);  // the same pad announced twice
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // A device that was not opened here is ignored, so InputModule gets one
                // disconnection for each connection it was told of.
                if (auto it = impl_->pads.find(ev.cdevice.which); it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                    Log::Info("Game controller disconnected");
                    input.Feed(InputEvent::PadConnection(false));
                }
                break;
            // The event's pad id is not passed on: all connected pads act as one.
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto b = MapPadButton(ev.cbutton.button))
                    input.Feed(InputEvent::PadButton(*b, ev.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (auto a = MapPadAxis(ev.caxis.axis)) {
                    // SDL's range is -32768 to 32767, so the lowest value divides to just under -1
                    // and is clamped. Triggers run from 0 to 32767 and give 0..1. The dead zone is
                    // left to InputModule::PadAxis.
                    float v = std::clamp(ev.caxis.value / 32767.0f, -1.0f, 1.0f);
                    if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;  // SDL's y points down
                    input.Feed(InputEvent::PadAxis(*a, v));
                }
                break;
            default:
                break;
        }
    }

    if (impl_->accel) {
        float v[3];
        // A failed read keeps the previous values, so the last good reading is fed again.
        if (SDL_SensorGetData(impl_->accel, v, 3) == 0) {
            for (int i = 0; i < 3; ++i) impl_->raw[i] = v[i];
            impl_->haveReading = true;
        }
        // SDL reports the reaction to gravity in portrait device axes; the engine reads gravity itself,
        // in the axes of the screen as it is shown.
        float dx = -impl_->raw[0] / kStandardGravity, dy = -impl_->raw[1] / kStandardGravity;
        float dz = -impl_->raw[2] / kStandardGravity;
        Vector3 a(dx, dy, dz);
        // Turns x and y with the screen, the same way as GravityFromDeviceMotion. Standing in
        // landscape with its right side up, the device reads +9.8 on x, so dx is -1 and the result
        // is (0, -1, 0): gravity points to the bottom of the shown screen.
        switch (SDL_GetDisplayOrientation(0)) {
            case SDL_ORIENTATION_LANDSCAPE:  // right side of the portrait device up
                a = Vector3(-dy, dx, dz);
                break;
            // Left side up: x reads -9.8, dx is +1, and -dx again puts gravity at -1 on y.
            case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
                a = Vector3(dy, -dx, dz);
                break;
            case SDL_ORIENTATION_PORTRAIT_FLIPPED:
                a = Vector3(-dx, -dy, dz);
                break;
            // Upright portrait needs no turn, and an unknown orientation is treated the same.
            default:
                break;
        }
        if (impl_->haveReading) input.Feed(InputEvent::Accel(a));
    } else if (Vector3 g; ReadDeviceTilt(g)) {
        input.Feed(InputEvent::Accel(g));
    } else {
        // Page buttons and keys are added up, so opposite ones cancel: page left (-1) with the
        // right arrow (+1) gives 0. Page left with the left arrow gives -2, which is cut to -1
        // below.
        int dir = DeviceTiltButtons();
        if (input.Key(KeyCode::LeftArrow) || input.Key(KeyCode::A)) --dir;
        if (input.Key(KeyCode::RightArrow) || input.Key(KeyCode::D)) ++dir;
        // Runs on each poll that gets this far, also with direction 0, and takes the unscaled
        // frame time.
        tilt_.Update(dir < 0 ? -1 : dir > 0 ? 1 : 0, Time::unscaledDeltaTime);
        // Only a change is fed, so a level phone leaves tilt from other sources (the autoplay driver) alone.
        const Vector3 a = tilt_.acceleration();
        // fedTilt_ lets the first value through whatever lastTilt_ holds at the start.
        if (!fedTilt_ || a != lastTilt_) {
            input.Feed(InputEvent::Accel(a));
            lastTilt_ = a;
            fedTilt_ = true;
        }
    }
}
