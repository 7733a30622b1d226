#include "platform/render/DrawList2D.h"

#include "platform/core/Engine.h"

namespace {
bool SameClip(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

namespace {
// Drawn with its colour's alpha at 0 everywhere, a triangle leaves every pixel as it was (colour and
// alpha), whatever its texture: a faded-out panel covering the screen would still cost a full screen of
// blending on a weak GPU.
bool Invisible(const DrawVertex2D* t) { return t[0].color.a <= 0.0f && t[1].color.a <= 0.0f && t[2].color.a <= 0.0f; }
}  // namespace

void DrawList2D::AddTriangles(const DrawVertex2D* v, size_t count, const std::shared_ptr<Texture>& texture,
                              const Rect& clip) {
    count -= count % 3;
    size_t visible = 0;
    for (size_t i = 0; i < count; i += 3)
        if (!Invisible(v + i)) visible += 3;
    if (visible == 0) return;
    if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back().clip, clip))
        batches_.push_back(Batch{texture, vertices_.size(), 0, clip});
    if (visible == count) {
        vertices_.insert(vertices_.end(), v, v + count);
    } else {
        for (size_t i = 0; i < count; i += 3)
            if (!Invisible(v + i)) vertices_.insert(vertices_.end(), v + i, v + i + 3);
    }
    batches_.back().count += visible;
}

void DrawList2D::AddQuad(const Rect& r, const Color& c, const std::shared_ptr<Texture>& texture, const Rect& uv,
                         const Rect& clip) {
    const DrawVertex2D a{{r.x, r.y}, {uv.x, uv.y}, c};
    const DrawVertex2D b{{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, c};
    const DrawVertex2D cc{{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, c};
    const DrawVertex2D d{{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, c};
    const DrawVertex2D tris[6] = {a, b, cc, a, cc, d};
    AddTriangles(tris, 6, texture, clip);
}

DrawList2D& DrawList2D::Main() {
    // Each engine's UI fills the list its own renderer draws.
    return EngineLocal<DrawList2D>();
}
