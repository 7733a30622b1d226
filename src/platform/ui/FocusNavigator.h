#pragma once
// Menu focus for players without a pointer: the D-pad or the arrow keys move a visible focus ring between
// the controls a tap could reach (UI buttons, and 3D objects marked with FocusTarget), and A, Enter or
// Return taps the focused one through the ordinary tap path. The ring appears with the first move and
// goes when a pointer is used. Game code switches navigation off while the arrows drive instead
// (Suppress, once a frame while they do).
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class GameObject;
class InputModule;
class RectTransform;

// Marks a 3D object (with a collider) as a focus stop; its point is its collider's centre on screen.
class FocusTarget : public Behaviour {
public:
    FocusTarget() { SetCallbacks(0); }
};

class FocusNavigator {
public:
    static constexpr int kFinger = 29;  // the finger id its taps use, clear of real and scripted fingers

    // Runs after the frame's events were fed: moves the focus, taps, keeps the ring on the focus.
    void Update(InputModule& input);

    // No navigation this frame and the next (the arrows drive a train, A switches its track).
    static void Suppress();

    bool active() const { return active_; }
    // The focused control's object and its screen point, when the ring shows.
    GameObject* focused() const { return focus_.get(); }
    std::optional<Vector2> focusPoint() const;

private:
    struct Stop {
        GameObject* object;
        Rect rect;  // screen pixels
    };
    void Collect(std::vector<Stop>& out) const;
    void Move(const std::vector<Stop>& stops, const Vector2& direction);
    void ShowRing(const Rect* rect);

    static inline int suppressedUntil_ = -1;  // frame count
    bool active_ = false;
    Ref<GameObject> focus_;
    Ref<GameObject> ring_;
    Ref<RectTransform> ringRect_;
};
