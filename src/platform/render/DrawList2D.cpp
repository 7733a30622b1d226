#include "platform/render/DrawList2D.h"

#include "platform/core/Engine.h"

namespace {
bool SameClip(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void DrawList2D::AddTriangles(const DrawVertex2D* v, size_t count, const std::shared_ptr<Texture>& texture,
                              const Rect& clip) {
    count -= count % 3;
    if (count == 0) return;
    if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back().clip, clip))
        batches_.push_back(Batch{texture, vertices_.size(), 0, clip});
    vertices_.insert(vertices_.end(), v, v + count);
    batches_.back().count += count;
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
