#pragma once
// Input from a script: tests and the autoplay driver tap buttons and objects by name, hold and release
// them, tilt the phone and press keys. Every call queues events that the next frame's ProcessInput
// feeds through the same path as real input, in call order. Taps and holds use touches (finger ids 0
// and up), so a held accelerator and a tapped brake are two fingers, as on a phone.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"

class GameObject;

class ScriptedInputBackend : public InputBackend {
public:
    void Poll(InputModule& input) override;

    // Where a named object is on screen: the centre of a UI object's rect, or of a 3D object's collider
    // through the current camera. None when there is no active object by that name or it is off screen.
    static std::optional<Vector2> ScreenPointOf(const std::string& objectName);
    static std::optional<Vector2> ScreenPointOf(GameObject& object);
    // Whether ScreenPointOf(object) has a point, without laying out a UI object to find it.
    static bool OnScreen(GameObject& object);
    // A UI object: one with a rect on a canvas, whose point is its rect's centre.
    static bool IsUi(GameObject& object);

    // A finger down and up at the object's point in one frame. False (nothing queued) when the object
    // cannot be found; whatever is on top at that point gets the tap, as for a player.
    bool Tap(const std::string& objectName);
    void TapAt(const Vector2& screenPoint);
    // A finger held on the object until Release(name). False when not found or already held.
    bool Press(const std::string& objectName);
    bool Release(const std::string& objectName);
    bool IsHeld(const std::string& objectName) const { return held_.count(objectName) != 0; }

    // Raw fingers, for drags: down returns the finger id.
    int FingerDown(const Vector2& screenPoint);
    void FingerMove(int fingerId, const Vector2& screenPoint);
    void FingerUp(int fingerId, const Vector2& screenPoint);

    // Mouse, for code that reads the mouse rather than touches.
    void MouseMove(const Vector2& p) { Queue(InputEvent::Mouse(InputEvent::Type::MouseMove, 0, p)); }
    void MouseDown(int button, const Vector2& p) {
        Queue(InputEvent::Mouse(InputEvent::Type::MouseDown, button, p));
    }
    void MouseUp(int button, const Vector2& p) {
        Queue(InputEvent::Mouse(InputEvent::Type::MouseUp, button, p));
    }

    // The virtual phone rolled by this angle (degrees, positive = right edge down), held as VirtualTilt
    // holds it; takes effect at once, no smoothing.
    void SetTilt(float rollDegrees);
    void SetAcceleration(const Vector3& g);

    void PressKey(KeyCode key) { Queue(InputEvent::Key(key, true)); }
    void ReleaseKey(KeyCode key) { Queue(InputEvent::Key(key, false)); }
    // Down and up within one frame.
    void TapKey(KeyCode key) {
        PressKey(key);
        ReleaseKey(key);
    }

    // A scripted game controller: plugged in and out, its buttons and axes, and the rumbles asked of it.
    void ConnectGamepad(bool connected = true) { Queue(InputEvent::PadConnection(connected)); }
    void PressGamepadButton(GamepadButton b) { Queue(InputEvent::PadButton(b, true)); }
    void ReleaseGamepadButton(GamepadButton b) { Queue(InputEvent::PadButton(b, false)); }
    void TapGamepadButton(GamepadButton b) {
        PressGamepadButton(b);
        ReleaseGamepadButton(b);
    }
    void SetGamepadAxis(GamepadAxis a, float v) { Queue(InputEvent::PadAxis(a, v)); }
    struct RumbleRequest {
        float low, high, seconds;
    };
    void Rumble(float low, float high, float seconds) override { rumbles_.push_back({low, high, seconds}); }
    const std::vector<RumbleRequest>& rumbles() const { return rumbles_; }

    size_t pendingEvents() const { return queue_.size(); }

private:
    void Queue(const InputEvent& e) { queue_.push_back(e); }
    int AllocateFinger();
    void FreeFinger(int id) { fingers_.erase(id); }

    struct Hold {
        int finger;
        Vector2 position;
    };
    std::vector<InputEvent> queue_;
    std::set<int> fingers_;  // ids in use
    std::map<std::string, Hold> held_;
    std::vector<RumbleRequest> rumbles_;
};
