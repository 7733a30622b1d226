#pragma once
// Screen-space triangles drawn over the 3D view in the order they were added (the UI fills it each
// frame; the renderer draws it after the scene). Coordinates are pixels, origin bottom-left, y up.
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

struct DrawVertex2D {
    Vector2 pos;
    Vector2 uv;
    Color color;
};

class DrawList2D {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;  // none: plain white
        size_t first = 0;                  // first vertex
        size_t count = 0;                  // vertices, a multiple of 3
        Rect clip;                         // scissor in pixels; width <= 0: none
    };

    void Clear() {
        vertices_.clear();
        batches_.clear();
    }
    // Appends whole triangles (count a multiple of 3); joins the previous batch when the texture and clip match.
    // Triangles at alpha 0 in all three corners change no pixel and are left out.
    void AddTriangles(const DrawVertex2D* v, size_t count, const std::shared_ptr<Texture>& texture = nullptr,
                      const Rect& clip = Rect());
    void AddQuad(const Rect& r, const Color& c, const std::shared_ptr<Texture>& texture = nullptr,
                 const Rect& uv = Rect(0, 0, 1, 1), const Rect& clip = Rect());

    const std::vector<DrawVertex2D>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

    // The list the current engine's renderer draws this frame.
    static DrawList2D& Main();

private:
    std::vector<DrawVertex2D> vertices_;
    std::vector<Batch> batches_;
};
