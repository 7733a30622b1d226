/*
 * Draws a sprite or a plain colour into the layout's rect, whole or partly filled. Populate first
 * fits the rect to the sprite's aspect if asked, then adds one quad, a cropped quad or a fan of
 * triangles. Position and texture coordinates are cut by the same fractions, so a partial fill
 * uncovers the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
DrawVertex2D Vertex(const Rect& r, const Rect& uv, float fx, float fy, const Color& c) {
    // fx, fy: 0..1 across the rect.
    return {{r.x + fx * r.width, r.y + fy * r.height}, {uv.x + fx * uv.width, uv.y + fy * uv.height}, c};
}

// Point where a ray from the centre of the square [-1, 1]^2 at this angle (degrees) leaves it.
Vector2 SquareEdge(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    // The larger of the two is at least about 0.707, so the division is safe from zero. At 30
    // degrees the point is (1, 0.577).
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

// Angles are measured in a unit square that is stretched to the rect afterwards, so the corners
// sit at 45, 135, 225 and 315 degrees whatever the rect's shape.
void AddRadial(DrawList2D& out, const Rect& r, const Rect& uv, int origin, bool clockwise, float amount,
               const Color& c, const std::shared_ptr<Texture>& tex) {
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    // Boundary points in sweep order: start, the corners strictly inside the sweep, end.
    std::array<float, 6> along{};
    int n = 0;
    along[n++] = 0.0f;
    std::array<float, 4> corners{};
    int nc = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees travelled from the start to this corner: clockwise from the top (90), corner 45
        // gives 45 and corner 135 gives 315. Adding 720 keeps the value positive for fmod.
        float d = std::fmod(dir * (corner - start) + 720.0f, 360.0f);
        if (d > 0.0f && d < sweep) corners[nc++] = d;
    }
    for (int i = 1; i < nc; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && corners[j - 1] > corners[j]; --j) std::swap(corners[j - 1], corners[j]);
    for (int i = 0; i < nc; ++i) along[n++] = corners[i];
    along[n++] = sweep;

    auto toVertex = [&](Vector2 p) { return Vertex(r, uv, (p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f, c); };
    const DrawVertex2D centre = toVertex(Vector2::zero);
    // Four corners, a start and an end make at most five triangles, hence 15 vertices.
    std::array<DrawVertex2D, 15> tris;
    int v = 0;
    for (int i = 0; i + 1 < n; ++i) {
        tris[v++] = centre;
        tris[v++] = toVertex(SquareEdge(start + dir * along[i]));
        tris[v++] = toVertex(SquareEdge(start + dir * along[i + 1]));
    }
    out.AddTriangles(tris.data(), static_cast<size_t>(v), tex);
}
}  // namespace

Rect Image::DrawRect(const UILayout& layout) const {
    Rect r = layout.screenRect();
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0) return r;
    // fabs because a flipped uvRect has a negative width or height.
    float sw = sprite->width() * std::fabs(uvRect.width), sh = sprite->height() * std::fabs(uvRect.height);
    if (sw <= 0 || sh <= 0 || r.width <= 0 || r.height <= 0) return r;
    const Rect& lr = layout.localRect;
    // The local rect is measured from the pivot, so x -50 with width 200 means a pivot of 0.25.
    Vector2 pivot(lr.width != 0 ? -lr.x / lr.width : 0.5f, lr.height != 0 ? -lr.y / lr.height : 0.5f);
    float spriteAspect = sw / sh, rectAspect = r.width / r.height;
    if (rectAspect > spriteAspect) {
        // A square sprite in a 200 by 100 rect becomes 100 wide, and a pivot of 0.5 moves it 50 to
        // the right.
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Populate(DrawList2D& out, const UILayout& layout, const Color& tint) {
    const Color c = color * tint;
    const Rect r = DrawRect(layout);
    if (r.width <= 0 || r.height <= 0) return;
    if (type == Type::Simple || fillAmount_ >= 1.0f) {
        out.AddQuad(r, c, sprite, uvRect);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            bool fromRight = fillOrigin == Right;
            // A quarter filled from the right starts at 0.75, in the rect and in the texture
            // alike.
            float x0 = fromRight ? 1.0f - f : 0.0f;
            Rect sub(r.x + x0 * r.width, r.y, f * r.width, r.height);
            Rect subUv(uvRect.x + x0 * uvRect.width, uvRect.y, f * uvRect.width, uvRect.height);
            out.AddQuad(sub, c, sprite, subUv);
            break;
        }
        case FillMethod::Vertical: {
            bool fromTop = fillOrigin == Top;
            float y0 = fromTop ? 1.0f - f : 0.0f;
            Rect sub(r.x, r.y + y0 * r.height, r.width, f * r.height);
            Rect subUv(uvRect.x, uvRect.y + y0 * uvRect.height, uvRect.width, f * uvRect.height);
            out.AddQuad(sub, c, sprite, subUv);
            break;
        }
        case FillMethod::Radial360:
            AddRadial(out, r, uvRect, fillOrigin, fillClockwise, f, c, sprite);
            break;
    }
}
