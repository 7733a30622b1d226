#include "presentation/TextureOffsetMove.h"

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

TextureOffsetMove::TextureOffsetMove() {
    SetCallbacks(kUpdate);
}

void TextureOffsetMove::Start() {
    rend = GetComponent<MeshRenderer>();
}

void TextureOffsetMove::Update() {
    MeshRenderer* r = rend.get();
    // The renderer's own offset: a material shared with others stays as it is.
    if (!r) return;
    r->textureOffset = Vector2(Time::time * scrollSpeed, 0.0f);
}
