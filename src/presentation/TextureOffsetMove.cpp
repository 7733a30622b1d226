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
    if (!r || !r->material) return;
    r->material->textureOffset = Vector2(Time::time * scrollSpeed, 0.0f);
}
