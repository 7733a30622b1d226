#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. The enabled camera with the highest depth on an active object draws; ties go to
// the first one found.
class Camera : public Behaviour {
public:
    Camera() { SetCallbacks(0); }

    float fieldOfView = 60.0f;  // vertical, degrees
    // Width over height below which the view keeps its width instead of its height: a window narrower
    // than this gets a wider vertical field, so a tall phone window still shows what a wide one shows
    // across. 0 keeps fieldOfView at every shape.
    float keepWidthBelowAspect = 0.0f;
    // In a window taller than that: how much of the extra height goes below the view rather than above
    // it (0 splits it evenly, 1 puts it all below), so a camera looking over a train sees more track and
    // less sky. The view is shifted, not turned: the picture keeps its perspective.
    float tallViewShift = 0.0f;
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000.0f;
    float depth = 0.0f;          // higher draws on top / wins
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    Rect rect = Rect(0, 0, 1, 1);  // viewport in normalised screen coordinates

    // The enabled camera tagged "MainCamera" (first found), or none.
    static Camera* main();
    // The camera the renderer draws with this frame: the enabled one with the highest depth.
    static Camera* current();

    float aspect() const;
    // The vertical field of view drawn at the current window shape, degrees.
    float EffectiveFieldOfView() const;
    // How far the view is shifted up in normalised device coordinates (0 at most window shapes).
    float ViewShift() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    // Screen points are pixels, origin bottom-left, as Screen::width x Screen::height.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // x, y in pixels; z = distance in front of the camera (negative: behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
};
