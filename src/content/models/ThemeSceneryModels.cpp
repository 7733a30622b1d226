// Scenery that belongs to one theme: snowy pines and mountains for the mountains, lamps, bunting and stalls
// for the park, and the station dressed for each.
#include <cmath>

#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/render/Mesh.h"

using namespace ModelParts;

void BuildStationMeshColoured(MeshBuilder& b, const Color& roof, const Color& pillar);

namespace {

const Color kSnow = Color::FromHex(0xF4F7FA);

}  // namespace

void BuildSnowPineMesh(MeshBuilder& b) {
    b.color = Color::FromHex(0x5A3B22);
    b.AddCylinder(Vector3::zero, 0.22f, 1.4f, 8);
    const Color greens[3] = {Color::FromHex(0x24523A), Color::FromHex(0x2C6143), Color::FromHex(0x356E4B)};
    const float radius[3] = {1.9f, 1.5f, 1.05f}, height[3] = {2.6f, 2.2f, 1.9f}, base[3] = {1.0f, 2.3f, 3.5f};
    for (int i = 0; i < 3; ++i) {
        b.color = greens[i];
        b.AddCone(Vector3(0, base[i], 0), radius[i], height[i], 10);
        // Snow lying on each tier's upper half.
        b.color = kSnow;
        b.AddCone(Vector3(0, base[i] + height[i] * 0.42f, 0), radius[i] * 0.62f, height[i] * 0.62f, 10);
    }
}

void BuildMountainMesh(MeshBuilder& b) {
    // A faceted peak about 60 m wide and 45 m tall: rock below, snow above a ragged line.
    const int seg = 14, rings = 6;
    const float baseR = 32.0f, top = 45.0f;
    auto at = [&](int r, int s) {
        const float f = static_cast<float>(r) / rings;
        const float th = 2.0f * Mathf::PI * (s % seg) / seg;
        const float wobble = r == rings ? 0.0f : 1.0f + 0.28f * Hash(s % seg, r, 21);
        const float rad = baseR * (1.0f - f) * wobble;
        const float y = top * (1.0f - (1.0f - f) * (1.0f - f)) * (r == 0 ? 0.0f : 1.0f + 0.08f * Hash(s % seg, r, 22));
        return Vector3(std::cos(th) * rad, y - 1.0f, std::sin(th) * rad);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            const Vector3 a = at(r, s), c = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            const float height = (a.y + c.y + d.y + e.y) * 0.25f;
            const bool snowy = height > top * (0.55f + 0.12f * Hash(s, r, 23));
            const float tone = 0.85f + 0.15f * Hash(s, r, 24);
            b.color = snowy ? Shade(kSnow, 0.94f + 0.06f * tone) : Shade(Color::FromHex(0x7D7F86), tone);
            const Vector3 out = (a + c + d + e) * 0.25f - Vector3(0, top * 0.3f, 0);
            b.AddTriangle(a, c, e, out);
            b.AddTriangle(a, e, d, out);
        }
}

void BuildLampPostMesh(MeshBuilder& b) {
    b.color = Color::FromHex(0x2B2D42);
    b.AddCylinder(Vector3::zero, 0.18f, 0.3f, 10);
    b.AddCylinder(Vector3(0, 0.3f, 0), 0.07f, 3.6f, 8);
    b.AddCylinderBetween(Vector3(0, 3.7f, 0), Vector3(0.6f, 3.9f, 0), 0.04f, 6);
    b.AddCylinderBetween(Vector3(0, 3.7f, 0), Vector3(-0.6f, 3.9f, 0), 0.04f, 6);
    b.color = Color::FromHex(0xFFE8A3);
    for (float x : {0.6f, -0.6f}) b.AddSphere(Vector3(x, 3.75f, 0), 0.22f, 10, 6);
}

void BuildBuntingMesh(MeshBuilder& b) {
    // Two poles 14 m apart along X and a sagging line of little flags between them.
    const float half = 7.0f, high = 4.2f;
    b.color = Color::FromHex(0xF4F1EA);
    for (float x : {-half, half}) b.AddCylinder(Vector3(x, 0, 0), 0.08f, high + 0.2f, 8);
    const Color flags[5] = {Color::FromHex(0xE63946), Color::FromHex(0xFFC93C), Color::FromHex(0x2A9D8F),
                            Color::FromHex(0x457B9D), Color::FromHex(0x9B5DE5)};
    const int n = 18;
    auto line = [&](float f) {
        const float x = -half + 2.0f * half * f;
        return Vector3(x, high - 1.1f * std::sin(Mathf::PI * f), 0);
    };
    b.color = Color::FromHex(0x3D3D3D);
    for (int i = 0; i < n; ++i) b.AddCylinderBetween(line(i / float(n)), line((i + 1) / float(n)), 0.02f, 4, false);
    for (int i = 0; i < n; ++i) {
        const Vector3 a = line((i + 0.15f) / n), c = line((i + 0.85f) / n);
        const Vector3 tip = (a + c) * 0.5f - Vector3(0, 0.55f, 0);
        b.color = flags[i % 5];
        b.AddTriangle(a, c, tip, Vector3(0, 0, 1));
        b.AddTriangle(c, a, tip, Vector3(0, 0, -1));
    }
}

void BuildKioskMesh(MeshBuilder& b) {
    // A little stall with a striped awning.
    b.color = Color::FromHex(0xF4F1EA);
    b.AddBox(Vector3(0, 0.55f, 0), Vector3(2.6f, 1.1f, 1.8f));
    b.color = Color::FromHex(0x8D5A3B);
    b.AddBox(Vector3(0, 1.13f, 0.75f), Vector3(2.7f, 0.08f, 0.5f));
    b.color = Color::FromHex(0x5C6B73);
    for (float x : {-1.25f, 1.25f})
        for (float z : {-0.85f, 0.85f}) b.AddCylinder(Vector3(x, 1.1f, z), 0.05f, 1.3f, 6);
    for (int i = 0; i < 6; ++i) {
        b.color = i % 2 == 0 ? Color::FromHex(0xE63946) : Color::FromHex(0xF4F1EA);
        const float x = -1.35f + 0.45f * (i + 0.5f);
        b.AddTaperedBox(Vector3(x, 2.55f, 0.1f), Vector3(0.45f, 0.3f, 2.2f), 1.0f, 0.85f);
    }
}

// A snow-laden roof on timber posts; a candy-purple roof on yellow posts.
void BuildSnowStationMesh(MeshBuilder& b) { BuildStationMeshColoured(b, kSnow, Color::FromHex(0x6B4423)); }
void BuildParkStationMesh(MeshBuilder& b) {
    BuildStationMeshColoured(b, Color::FromHex(0x9B5DE5), Color::FromHex(0xFFC93C));
}
