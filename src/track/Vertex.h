/*
 * Plain value holding one point's position, normal and texture coordinate.
 */
#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace TarWhistle::Track {

struct Vertex {
    Vector3 pos;
    Vector3 normal;
    Vector2 uv;
};

}  // namespace TarWhistle::Track
