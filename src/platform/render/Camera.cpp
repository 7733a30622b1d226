#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

float Camera::aspect() const {
    float w = Screen::width * rect.width, h = Screen::height * rect.height;
    return h > 0.0f ? w / h : 1.0f;
}

float Camera::EffectiveFieldOfView() const {
    const float a = aspect();
    if (keepWidthBelowAspect <= 0.0f || a >= keepWidthBelowAspect || a <= 0.0f) return fieldOfView;
    const float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * keepWidthBelowAspect / a;
    return Mathf::Min(2.0f * Mathf::Atan(tanHalf) * Mathf::Rad2Deg, 170.0f);
}

float Camera::ViewShift() const {
    const float a = aspect();
    if (orthographic || tallViewShift <= 0.0f || keepWidthBelowAspect <= 0.0f || a >= keepWidthBelowAspect ||
        a <= 0.0f)
        return 0.0f;
    // The designed view fills a/keep of the height; the rest is the extra.
    const float designed = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) /
                           Mathf::Tan(EffectiveFieldOfView() * 0.5f * Mathf::Deg2Rad);
    return Mathf::Clamp01(tallViewShift) * Mathf::Max(0.0f, 1.0f - designed);
}

Matrix4 Camera::worldToCameraMatrix() const {
    return Matrix4::WorldToCamera(transform()->position(), transform()->rotation());
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    Matrix4 p = Matrix4::Perspective(EffectiveFieldOfView(), aspect(), nearClipPlane, farClipPlane);
    // y' = y + shift * w: everything moves up the screen by the shift.
    if (const float shift = ViewShift(); shift != 0.0f)
        for (int col = 0; col < 4; ++col) p(1, col) += shift * p(3, col);
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return Vector3((clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return Vector3((rect.x + v.x * rect.width) * Screen::width, (rect.y + v.y * rect.height) * Screen::height,
                   v.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    // Normalised device coordinates of the point inside this camera's viewport.
    float vx = (screenPoint.x / Screen::width - rect.x) / rect.width;
    float vy = (screenPoint.y / Screen::height - rect.y) / rect.height;
    float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
    Vector3 origin, dir;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        origin = Vector3(nx * w, ny * h, nearClipPlane);
        dir = Vector3::forward;
    } else {
        float tanHalf = Mathf::Tan(EffectiveFieldOfView() * 0.5f * Mathf::Deg2Rad);
        origin = Vector3::zero;
        dir = Vector3(nx * tanHalf * aspect(), (ny - ViewShift()) * tanHalf, 1.0f);
    }
    // Scale of the camera object does not distort the view.
    Vector3 worldOrigin = transform()->position() + transform()->rotation() * origin;
    return Ray(worldOrigin, transform()->rotation() * dir);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray r = ScreenPointToRay(Vector2(screen.x, screen.y));
    // z is the distance along the camera's forward axis, not along the ray. Orthographic rays start
    // on the near plane, so measure from the camera, not from the ray's origin.
    const Vector3 fwd = transform()->forward();
    float along = Vector3::Dot(r.direction, fwd);
    float start = Vector3::Dot(r.origin - transform()->position(), fwd);
    float t = along > 1e-6f ? (screen.z - start) / along : screen.z - start;
    return r.GetPoint(t);
}
