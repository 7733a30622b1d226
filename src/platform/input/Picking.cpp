#include "platform/input/Picking.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

// Colliders arrive with the physics layer; until then nothing in 3D can be picked.
GameObject* PickObject(const Ray&) { return nullptr; }

std::optional<Vector2> ObjectScreenPoint(const GameObject&, const Camera&) { return std::nullopt; }
