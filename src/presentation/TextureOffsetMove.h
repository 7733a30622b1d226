#pragma once
// Scrolls its renderer's texture sideways with game time (water, belts, clouds).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class MeshRenderer;

class TextureOffsetMove : public Behaviour {
public:
    TextureOffsetMove();

    float scrollSpeed = 0.2f;  // texture widths per second
    Ref<MeshRenderer> rend;

protected:
    void Start() override;
    void Update() override;
};
