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
const Color kSnowPineGreens[3] = {Color::FromHex(0x24523A), Color::FromHex(0x2C6143), Color::FromHex(0x356E4B)};

}  // namespace

void BuildSnowPineMesh(MeshBuilder& b) {
    AddPineTiers(b, Color::FromHex(0x5A3B22), kSnowPineGreens, 10, 8, true, &kSnow);
}

// The snowy pine from afar: the same tiers and snow with fewer sides.
void BuildSnowPineFarMesh(MeshBuilder& b) {
    AddPineTiers(b, Color::FromHex(0x5A3B22), kSnowPineGreens, 6, 4, false, &kSnow);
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

// A log cabin with snow on its roof, a chimney and lit windows; about 7 m by 6 m.
void BuildCabinMesh(MeshBuilder& b) {
    const Color logs = Color::FromHex(0x7A4B2A), dark = Color::FromHex(0x5A3519);
    b.color = Color::FromHex(0x6E6A66);  // a stone footing that reaches into the ground
    b.AddBox(Vector3(0, -0.1f, 0), Vector3(6.4f, 0.9f, 5.4f));
    b.color = logs;
    b.AddBox(Vector3(0, 1.75f, 0), Vector3(6.0f, 3.2f, 5.0f));
    b.color = dark;  // the log courses, standing proud of the walls
    for (int i = 0; i < 5; ++i) {
        const float y = 0.5f + 0.62f * static_cast<float>(i);
        b.AddBox(Vector3(0, y, 2.56f), Vector3(6.1f, 0.16f, 0.12f));
        b.AddBox(Vector3(0, y, -2.56f), Vector3(6.1f, 0.16f, 0.12f));
    }
    // Gable ends: triangles under the roof.
    b.color = logs;
    b.AddExtrusion({Vector2(-3.0f, 3.35f), Vector2(3.0f, 3.35f), Vector2(0.0f, 5.3f)}, 5.0f);
    // The roof: two timber slabs, each under a thick layer of snow.
    const float pitch = std::atan2(1.95f, 3.0f) * Mathf::Rad2Deg;
    for (float side : {-1.0f, 1.0f}) {
        const Quaternion tilt = Quaternion::Euler(0, 0, -side * pitch);
        const Vector3 mid(side * 1.6f, 4.4f, 0);
        b.SetTransform(mid, tilt);
        b.color = dark;
        b.AddBox(Vector3(0, 0, 0), Vector3(3.9f, 0.22f, 6.0f));
        b.color = kSnow;
        b.AddBox(Vector3(0, 0.24f, 0), Vector3(3.8f, 0.3f, 6.1f));
        b.ResetTransform();
    }
    b.color = Color::FromHex(0x8A8E96);
    b.AddBox(Vector3(1.6f, 5.2f, -1.2f), Vector3(0.7f, 1.8f, 0.7f));
    b.color = kSnow;
    b.AddBox(Vector3(1.6f, 6.15f, -1.2f), Vector3(0.8f, 0.14f, 0.8f));
    // A door and two warm windows on the front.
    b.color = dark;
    b.AddBox(Vector3(0, 1.15f, 2.58f), Vector3(1.1f, 2.0f, 0.1f));
    b.color = Color::FromHex(0xFFD37A);
    for (float x : {-1.9f, 1.9f}) b.AddBox(Vector3(x, 1.9f, 2.6f), Vector3(1.0f, 0.8f, 0.08f));
    // Snow drifted against the walls.
    b.color = kSnow;
    b.AddTaperedBox(Vector3(0, 0.2f, -2.9f), Vector3(6.6f, 0.6f, 1.0f), 0.0f, 0.7f, 0.3f);
}

// A chair lift 72 m long along Z, centred on its origin: a station at each end with its bull wheel, four
// towers, the haul rope on both sides and chairs hanging from it. The towers and footings reach a little
// into the ground.
void BuildSkiLiftMesh(MeshBuilder& b) {
    const float length = 72.0f, ropeY = 8.6f, gauge = 1.9f;
    b.SetTransform(Vector3(0, 0, -length * 0.5f));
    const Color steel = Color::FromHex(0x5C6B73), hut = Color::FromHex(0xB23A48);
    for (float z : {0.0f, length}) {
        b.color = Color::FromHex(0x6E6A66);
        b.AddBox(Vector3(0, 0.05f, z), Vector3(6.0f, 1.1f, 5.0f));
        b.color = hut;
        b.AddBox(Vector3(-3.6f, 1.4f, z), Vector3(2.6f, 2.8f, 3.0f));
        b.color = kSnow;
        b.AddBox(Vector3(-3.6f, 2.95f, z), Vector3(3.0f, 0.3f, 3.4f));
        b.color = steel;
        b.AddCylinder(Vector3(0, -0.4f, z), 0.45f, ropeY + 0.4f, 10);
        b.AddBox(Vector3(0, ropeY + 0.1f, z), Vector3(gauge * 2 + 0.8f, 0.3f, 0.8f));
        b.color = Color::FromHex(0x2B2D42);
        b.AddTorus(Vector3(0, ropeY, z), gauge, 0.12f, 20, 6);
    }
    b.color = steel;
    for (int i = 1; i <= 4; ++i) {
        const float z = length * static_cast<float>(i) / 5.0f;
        b.AddCylinder(Vector3(0, -0.5f, z), 0.3f, ropeY + 0.9f, 8);
        b.AddBox(Vector3(0, ropeY + 0.3f, z), Vector3(gauge * 2 + 0.6f, 0.25f, 0.5f));
    }
    b.color = Color::FromHex(0x2B2D42);
    for (float x : {-gauge, gauge}) b.AddCylinderBetween(Vector3(x, ropeY, 0), Vector3(x, ropeY, length), 0.05f, 4);
    // Chairs every 12 m, offset between the two sides.
    for (float x : {-gauge, gauge}) {
        for (float z = x < 0 ? 6.0f : 12.0f; z < length - 3.0f; z += 12.0f) {
            b.color = Color::FromHex(0x2B2D42);
            b.AddCylinderBetween(Vector3(x, ropeY, z), Vector3(x, ropeY - 2.2f, z), 0.04f, 4);
            b.color = x < 0 ? Color::FromHex(0x1D3557) : Color::FromHex(0xE9C46A);
            b.AddBox(Vector3(x, ropeY - 2.3f, z), Vector3(1.2f, 0.12f, 0.6f));
            b.AddBox(Vector3(x, ropeY - 1.9f, z + (x < 0 ? 0.28f : -0.28f)), Vector3(1.2f, 0.7f, 0.08f));
        }
    }
    b.ResetTransform();
}

// A frozen pond 28 m across: clear ice darker towards the middle, set a little above the level ground
// the level keeps under it, inside a bank of snow; its rim reaches below the ground.
void BuildFrozenLakeMesh(MeshBuilder& b) {
    const float r = 14.0f;
    b.color = Color::FromHex(0xCFE4EE);
    b.AddLathe({Vector2(r + 0.4f, -0.5f), Vector2(r, 0.16f), Vector2(r * 0.62f, 0.18f)}, 40);
    b.color = Color::FromHex(0xA9CCDD);
    b.AddLathe({Vector2(r * 0.62f, 0.18f), Vector2(0.0f, 0.2f)}, 40);
    b.color = kSnow;
    b.AddTorus(Vector3(0, 0.0f, 0), r + 0.5f, 0.55f, 40, 6);
    // Snow-covered stones on the shore.
    b.color = Color::FromHex(0xE3E8EE);
    for (int i = 0; i < 6; ++i) {
        const float a = 1.1f * static_cast<float>(i) + 0.4f;
        b.AddSphere(Vector3(std::cos(a) * (r + 1.6f), 0.25f, std::sin(a) * (r + 1.6f)), 0.6f + 0.1f * (i % 3), 8, 5);
    }
}
