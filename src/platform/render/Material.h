#pragma once
#include <memory>
#include <string>

#include "platform/math/Math.h"

class Texture;

// Surface settings of a renderer. Shared by pointer between renderers that look alike.
struct Material {
    std::string name;
    Color color = Color::white;
    std::shared_ptr<Texture> texture;  // none: plain colour
    Vector2 textureScale = Vector2(1, 1);
    Vector2 textureOffset = Vector2(0, 0);  // UV offset of the look; a renderer scrolls its own
    bool unlit = false;                      // ignores lights and fog (sky, glows)
    bool transparent = false;                // drawn after opaque objects, alpha blended
    bool vertexColors = false;               // multiply by the mesh's per-vertex colours
    float smoothness = 0.2f;                 // 0..1, strength of the specular highlight
    bool doubleSided = false;                // draws back faces too (leaves, flags, thin sheets)
};
