/*
 * Makes the level selection's artwork in code, with no image or model files. The padlock and coin
 * sprites are painted pixel by pixel from distance formulas on first use, then kept and shared by
 * later callers. They are white or grey so that the image showing them supplies the colour. The
 * tile, number and padlock meshes are built anew on each call with their colours given to the
 * builder, and their fronts face -z.
 */
#include "scenes/SelectionSceneUI.h"

#include <algorithm>
#include <cmath>

#include "content/models/MeshBuilder.h"
#include "platform/core/Core.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFactory.h"
#include "ui/GameUI.h"

namespace SelectionSceneUI {

namespace {
// Turns a distance in pixels into an alpha with a soft edge one pixel wide: 0.5 inside or deeper
// gives 1, the edge itself 0.5, and 0.2 outside gives 0.3.
float Coverage(float signedDistance) {
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
}

// Signed distance from (px, py) to a rounded box centred at (cx, cy) with half extents (hx, hy).
float RoundBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // Measures to the box shrunk by r, then takes r off again, which rounds the corners. For the
    // padlock's body (hx 28, r 7), a point 30 to the right of the centre has qx = 30 - 21 = 9, and
    // 9 - 7 leaves 2 outside.
    const float qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
}  // namespace

// Callers share one texture, so a change to it shows wherever it is used.
std::shared_ptr<Texture> PadlockSprite() {
    static std::shared_ptr<Texture> tex;
    if (tex) return tex;
    constexpr int W = 64, H = 80;
    tex = std::make_shared<Texture>(W, H, Color::clear);
    tex->name = "Padlock";
    tex->wrap = TextureWrap::Clamp;
    tex->mipmaps = false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;  // row 0 is the bottom
            // Body with a keyhole, and the shackle's ring above it.
            const float hole =
                std::min(std::hypot(px - 32, py - 28) - 5.5f, RoundBoxDistance(px, py, 32, 19, 2.5f, 8, 2));
            // The smaller of the two distances joins the keyhole's circle and slot into one shape,
            // which is then cut out of the body.
            const float body =
                Coverage(RoundBoxDistance(px, py, 32, 24, 28, 22, 7)) * (1.0f - Coverage(hole));
            // A band between radius 10 and 20 around (32, 50). Below y = 40 it is dropped, since
            // its lowest part would fill the top of the keyhole; above that it overlaps the body,
            // which ends at 46, so no gap shows.
            const float ring =
                py > 40.0f ? Coverage(std::abs(std::hypot(px - 32, py - 50) - 15.0f) - 5.0f) : 0.0f;
            tex->SetPixel(x, y, Color(1, 1, 1, std::max(body, ring)));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> CoinSprite() {
    static std::shared_ptr<Texture> tex;
    if (tex) return tex;
    constexpr int N = 64;
    tex = std::make_shared<Texture>(N, N, Color::clear);
    tex->name = "Coin";
    tex->wrap = TextureWrap::Clamp;
    tex->mipmaps = false;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float d = std::hypot(x + 0.5f - N * 0.5f, y + 0.5f - N * 0.5f);
            const float a = Coverage(d - 30.0f);
            // A darker rim outside radius 23, a thin bright ring from 20 to 23, and a slightly
            // dimmed face within.
            const float shade = d > 23.0f ? 0.78f : (d > 20.0f ? 1.0f : 0.9f);
            tex->SetPixel(x, y, Color(shade, shade, shade, a));
        }
    tex->MarkChanged();
    return tex;
}

Button* PillButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                   const Vector2& size, const Color& color, const std::string& label, int fontSize) {
    return GameUI::RoundButton(name, parent, anchor, pos, size, color, label, fontSize);
}

// Returns the number's text for the caller to fill in. The given name goes to the plate, while the
// text's object is called "totalCoinsTxt" in every counter.
Text* CoinCounter(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos) {
    Image* bg = Panel(name, parent, anchor, pos, {340, 100}, Color(0.05f, 0.07f, 0.12f, 0.7f), 50);
    bg->raycastTarget = false;
    Image* coin = UIFactory::CreateImage("Coin", bg->transform(), {0.0f, 0.5f}, {55, 0}, {76, 76},
                                         Color::FromHex(0xF4C542));
    coin->sprite = CoinSprite();
    coin->raycastTarget = false;
    Text* t = Label("totalCoinsTxt", bg->transform(), "0", 54, {0.5f, 0.5f}, {40, 0}, {230, 90});
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

std::shared_ptr<Mesh> TileMesh(const Color& face, const Color& rim) {
    MeshBuilder b;
    b.color = rim;
    b.AddBox(Vector3(0, 0, 0.05f), Vector3(2.8f, 2.8f, 0.4f));
    b.color = face;
    b.AddTaperedBox(Vector3(0, 0, -0.2f), Vector3(2.6f, 2.6f, 0.2f), 0.0f, 0.0f);
    // A light band across the top edge, like a sticker's shine.
    b.color = Color(std::min(1.0f, face.r * 1.25f + 0.08f), std::min(1.0f, face.g * 1.25f + 0.08f),
                    std::min(1.0f, face.b * 1.25f + 0.08f), 1.0f);
    // The face's front lies at z = -0.3 and this band spans -0.33 to -0.29. It stands slightly
    // proud, so the two surfaces don't flicker against each other.
    b.AddBox(Vector3(0, 1.05f, -0.31f), Vector3(2.3f, 0.22f, 0.04f));
    return b.Build("LevelTile");
}

// Builds the digits from boxes like a seven segment display, centred on the origin. Negative
// numbers come out as 0.
std::shared_ptr<Mesh> NumberMesh(int number, float height, const Color& color) {
    // Segments a..g of each digit: top, upper right, lower right, bottom, lower left, upper left, middle.
    static constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const std::string digits = std::to_string(std::max(0, number));
    const float h = height, w = height * 0.55f, t = height * 0.16f, gap = height * 0.2f;
    // There is one gap fewer than digits. At height 1 the number 12 is 2 * 0.55 + 0.2 = 1.3 wide,
    // with its digits centred at -0.375 and 0.375.
    const float total = digits.size() * w + (digits.size() - 1) * gap;
    MeshBuilder b;
    b.color = color;
    for (size_t i = 0; i < digits.size(); ++i) {
        const unsigned mask = kSegments[digits[i] - '0'];
        const float cx = -total * 0.5f + w * 0.5f + i * (w + gap);
        const Vector3 horiz(w, t, t), vert(t, h * 0.5f, t);
        // Half a thickness inward, so the bars' outer faces end exactly at the digit's width and
        // height.
        const float top = h * 0.5f - t * 0.5f, side = w * 0.5f - t * 0.5f, up = h * 0.25f;
        if (mask & 0x01) b.AddBox(Vector3(cx, top, 0), horiz);
        if (mask & 0x02) b.AddBox(Vector3(cx + side, up, 0), vert);
        if (mask & 0x04) b.AddBox(Vector3(cx + side, -up, 0), vert);
        if (mask & 0x08) b.AddBox(Vector3(cx, -top, 0), horiz);
        if (mask & 0x10) b.AddBox(Vector3(cx - side, -up, 0), vert);
        if (mask & 0x20) b.AddBox(Vector3(cx - side, up, 0), vert);
        if (mask & 0x40) b.AddBox(Vector3(cx, 0, 0), horiz);
    }
    return b.Build("LevelNumber" + digits);
}

std::shared_ptr<Mesh> PadlockMesh(const Color& body, const Color& shackle) {
    MeshBuilder b;
    b.color = shackle;
    // Stands the ring upright. Its lower part sinks into the body, whose top is at y = 0.1, so a
    // full torus reads as a shackle.
    b.SetTransform(Vector3(0, 0.18f, 0), Quaternion::Euler(90, 0, 0));
    b.AddTorus(Vector3::zero, 0.28f, 0.08f, 24, 8);
    // Without this the body and keyhole would be turned and raised along with the ring.
    b.ResetTransform();
    b.color = body;
    b.AddBox(Vector3(0, -0.2f, 0), Vector3(0.8f, 0.6f, 0.3f));
    b.color = Color(0.1f, 0.1f, 0.12f, 1.0f);
    // The keyhole is not cut out: its dark shapes start inside the body and reach just past its
    // front at z = -0.15.
    b.AddCylinderBetween(Vector3(0, -0.14f, -0.16f), Vector3(0, -0.14f, -0.14f), 0.07f, 10);
    b.AddBox(Vector3(0, -0.26f, -0.155f), Vector3(0.06f, 0.16f, 0.02f));
    return b.Build("Padlock");
}

}  // namespace SelectionSceneUI
