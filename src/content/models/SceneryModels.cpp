// Station, trees, rock and terrain.
#include <cmath>

#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/render/Mesh.h"

using namespace ModelParts;

void BuildStationMeshColoured(MeshBuilder& b, const Color& roof, const Color& pillar);

// Station: a 14 m platform along Z on the +X side of a track running through x = 0, under a roof.
void BuildStationMesh(MeshBuilder& b) {
    BuildStationMeshColoured(b, Color::FromHex(0xC0392B), Color::FromHex(0x4D5B6A));
}

// The platform spans x = 1 to 5 with its top at y = 0.9, leaving x = 0 clear for the track. Only
// roof and pillar colours vary between stations; all heights are absolute, so raising the platform
// means moving pillars, steps and benches as well.
void BuildStationMeshColoured(MeshBuilder& b, const Color& roof, const Color& pillar) {
    const Color concrete = Color::FromHex(0xC9C4BA), edge = Color::FromHex(0xF2D13A), trim = Color::FromHex(0xF4F1EA),
                wood = Color::FromHex(0x9C6B3F);
    b.color = concrete;
    b.AddBox(Vector3(3.0f, 0.45f, 0), Vector3(4.0f, 0.9f, 14.0f));
    b.color = edge;
    b.AddBox(Vector3(1.1f, 0.91f, 0), Vector3(0.2f, 0.02f, 14.0f));
    // Steps at the back end.
    b.color = Shade(concrete, 0.92f);
    // i = 0 is the lowest step, centred farthest out at z = -8.0; i = 2 is centred at z = -7.3 and
    // tops out at 0.75 + 0.15 = 0.9, level with the platform.
    for (int i = 0; i < 3; ++i) b.AddBox(Vector3(3.0f, 0.15f + i * 0.3f, -7.3f - (2 - i) * 0.35f), Vector3(2.0f, 0.3f, 0.35f));
    // Pillars and a pitched roof over platform and track.
    b.color = pillar;
    // Gives z = -6, -2, 2 and 6. Pillars at x < 0 start on the ground and are 4.2 tall; the others
    // start on the platform at 0.9 and are 3.3 tall, so both rows end at 4.2, just inside the beam
    // whose underside is at 4.15.
    for (float z = -6.0f; z <= 6.01f; z += 4.0f)
        for (float x : {-1.4f, 4.6f}) b.AddCylinder(Vector3(x, x < 0 ? 0.0f : 0.9f, z), 0.14f, x < 0 ? 4.2f : 3.3f, 10);
    b.color = trim;
    b.AddBox(Vector3(1.6f, 4.25f, 0), Vector3(6.8f, 0.2f, 14.8f));
    b.color = roof;
    // The offset applies until ResetTransform, without which the benches would move too. It sets
    // the gable on the beam's top at 4.35 and puts its corners at x = -2.1 and 5.3, overhanging
    // the beam's -1.8 to 5.0.
    b.SetTransform(Vector3(1.6f, 4.35f, 0), Quaternion::identity);
    b.AddExtrusion({{-3.7f, 0.0f}, {3.7f, 0.0f}, {0.0f, 1.4f}}, 15.2f);
    b.ResetTransform();
    // Benches and a sign board.
    b.color = wood;
    for (float z : {-3.0f, 3.0f}) {
        b.AddBox(Vector3(4.3f, 1.35f, z), Vector3(0.45f, 0.08f, 1.8f));
        b.AddBox(Vector3(4.55f, 1.65f, z), Vector3(0.06f, 0.5f, 1.8f));
        b.AddBox(Vector3(4.3f, 1.12f, z - 0.8f), Vector3(0.4f, 0.4f, 0.08f));
        b.AddBox(Vector3(4.3f, 1.12f, z + 0.8f), Vector3(0.4f, 0.4f, 0.08f));
    }
    b.color = Color::FromHex(0x1E5AA8);
    b.AddBox(Vector3(1.6f, 3.75f, 7.3f), Vector3(3.2f, 0.7f, 0.1f));
    b.color = trim;
    // The board's face is at z = 7.35, and this strip fills 7.35 to 7.37, so it stands proud
    // instead of sharing the board's plane.
    b.AddBox(Vector3(1.6f, 3.75f, 7.36f), Vector3(2.6f, 0.22f, 0.02f));
}

// Shared by the near and far pines so that their colours agree.
const Color kPineGreens[3] = {Color::FromHex(0x2F6B3A), Color::FromHex(0x3A7D44), Color::FromHex(0x4A8F4F)};

void BuildPineMesh(MeshBuilder& b) { AddPineTiers(b, Color::FromHex(0x6B4423), kPineGreens, 10, 8, true); }

// The pine from afar: the same trunk and tiers with fewer sides.
void BuildPineFarMesh(MeshBuilder& b) { AddPineTiers(b, Color::FromHex(0x6B4423), kPineGreens, 6, 4, false); }

// The round tree from afar: coarser crowns, the branch too thin to see left out.
void BuildRoundTreeFarMesh(MeshBuilder& b) {
    // Crown centres, radii and colours repeat those in BuildRoundTreeMesh; change them together or
    // the tree alters its outline with distance.
    b.color = Color::FromHex(0x7A5230);
    b.AddCylinder(Vector3::zero, 0.28f, 2.4f, 5, false);
    b.color = Color::FromHex(0x5C9E3C);
    b.AddSphere(Vector3(0, 3.3f, 0), 1.7f, 7, 5);
    b.color = Color::FromHex(0x6DB145);
    b.AddSphere(Vector3(0.9f, 3.9f, 0.4f), 1.1f, 6, 4);
    b.color = Color::FromHex(0x4F8F35);
    b.AddSphere(Vector3(-0.8f, 3.7f, -0.5f), 1.2f, 6, 4);
}

void BuildRoundTreeMesh(MeshBuilder& b) {
    b.color = Color::FromHex(0x7A5230);
    b.AddCylinder(Vector3::zero, 0.28f, 2.4f, 8);
    // The branch ends inside the main crown, about 0.8 m from its centre, so its tip stays hidden.
    b.AddCylinderBetween(Vector3(0, 1.9f, 0), Vector3(0.7f, 2.9f, 0.2f), 0.12f, 6);
    b.color = Color::FromHex(0x5C9E3C);
    b.AddSphere(Vector3(0, 3.3f, 0), 1.7f, 12, 8);
    b.color = Color::FromHex(0x6DB145);
    b.AddSphere(Vector3(0.9f, 3.9f, 0.4f), 1.1f, 10, 7);
    b.color = Color::FromHex(0x4F8F35);
    b.AddSphere(Vector3(-0.8f, 3.7f, -0.5f), 1.2f, 10, 7);
}

void BuildRockMesh(MeshBuilder& b) {
    // A lumpy, faceted boulder: a sphere pushed in and out by noise, flattened at the base.
    const int seg = 10, rings = 7;
    std::vector<Vector3> pts;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= seg; ++s) {
            float phi = Mathf::PI * r / rings, th = 2.0f * Mathf::PI * (s % seg) / seg;
            // The minus sign makes ring 0 the bottom pole and the last ring the top.
            Vector3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            // Taking s modulo seg gives the last column the same angle and noise as column 0,
            // which closes the seam.
            float k = 1.0f + 0.22f * Hash(s % seg, r, 7);
            // All points of a pole ring must coincide; noise differing by column would pull the
            // pole apart.
            if (r == 0 || r == rings) k = 1.0f;
            Vector3 p = Vector3(n.x * 1.2f, n.y * 0.8f, n.z) * k;
            // Squeezes what lies below -0.1 to a quarter of its depth: the bottom pole moves from
            // -0.8 to -0.275.
            if (p.y < -0.1f) p.y = -0.1f + (p.y + 0.1f) * 0.25f;
            pts.push_back(p + Vector3(0, 0.35f, 0));
        }
    const int row = seg + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            Vector3 a = pts[r * row + s], c = pts[r * row + s + 1], d = pts[(r + 1) * row + s], e = pts[(r + 1) * row + s + 1];
            float tone = 0.85f + 0.15f * Hash(s, r, 3);
            b.color = Shade(Color::FromHex(0x8E8A83), tone);
            // Taking the 0.35 lift off again measures the quad's centre from the boulder's middle,
            // which gives AddTriangle an outward direction.
            Vector3 mid = (a + c + d + e) * 0.25f - Vector3(0, 0.35f, 0);
            b.AddTriangle(a, c, e, mid);
            b.AddTriangle(a, e, d, mid);
        }
}

float DefaultTerrainHeight(float x, float z) {
    float h = ValueNoise(x * 0.025f, z * 0.025f, 11) * 4.0f + ValueNoise(x * 0.07f, z * 0.07f, 12) * 1.2f +
              ValueNoise(x * 0.2f, z * 0.2f, 13) * 0.25f;
    // Flat where the park stands, rising towards the edges.
    float r = std::sqrt(x * x + z * z);
    // The argument reaches 0 at 35 m from the centre and 1 at 75 m. Halfway, at 55 m, flat is 0.5:
    // the hills have half their height and the ground is raised by 0.25 * 6 = 1.5 m.
    float flat = Mathf::SmoothStep(0.0f, 1.0f, (r - 35.0f) / 40.0f);
    return h * flat + flat * flat * 6.0f;
}

std::shared_ptr<Mesh> BuildTerrainPatch(const TerrainSettings& s) {
    const int n = std::max(1, s.resolution);
    auto height = s.height ? s.height : DefaultTerrainHeight;
    const float step = s.size / n, half = s.size * 0.5f;
    // Heights are sampled once per grid point, so a costly height function isn't called again for
    // the normals. At 96 quads per side that is 97 * 97 = 9409 calls.
    std::vector<float> hs(static_cast<size_t>(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) hs[j * (n + 1) + i] = height(-half + i * step, -half + j * step);
    auto at = [&](int i, int j) {
        // Lets the normals below ask for neighbours outside the grid; at the border they get the
        // border height.
        i = std::clamp(i, 0, n), j = std::clamp(j, 0, n);
        return hs[j * (n + 1) + i];
    };
    std::vector<Vector3> verts, normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> tris;
    verts.reserve(hs.size());
    normals.reserve(hs.size());
    colors.reserve(hs.size());
    uvs.reserve(hs.size());
    tris.reserve(static_cast<size_t>(n) * n * 6);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float x = -half + i * step, z = -half + j * step, y = at(i, j);
            // Height differences across two steps give the slope. With a 2 m step and ground
            // climbing 4 m between the X neighbours, the vector is (-4, 4, 0) and nrm.y about
            // 0.71.
            Vector3 nrm = Vector3(at(i - 1, j) - at(i + 1, j), 2.0f * step, at(i, j - 1) - at(i, j + 1)).normalized();
            float patch = ValueNoise(x * 0.12f, z * 0.12f, 5) * 0.5f + 0.5f;
            Color c = Color::Lerp(s.grass, s.grassDark, patch);
            // Sand fades in over 0.4 m below the limit. With the default 0.15, ground at -0.05 is
            // half sand and at -0.25 all sand.
            if (y < s.sandBelow) c = Color::Lerp(s.sand, c, Mathf::Clamp01((y - s.sandBelow + 0.4f) / 0.4f));
            // Rock starts where nrm.y drops under 0.85, a slope of about 32 degrees, and is
            // complete at 0.65. Blending it last lets it cover steep sand too.
            c = Color::Lerp(c, s.rock, Mathf::Clamp01((0.85f - nrm.y) * 5.0f));
            verts.emplace_back(x, y, z);
            normals.push_back(nrm);
            colors.push_back(c);
            uvs.emplace_back(x * 0.25f, z * 0.25f);
        }
    // Seen from above, (i, j) -> (i, j+1) -> (i+1, j+1) turns clockwise (+X right, +Z up the screen).
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t a = j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TerrainPatch";
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}
