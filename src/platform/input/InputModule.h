#pragma once
// Runs the input backend once a frame (before Update) and turns its events into the state Input reads
// and into pointer events: a pointer going down goes to the UI first; if no UI element takes it, a ray
// from the current camera picks a collider and every enabled behaviour on that object gets OnMouseDown.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/FocusNavigator.h"

class ScriptedInputBackend;
class SdlInputBackend;
class InputModule;

// Stands between the devices and the module: a recorder watches every event, a replay feeds its own
// and keeps the devices' out. Events the module makes up itself (the menu focus' taps) never pass it.
class InputRelay {
public:
    virtual ~InputRelay() = default;
    // A frame's input pass starts: the last frame's states are cleared, the backend polls next.
    virtual void Polling(InputModule& /*input*/) {}
    // An event on its way in, fed while the backend polls (`polling`) or between frames; false keeps
    // it out.
    virtual bool Pass(const InputEvent& /*e*/, bool /*polling*/) { return true; }
};

// What is held down and read at one moment, for a replay to start from.
struct HeldInput {
    std::vector<KeyCode> keys;  // held keys
    std::array<bool, 3> mouse{};
    Vector2 mousePosition;
    Vector3 acceleration{0.0f, 0.0f, -1.0f};
    std::vector<GamepadButton> padButtons;  // held
    std::array<float, kGamepadAxes> padAxes{};
    int gamepads = 0;
};

class InputModule : public EngineModule {
public:
    explicit InputModule(std::unique_ptr<InputBackend> backend);
    ~InputModule() override;

    // The SDL backend for windowed runs, the scripted one for headless runs (tests, autoplay).
    static std::unique_ptr<InputModule> Create(bool headless);
    // The module Input reads, or none.
    static InputModule* Get() { return active_; }

    InputBackend* backend() const { return backend_.get(); }
    ScriptedInputBackend* scripted() const;
    SdlInputBackend* sdl() const;

    void ProcessInput() override;
    // The one event path of every backend.
    void Feed(const InputEvent& e);
    // Feeds past the relay: a replay's own events.
    void FeedReplayed(const InputEvent& e) { Apply(e); }
    // The relay, or none; it must outlive its place here.
    void SetRelay(InputRelay* relay) { relay_ = relay; }
    InputRelay* relay() const { return relay_; }
    [[nodiscard]] HeldInput CaptureState() const;
    // Puts the held state back to `state` (no down or up edges; touches are lifted).
    void RestoreState(const HeldInput& state);

    // State for Input.
    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    bool MouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool MouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool MouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vector2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 acceleration() const { return acceleration_; }
    bool PadButton(GamepadButton b) const { return PadIndex(b) < kGamepadButtons && padHeld_[PadIndex(b)]; }
    bool PadButtonDown(GamepadButton b) const { return PadIndex(b) < kGamepadButtons && padDown_[PadIndex(b)]; }
    float PadAxis(GamepadAxis a) const;
    bool gamepadConnected() const { return gamepads_ > 0; }
    // Both motors at these strengths (0..1) for a while, on the pad that supports it.
    void Rumble(float low, float high, float seconds);

    // The menu focus the D-pad and arrow keys move.
    const FocusNavigator& focus() const { return focus_; }

    // Objects that got OnMouseDown so far (diagnostics for the autoplay driver and tests).
    int mouseDownsSent() const { return mouseDownsSent_; }

private:
    static size_t PadIndex(GamepadButton b) { return static_cast<size_t>(b); }
    static size_t Index(KeyCode k) {
        auto i = static_cast<size_t>(k);
        return i < kKeys ? i : 0;
    }
    void BeginFrame();
    void Apply(const InputEvent& e);
    void PointerDown(int pointerId, const Vector2& p);
    void PointerUp(int pointerId, const Vector2& p, bool cancelled = false);
    void MouseButtonChange(int button, bool down);

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static inline InputModule* active_ = nullptr;
    std::unique_ptr<InputBackend> backend_;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_;
    std::vector<Touch> touches_;
    int mouseFinger_ = -1;  // finger acting as the mouse, -1 none
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    int mouseDownsSent_ = 0;
    std::array<bool, kGamepadButtons> padHeld_{}, padDown_{};
    std::array<float, kGamepadAxes> padAxes_{};
    int gamepads_ = 0;
    FocusNavigator focus_;
    InputRelay* relay_ = nullptr;
    bool polling_ = false;   // the backend is polling
    bool deriving_ = false;  // the focus navigator feeds what keys and pad asked for
};
