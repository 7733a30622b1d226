#pragma once
#include <optional>

#include "platform/math/Math.h"

class Camera;
class GameObject;

// The object whose collider the ray hits first (triggers skipped), or none.
GameObject* PickObject(const Ray& ray);
// Screen point (pixels, origin bottom-left) of the centre of the object's collider as the camera sees
// it; none when the object has no collider or the point is behind the camera.
std::optional<Vector2> ObjectScreenPoint(const GameObject& obj, const Camera& camera);
