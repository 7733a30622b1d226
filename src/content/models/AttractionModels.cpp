// The eight park attractions. Each is a root object with a static base and a child "Rotor" that spins
// about its own local Y axis (wheels have their rotor stood up so local Y is the wheel's axle).
#include <cmath>

#include "content/models/AttractionModels.h"
#include "content/models/ModelParts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace ModelParts;

namespace {

const Color kWhite = Color::FromHex(0xF4F4F0);
const Color kSteel = Color::FromHex(0x9AA3AD);
const Color kDark = Color::FromHex(0x3B4048);
// Each index into this table is taken % 8, so the modulus and the array size must change together.
// A step that shares no factor with 8 visits every colour before repeating: (i * 3) % 8 gives 0,
// 3, 6, 1, 4, 7, 2, 5.
const Color kPalette[8] = {Color::FromHex(0xE63946), Color::FromHex(0xF4A261), Color::FromHex(0xE9C46A),
                           Color::FromHex(0x2A9D8F), Color::FromHex(0x457B9D), Color::FromHex(0x9B5DE5),
                           Color::FromHex(0xF15BB5), Color::FromHex(0x00BBF9)};

// Angle 0 lies on +X and grows towards +Z, so a quarter turn at radius 6 gives (0, y, 6). Shapes
// placed with it are often also turned by Euler(0, -angle in degrees, 0). The minus sign makes
// their local +X point away from the centre and their local +Z run along the circle in the
// direction of growing angle.
Vector3 OnCircle(float radius, float angleRad, float y = 0.0f) {
    return Vector3(std::cos(angleRad) * radius, y, std::sin(angleRad) * radius);
}

// A round concrete pad with a coloured rim.
void AddPad(MeshBuilder& b, float radius, const Color& rim) {
    b.color = Color::FromHex(0xCFC9BD);
    b.AddCylinder(Vector3::zero, radius, 0.3f, 32);
    b.color = rim;
    // The rim disc is 0.15 wider than the pad but only 0.18 high against 0.3, so it shows as a low
    // step and its top stays buried in the concrete elsewhere.
    b.AddCylinder(Vector3::zero, radius + 0.15f, 0.18f, 32);
}

// Big observation wheel: two A-frames, a 14 m wheel with round capsules.
GameObject* GiantWheel() {
    GameObject* root = GameObject::Create("Jintwheel");
    // hub sets the leg tops and the axle in the base mesh and also the rotor's position at the
    // end. Base and rotor are separate objects, so this shared number is what keeps the wheel
    // centred on its axle.
    const float hub = 16.0f, R = 14.0f;
    auto base = SharedMesh("JintwheelBase", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xCFC9BD);
        b.AddBox(Vector3(0, 0.25f, 0), Vector3(20, 0.5f, 8));
        b.color = kWhite;
        for (float z : {-2.2f, 2.2f}) {
            // The feet spread to z = ±3.08 (2.2 * 1.4) and the tops draw in to ±1.65 (2.2 * 0.75).
            // The tops have to stay outside the hub drum, which reaches ±1.2 along the axle; with
            // a leg radius of 0.35 their inner face is near 1.3.
            for (float x : {-7.5f, 7.5f}) b.AddCylinderBetween(Vector3(x, 0.5f, z * 1.4f), Vector3(0, hub, z * 0.75f), 0.35f, 10);
            // The 1.1 factor follows the slope of the legs: at y = 8 they have come in to about z
            // = ±2.39 and x = ±3.87, so a bar at z = ±2.42 and x = ±4.2 crosses both. Moving the
            // bar up or down needs new numbers for both.
            b.AddCylinderBetween(Vector3(-4.2f, 8.0f, z * 1.1f), Vector3(4.2f, 8.0f, z * 1.1f), 0.2f, 8);
        }
        b.color = kDark;
        b.AddCylinderBetween(Vector3(0, hub, -2.0f), Vector3(0, hub, 2.0f), 0.6f, 16);
        b.color = Color::FromHex(0x2B6CB0);
        b.AddBox(Vector3(0, 1.6f, 3.2f), Vector3(4, 2.2f, 1.6f));
    });
    Part("Base", root->transform(), base, Painted(0.4f));
    auto wheel = SharedMesh("JintwheelRotor", [&](MeshBuilder& b) {
        // Built lying in the XZ plane; the rotor object stands it up.
        b.color = kWhite;
        // In this mesh y runs along the axle, so the two values are the front and back rims.
        for (float y : {-0.9f, 0.9f}) {
            b.AddTorus(Vector3(0, y, 0), R, 0.22f, 64, 8);
            b.AddTorus(Vector3(0, y, 0), R * 0.55f, 0.12f, 40, 6);
        }
        b.color = kDark;
        b.AddCylinder(Vector3(0, -1.2f, 0), 1.2f, 2.4f, 20);
        const int spokes = 16;
        for (int i = 0; i < spokes; ++i) {
            float a = 2.0f * Mathf::PI * i / spokes;
            b.color = kWhite;
            for (float y : {-0.9f, 0.9f}) b.AddCylinderBetween(Vector3(0, y, 0), OnCircle(R, a, y), 0.08f, 5);
            b.AddCylinderBetween(OnCircle(R, a, -0.9f), OnCircle(R, a, 0.9f), 0.1f, 5);
            // With 16 spokes and 8 colours, i and i + 8 share a colour, so capsules opposite each
            // other match.
            b.color = kPalette[i % 8];
            b.AddSphere(OnCircle(R + 1.0f, a), 0.95f, 12, 8);
            b.color = Color::FromHex(0xBFE6FF);
            // The pale cylinder is 0.02 longer than the 0.95 sphere on each side, so its ends show
            // as round windows instead of vanishing inside the capsule.
            b.AddCylinderBetween(OnCircle(R + 1.0f, a, -0.97f), OnCircle(R + 1.0f, a, 0.97f), 0.55f, 10);
        }
    });
    // The quarter turn about X carries local +Y to +Z, in line with the axle drawn from z = -2 to
    // 2 in the base. Spinning about local Y then rolls the wheel in the XY plane.
    Part("Rotor", root->transform(), wheel, Painted(0.5f), Vector3(0, hub, 0), Quaternion::Euler(90, 0, 0));
    return root;
}

// Smaller, colourful Ferris wheel on a lattice tower, with drum gondolas.
GameObject* FerrisWheel() {
    GameObject* root = GameObject::Create("Ferriswheel");
    // The gondola drums reach R + 0.4 + 0.75 = 7.15 from the axle, so with the hub at 8 the lowest
    // one passes at y = 0.85, above the pad's 0.3. A larger R or drum needs a higher hub.
    const float hub = 8.0f, R = 6.0f;
    auto base = SharedMesh("FerriswheelBase", [&](MeshBuilder& b) {
        AddPad(b, 6.0f, Color::FromHex(0xE63946));
        b.color = Color::FromHex(0xE9C46A);
        for (float z : {-1.3f, 1.3f})
            for (float x : {-3.5f, 3.5f}) b.AddCylinderBetween(Vector3(x, 0.3f, z * 1.3f), Vector3(0, hub, z), 0.2f, 8);
        b.color = Color::FromHex(0xE63946);
        b.AddBox(Vector3(0, 1.3f, 2.9f), Vector3(2.5f, 2.0f, 1.4f));
        b.color = kWhite;
        b.AddTaperedBox(Vector3(0, 2.6f, 2.9f), Vector3(2.8f, 0.6f, 1.6f), 0.3f, 0.3f);
    });
    Part("Base", root->transform(), base, Painted(0.3f));
    auto wheel = SharedMesh("FerriswheelRotor", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xF4A261);
        for (float y : {-0.7f, 0.7f}) b.AddTorus(Vector3(0, y, 0), R, 0.12f, 40, 6);
        b.color = kDark;
        b.AddCylinder(Vector3(0, -1.4f, 0), 0.5f, 2.8f, 12);
        const int n = 8;
        for (int i = 0; i < n; ++i) {
            // a2 is half a step past the spoke, 22.5 degrees with n = 8, and puts the lamps midway
            // between two gondolas.
            float a = 2.0f * Mathf::PI * i / n, a2 = 2.0f * Mathf::PI * (i + 0.5f) / n;
            b.color = kWhite;
            for (float y : {-0.7f, 0.7f}) {
                b.AddCylinderBetween(Vector3(0, y, 0), OnCircle(R, a, y), 0.06f, 5);
                b.AddCylinderBetween(OnCircle(R, a, y), OnCircle(R, a2, y), 0.05f, 4);
            }
            b.color = kPalette[(i * 3) % 8];
            // The gondolas are part of the rotor mesh and turn over with it. As drums lying along
            // the axle they look the same at every angle; a shape with a top and a bottom would be
            // seen upside down.
            b.AddCylinderBetween(OnCircle(R + 0.4f, a, -0.65f), OnCircle(R + 0.4f, a, 0.65f), 0.75f, 14);
            b.color = Color::FromHex(0xFFF3B0);
            b.AddSphere(OnCircle(R, a2, 0.75f), 0.12f, 6, 4);
            b.AddSphere(OnCircle(R, a2, -0.75f), 0.12f, 6, 4);
        }
    });
    Part("Rotor", root->transform(), wheel, Painted(0.4f), Vector3(0, hub, 0), Quaternion::Euler(90, 0, 0));
    return root;
}

// A kiddie train running round a circular track.
GameObject* KiddieTrain() {
    GameObject* root = GameObject::Create("Train");
    const float R = 6.0f;
    auto base = SharedMesh("TrainBase", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xB79F7A);
        b.AddCylinder(Vector3::zero, R + 1.2f, 0.08f, 40);
        b.color = Color::FromHex(0x6B4F3A);
        for (int i = 0; i < 48; ++i) {
            float a = 2.0f * Mathf::PI * i / 48;
            // Local X is radial here, so the 1.4 side of the sleeper lies across the track. 48
            // sleepers on a 6 m radius come about 0.79 m apart. The transform stays on the builder
            // until it is reset, and the rails after the loop are given in plain root coordinates.
            b.SetTransform(OnCircle(R, a, 0.1f), Quaternion::Euler(0, -a * Mathf::Rad2Deg, 0));
            b.AddBox(Vector3::zero, Vector3(1.4f, 0.08f, 0.25f));
            b.ResetTransform();
        }
        b.color = kSteel;
        // The 0.45 offset is repeated by the train's wheels in the rotor mesh, so the gauge has to
        // be changed in both places.
        for (float r : {R - 0.45f, R + 0.45f}) b.AddTorus(Vector3(0, 0.2f, 0), r, 0.05f, 64, 4);
        // A little station hut with a striped roof.
        b.color = Color::FromHex(0xF1FAEE);
        b.AddBox(Vector3(0, 1.0f, 0), Vector3(2.4f, 2.0f, 2.0f));
        b.color = Color::FromHex(0xE63946);
        b.SetTransform(Vector3(0, 2.0f, 0));
        b.AddExtrusion({{-1.5f, 0}, {1.5f, 0}, {0, 1.0f}}, 2.4f);
        b.ResetTransform();
    });
    Part("Base", root->transform(), base, Painted(0.2f));
    auto train = SharedMesh("TrainRotor", [&](MeshBuilder& b) {
        // Locomotive at angle 0 heading round the circle, wagons behind it.
        auto along = [&](float angle) {
            // Moves the builder to a point on the track, with local +Z along the rails towards
            // growing angle. The engine's front is at +Z and the wagons sit at negative angles, so
            // the train leads with its engine only if the rotor turns from +X towards +Z, which is
            // a negative yaw in the convention used here.
            b.SetTransform(OnCircle(R, angle, 0.25f), Quaternion::Euler(0, -angle * Mathf::Rad2Deg, 0));
        };
        along(0.0f);
        b.color = Color::FromHex(0x1D3557);
        b.AddBox(Vector3(0, 0.45f, 0), Vector3(1.2f, 0.4f, 2.4f));
        b.color = Color::FromHex(0x2A9D8F);
        // The left matrix places the engine on the track and the right one lays the boiler down
        // inside it, so that the cylinder's Y axis runs forward from z = -0.3 to 1.1. The identity
        // rotation matches along() only because the engine stands at angle 0.
        b.SetTransform(Matrix4::TRS(OnCircle(R, 0, 0.25f), Quaternion::identity, Vector3::one) *
                       Matrix4::TRS(Vector3(0, 0.95f, -0.3f), Quaternion::Euler(90, 0, 0), Vector3::one));
        b.AddCylinder(Vector3::zero, 0.45f, 1.4f, 14);
        // Brings back the plain engine frame; the cab and chimney would otherwise be laid on their
        // side with the boiler.
        along(0.0f);
        b.color = Color::FromHex(0xE63946);
        b.AddBox(Vector3(0, 1.25f, -0.75f), Vector3(1.1f, 1.2f, 0.9f));
        b.color = kDark;
        b.AddCone(Vector3(0, 1.45f, 0.95f), 0.18f, 0.55f, 10, 0.3f);
        b.color = Color::FromHex(0xE9C46A);
        b.AddBox(Vector3(0, 1.9f, -0.75f), Vector3(1.3f, 0.12f, 1.1f));
        for (int w = 1; w <= 3; ++w) {
            // 0.42 rad on a 6 m radius is about 2.5 m of track, which leaves roughly 0.5 m between
            // wagons 2 m long.
            along(-0.42f * w);
            b.color = kPalette[(w * 2) % 8];
            b.AddBox(Vector3(0, 0.6f, 0), Vector3(1.1f, 0.6f, 2.0f));
            b.color = kWhite;
            b.AddBox(Vector3(0, 0.95f, 0), Vector3(1.15f, 0.08f, 2.05f));
        }
        // The wheels below get their positions from OnCircle in rotor coordinates, so the last
        // wagon's transform must be gone first.
        b.ResetTransform();
        b.color = kDark;
        for (int w = 0; w <= 3; ++w)
            for (float off : {-0.7f, 0.7f}) {
                // Dividing by R turns a distance along the track into an angle: 0.7 / 6 is about
                // 0.117 rad. For wagon 1 the axles fall at about -0.303 and -0.537. w = 0 is the
                // engine, so it gets wheels from the same loop.
                float a = -0.42f * w + off / R;
                for (float side : {-0.45f, 0.45f}) b.AddSphere(OnCircle(R + side, a, 0.35f), 0.22f, 8, 5);
            }
    });
    Part("Rotor", root->transform(), train, Painted(0.35f));
    return root;
}

// Roll wheel: a ring of gondolas on a tilted arm, turning about the tilted axis.
GameObject* RollWheel() {
    GameObject* root = GameObject::Create("Roll");
    auto base = SharedMesh("RollBase", [&](MeshBuilder& b) {
        AddPad(b, 8.0f, Color::FromHex(0x9B5DE5));
        b.color = kDark;
        b.AddCylinder(Vector3(0, 0.3f, 0), 1.4f, 1.0f, 20);
        b.color = Color::FromHex(0x9B5DE5);
        // The arm ends at (0, 6, -2.4), just inside the ring's hub drum, whose centre is the rotor
        // position (0, 6.4, -2.6). Move one and the other has to follow.
        b.AddCylinderBetween(Vector3(0, 1.0f, 0), Vector3(0, 6.0f, -2.4f), 0.7f, 14);
    });
    Part("Base", root->transform(), base, Painted(0.4f));
    auto ring = SharedMesh("RollRotor", [&](MeshBuilder& b) {
        const float R = 6.0f;
        b.color = kWhite;
        b.AddTorus(Vector3::zero, R, 0.25f, 48, 8);
        b.color = kDark;
        b.AddCylinder(Vector3(0, -0.6f, 0), 1.0f, 1.2f, 16);
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * Mathf::PI * i / n;
            b.color = Color::FromHex(0xF15BB5);
            b.AddCylinderBetween(Vector3::zero, OnCircle(R, a), 0.1f, 5);
            b.color = kPalette[i % 8];
            b.SetTransform(OnCircle(R, a), Quaternion::Euler(0, -a * Mathf::Rad2Deg, 0));
            // Shifted outwards by 0.35 and up by half its height, so the gondola stands on the
            // ring's plane with most of its body outside the tube.
            b.AddTaperedBox(Vector3(0.35f, 0.5f, 0), Vector3(0.9f, 1.0f, 1.1f), 0.3f, 0.1f);
            b.ResetTransform();
        }
    });
    // Tilts the spin axis 55 degrees from upright towards -Z. The gondolas reach about 6.8 from
    // the centre, so the lowest comes down to 6.4 - 6.8 * sin(55°), about 0.83, and clears the 0.3
    // pad. A steeper tilt or a wider ring uses up that gap.
    Part("Rotor", root->transform(), ring, Painted(0.4f), Vector3(0, 6.4f, -2.6f), Quaternion::Euler(-55, 0, 0));
    return root;
}

// Chair-o-planes: seats on chains hanging from a spinning top.
GameObject* RotatingSwing() {
    GameObject* root = GameObject::Create("RolateSwing");
    auto base = SharedMesh("RolateSwingBase", [&](MeshBuilder& b) {
        AddPad(b, 7.5f, Color::FromHex(0x2A9D8F));
        b.color = Color::FromHex(0xE9C46A);
        // The pole ends at y = 8.8, which is 1.0 in the rotor's frame: just above the canopy's
        // underside at 0.8, so its end is hidden inside.
        b.AddCylinder(Vector3(0, 0.3f, 0), 0.7f, 8.5f, 16);
        b.color = kWhite;
        for (float y : {2.0f, 4.0f, 6.0f}) b.AddTorus(Vector3(0, y, 0), 0.72f, 0.08f, 16, 4);
    });
    Part("Base", root->transform(), base, Painted(0.4f));
    auto top = SharedMesh("RolateSwingRotor", [&](MeshBuilder& b) {
        const float R = 4.2f;
        const int n = 16;
        // Striped canopy: alternating colour sectors.
        for (int i = 0; i < n; ++i) {
            // The last sector's a1 is a full turn, which closes the canopy. n must stay even, or
            // the first and last sectors would have the same colour side by side.
            float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
            b.color = i % 2 ? kWhite : Color::FromHex(0x2A9D8F);
            Vector3 apex(0, 2.4f, 0);
            // One normal serves the whole triangle, taken at the sector's middle angle and tipped
            // upwards, so each stripe is shaded as a flat panel.
            b.AddTriangle(OnCircle(R + 0.4f, a0, 0.8f), OnCircle(R + 0.4f, a1, 0.8f), apex,
                          (OnCircle(1, (a0 + a1) * 0.5f) + Vector3(0, 1.6f, 0)).normalized());
            b.AddTriangle(OnCircle(R + 0.4f, a0, 0.8f), OnCircle(R + 0.4f, a1, 0.8f), Vector3(0, 0.8f, 0), Vector3::down);
        }
        b.color = Color::FromHex(0xE76F51);
        // The band runs from y = 0.3 to 0.8 at the canopy's own radius, so its top edge meets the
        // edge of the stripes.
        b.AddCylinder(Vector3(0, 0.3f, 0), R + 0.4f, 0.5f, 32, false);
        b.AddSphere(Vector3(0, 2.5f, 0), 0.3f, 8, 5);
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * Mathf::PI * (i + 0.5f) / n;
            // Chains lean out as they would at speed.
            Vector3 top = OnCircle(R, a, 0.3f), seat = OnCircle(R + 1.6f, a, -4.0f);
            b.color = kSteel;
            // The lean is fixed in the mesh: 1.6 out over a drop of 4.3, about 20 degrees,
            // whatever the rotor's speed. Seats hang at the half steps, under the middle of a
            // stripe.
            b.AddCylinderBetween(top, seat, 0.03f, 4, false);
            b.color = kPalette[i % 8];
            b.SetTransform(seat, Quaternion::Euler(0, -a * Mathf::Rad2Deg, 0));
            b.AddBox(Vector3(0, -0.1f, 0), Vector3(0.6f, 0.12f, 0.6f));
            b.AddBox(Vector3(-0.28f, 0.2f, 0), Vector3(0.08f, 0.5f, 0.6f));
            b.ResetTransform();
            b.color = Color::FromHex(0xFFF3B0);
            b.AddSphere(OnCircle(R + 0.4f, a, 0.55f), 0.1f, 6, 4);
        }
    });
    Part("Rotor", root->transform(), top, Painted(0.3f), Vector3(0, 7.8f, 0));
    return root;
}

// Carousel of pets: animals on poles under a striped roof.
GameObject* PetsRing() {
    GameObject* root = GameObject::Create("PetsRing");
    auto base = SharedMesh("PetsRingBase", [&](MeshBuilder& b) {
        AddPad(b, 6.2f, Color::FromHex(0xF15BB5));
        b.color = Color::FromHex(0xE9C46A);
        for (int i = 0; i < 3; ++i) b.AddBox(Vector3(0, 0.15f + i * 0.1f, 6.3f + i * 0.3f), Vector3(2.0f, 0.1f, 0.3f));
    });
    Part("Base", root->transform(), base, Painted(0.3f));
    auto ring = SharedMesh("PetsRingRotor", [&](MeshBuilder& b) {
        const float R = 5.4f;
        b.color = Color::FromHex(0xF7EDE2);
        b.AddCylinder(Vector3::zero, R + 0.2f, 0.3f, 40);
        b.color = Color::FromHex(0xE63946);
        b.AddCylinder(Vector3(0, 0.3f, 0), 1.1f, 4.2f, 16);
        // Scalloped, striped roof.
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
            b.color = i % 2 ? kWhite : Color::FromHex(0xE63946);
            // The normal's 1 out to 3.4 up is close to the true slope of the roof, which rises 1.8
            // over a radius of 6.
            b.AddTriangle(OnCircle(R + 0.6f, a0, 4.4f), OnCircle(R + 0.6f, a1, 4.4f), Vector3(0, 6.2f, 0),
                          (OnCircle(1, (a0 + a1) * 0.5f) + Vector3(0, 3.4f, 0)).normalized());
            b.AddTriangle(OnCircle(R + 0.6f, a0, 4.4f), OnCircle(R + 0.6f, a1, 4.4f), Vector3(0, 4.4f, 0), Vector3::down);
            b.color = Color::FromHex(0xE9C46A);
            b.AddSphere(OnCircle(R + 0.6f, (a0 + a1) * 0.5f, 4.2f), 0.28f, 8, 5);
        }
        b.color = Color::FromHex(0xE9C46A);
        b.AddCone(Vector3(0, 6.1f, 0), 0.25f, 0.8f, 8);
        const int pets = 8;
        for (int i = 0; i < pets; ++i) {
            float a = 2.0f * Mathf::PI * i / pets;
            Vector3 p = OnCircle(R - 1.4f, a);
            b.color = Color::FromHex(0xE9C46A);
            // Poles run from the deck's top at 0.3 to the roof's underside at 4.4, so deck, pole
            // length and roof height belong together.
            b.AddCylinder(p + Vector3(0, 0.3f, 0), 0.06f, 4.1f, 6);
            // Body facing the direction of travel, head up front, ears and a tail.
            Color fur = kPalette[(i * 5) % 8];
            // Even pets ride at 1.25 and odd ones at 1.75. The heights are baked into the mesh, so
            // the animals turn with the ring but do not bob.
            float y = 1.5f + 0.25f * ((i % 2) ? 1.0f : -1.0f);
            Quaternion facing = Quaternion::Euler(0, -a * Mathf::Rad2Deg, 0);
            b.SetTransform(Matrix4::TRS(p + Vector3(0, y, 0), facing, Vector3::one));
            b.color = fur;
            // The scale stands on the right and so acts first, stretching the unit sphere to 0.8
            // along the pet's own length before it is turned and moved. On the left it would
            // squash the whole ring position as well.
            b.SetTransform(Matrix4::TRS(p + Vector3(0, y, 0), facing, Vector3::one) *
                           Matrix4::Scale(Vector3(0.45f, 0.45f, 0.8f)));
            b.AddSphere(Vector3::zero, 1.0f, 10, 6);
            // Drops the body's scale, which would flatten the head, ears and tail and pull them in
            // towards the centre.
            b.SetTransform(Matrix4::TRS(p + Vector3(0, y, 0), facing, Vector3::one));
            b.AddSphere(Vector3(0, 0.45f, 0.7f), 0.32f, 10, 6);
            b.color = Shade(fur, 0.75f);
            for (float s : {-0.15f, 0.15f}) b.AddCone(Vector3(s, 0.68f, 0.68f), 0.09f, 0.28f, 6);
            b.AddCylinderBetween(Vector3(0, 0.1f, -0.75f), Vector3(0, 0.4f, -1.05f), 0.06f, 5);
            b.color = Color::FromHex(0x111111);
            for (float s : {-0.13f, 0.13f}) b.AddSphere(Vector3(s, 0.52f, 0.98f), 0.05f, 6, 4);
            b.color = Shade(fur, 0.8f);
            // The legs start at -0.2, inside the body, whose underside at these points is near
            // -0.32, so no gap shows.
            for (float lx : {-0.22f, 0.22f})
                for (float lz : {-0.4f, 0.4f}) b.AddCylinderBetween(Vector3(lx, -0.2f, lz), Vector3(lx, -0.6f, lz), 0.08f, 5);
            b.ResetTransform();
        }
    });
    Part("Rotor", root->transform(), ring, Painted(0.35f), Vector3(0, 0.3f, 0));
    return root;
}

// Fountain: a stone basin with two tiers and a turning spray head.
GameObject* Fountain() {
    GameObject* root = GameObject::Create("Foun");
    auto stone = SharedMesh("FounBase", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xD9D2C5);
        // Outer wall up, inside down, then the basin floor.
        b.AddLathe({{5.0f, 0.0f}, {5.0f, 0.7f}, {5.2f, 0.8f}, {4.6f, 0.85f}, {4.5f, 0.2f}, {0.0f, 0.2f}}, 40);
        b.color = Color::FromHex(0xBFB6A6);
        b.AddLathe({{0.7f, 0.2f}, {0.5f, 1.0f}, {0.45f, 2.2f}, {0.6f, 2.4f}}, 16);
        // Each lathe profile is a list of radius and height and starts at the height where the one
        // it stands on ends: the stem stops at 2.4, this bowl ends at 2.7 and the next stem begins
        // there. A last radius of 0 closes the bowl at the axis.
        b.AddLathe({{0.6f, 2.4f}, {2.2f, 2.6f}, {2.3f, 2.85f}, {2.1f, 2.9f}, {0.0f, 2.7f}}, 28);
        b.AddLathe({{0.3f, 2.7f}, {0.25f, 3.6f}, {0.3f, 3.8f}}, 12);
        b.AddLathe({{0.3f, 3.8f}, {1.1f, 3.95f}, {1.15f, 4.1f}, {1.0f, 4.15f}, {0.0f, 4.0f}}, 20);
    });
    Part("Base", root->transform(), stone, Painted(0.15f));
    auto water = SharedMesh("FounWater", [&](MeshBuilder& b) {
        b.color = Color::white;
        // The surface lies at 0.65, below the 0.85 rim, and its radius of 4.55 just fits the wall,
        // which is about 4.57 wide there.
        b.AddCylinder(Vector3(0, 0.2f, 0), 4.55f, 0.45f, 40);
        // This disc is wider than the visible water: its top at 2.82 meets the sloping bowl at a
        // radius of about 1.26, and the rest is hidden in the stone.
        b.AddCylinder(Vector3(0, 2.65f, 0), 2.1f, 0.17f, 28);
        b.AddCylinder(Vector3(0, 4.0f, 0), 1.0f, 0.1f, 20);
    });
    auto waterMat = Glass(Color(0.35f, 0.65f, 0.9f, 0.6f));
    waterMat->vertexColors = true;
    GameObject* w = Part("Water", root->transform(), water, waterMat);
    // Keeps the see-through water from throwing a shadow on the stone right beneath it.
    w->GetComponent<MeshRenderer>()->castShadows = false;
    auto head = SharedMesh("FounRotor", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xC9A227);
        b.AddSphere(Vector3(0, 0.2f, 0), 0.22f, 10, 6);
        for (int i = 0; i < 4; ++i) {
            float a = Mathf::PI * 0.5f * i;
            b.AddCylinderBetween(Vector3(0, 0.2f, 0), OnCircle(0.6f, a, 0.35f), 0.05f, 6);
            b.AddCone(OnCircle(0.6f, a, 0.3f), 0.08f, 0.15f, 6);
        }
    });
    GameObject* rotor = Part("Rotor", root->transform(), head, Painted(0.7f), Vector3(0, 4.1f, 0));
    // Water thrown up from the spray head.
    BuildScope scope;
    // Parented to the rotor, so the emitter is carried round with the spray head.
    GameObject* spray = GameObject::Create("Spray", rotor->transform());
    spray->transform()->localPosition = Vector3(0, 0.4f, 0);
    // Turns the emitter's local +Z, the cone's axis, straight up.
    spray->transform()->localRotation = Quaternion::Euler(-90, 0, 0);
    auto* ps = spray->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 18;
    ps->shapeRadius = 0.15f;
    // Drops already in the air keep their own path; in local space the whole plume would swing
    // round with the rotor.
    ps->simulationSpace = ParticleSpace::World;
    ps->emissionRate = 120;
    // 120 drops a second living at most 1.4 s make about 168 alive at once, so this cap is not
    // reached. Raise it if rate times lifetime goes beyond 400.
    ps->maxParticles = 400;
    ps->startLifetime = MinMax(1.0f, 1.4f);
    // With gravity at 9.81 a drop leaving straight up at 6 rises about 1.8 m and is back at the
    // nozzle after some 1.2 s, in the middle of the lifetime range. Change speed and lifetime
    // together, or drops vanish in mid-air.
    ps->startSpeed = MinMax(5.5f, 6.5f);
    ps->startSize = MinMax(0.15f, 0.3f);
    ps->startColor = ColorRange(Color(0.75f, 0.88f, 1.0f, 0.55f), Color(0.9f, 0.96f, 1.0f, 0.7f));
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0.2f);
    ps->sizeOverLifetimeEnd = 1.6f;
    ps->gravityModifier = 1.0f;
    return root;
}

// Fun house with a turning water wheel on its side.
GameObject* WaterHouse() {
    GameObject* root = GameObject::Create("WaterHouse");
    auto house = SharedMesh("WaterHouseBase", [&](MeshBuilder& b) {
        b.color = Color::FromHex(0xCFC9BD);
        b.AddBox(Vector3(0, 0.15f, 0), Vector3(10, 0.3f, 8));
        b.color = Color::FromHex(0x8ECAE6);
        b.AddBox(Vector3(0, 2.5f, 0), Vector3(7, 4.4f, 6));
        b.color = Color::FromHex(0x219EBC);
        // 0.1 larger than the walls each way, so the band stands 0.05 proud and its faces do not
        // flicker against them.
        b.AddBox(Vector3(0, 0.65f, 0), Vector3(7.1f, 0.7f, 6.1f));
        b.color = Color::FromHex(0xFB8500);
        // The turn lays the gable profile across the house and the ridge along X. The roof starts
        // at 4.7, the top of the walls, and overhangs them.
        b.SetTransform(Vector3(0, 4.7f, 0), Quaternion::Euler(0, 90, 0));
        b.AddExtrusion({{-3.6f, 0}, {3.6f, 0}, {0, 2.6f}}, 7.6f);
        b.ResetTransform();
        b.color = Color::FromHex(0xFFB703);
        b.AddBox(Vector3(0, 1.4f, 3.02f), Vector3(1.6f, 2.4f, 0.1f));
        b.color = kWhite;
        for (float x : {-2.4f, 2.4f})
            for (float y : {1.8f, 3.6f}) b.AddBox(Vector3(x, y, 3.02f), Vector3(1.0f, 0.9f, 0.1f));
        // The dark panes come out to z = 3.08 and their frames to 3.07, so the glass stays in
        // front by 0.01.
        b.color = Color::FromHex(0x023047);
        for (float x : {-2.4f, 2.4f})
            for (float y : {1.8f, 3.6f}) b.AddBox(Vector3(x, y, 3.06f), Vector3(0.8f, 0.7f, 0.04f));
        // Flag on the ridge.
        b.color = kDark;
        // The ridge is at 4.7 + 2.6 = 7.3, so the pole starts slightly inside the roof.
        b.AddCylinder(Vector3(0, 7.2f, 0), 0.05f, 1.8f, 6);
        b.color = Color::FromHex(0xE63946);
        b.AddBox(Vector3(0.5f, 8.7f, 0), Vector3(1.0f, 0.55f, 0.04f));
        // Axle stand for the wheel and the mill race under it.
        b.color = Color::FromHex(0x6B4F3A);
        b.AddBox(Vector3(4.1f, 1.6f, 0), Vector3(0.3f, 3.2f, 0.4f));
        b.AddBox(Vector3(4.6f, 0.4f, 0), Vector3(1.6f, 0.5f, 5.4f));
    });
    Part("Base", root->transform(), house, Painted(0.25f));
    auto race = SharedMesh("WaterHouseWater", [&](MeshBuilder& b) {
        b.color = Color::white;
        b.AddBox(Vector3(4.6f, 0.68f, 0), Vector3(1.3f, 0.08f, 5.2f));
    });
    auto waterMat = Glass(Color(0.3f, 0.6f, 0.9f, 0.7f));
    Part("Water", root->transform(), race, waterMat)->GetComponent<MeshRenderer>()->castShadows = false;
    auto wheel = SharedMesh("WaterHouseRotor", [&](MeshBuilder& b) {
        const float R = 2.6f;
        b.color = Color::FromHex(0x8B5A2B);
        for (float y : {-0.4f, 0.4f}) b.AddTorus(Vector3(0, y, 0), R, 0.1f, 32, 5);
        b.color = kDark;
        b.AddCylinder(Vector3(0, -0.6f, 0), 0.25f, 1.2f, 10);
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * Mathf::PI * i / n;
            b.color = Color::FromHex(0x8B5A2B);
            b.AddCylinderBetween(Vector3::zero, OnCircle(R, a), 0.06f, 4);
            b.color = Color::FromHex(0xA0522D);
            b.SetTransform(OnCircle(R, a), Quaternion::Euler(0, -a * Mathf::Rad2Deg, 0));
            // Local X is radial, so a paddle reaches 2.6 + 0.35 = 2.95 from the axle and passes
            // through the water of the race, whose surface is 2.18 below it.
            b.AddBox(Vector3::zero, Vector3(0.7f, 0.9f, 0.08f));
            b.ResetTransform();
        }
    });
    // The turn about Z lays the axle along X, square to the side wall. The drum's inner end comes
    // to x = 4.0, inside the stand at 3.95 to 4.25.
    Part("Rotor", root->transform(), wheel, Painted(0.2f), Vector3(4.6f, 2.9f, 0), Quaternion::Euler(0, 0, 90));
    return root;
}

}  // namespace

// Matches the name exactly, including case, and builds a new root object on each call. The strings
// are the same as the root objects' names and the entries in AttractionNames(), so a new
// attraction needs a builder, a branch here and an entry there. Any other string, the empty one
// included, gives nullptr, which the caller has to check.
GameObject* BuildAttraction(const std::string& name) {
    if (name == "Jintwheel") return GiantWheel();
    if (name == "Ferriswheel") return FerrisWheel();
    if (name == "Train") return KiddieTrain();
    if (name == "Roll") return RollWheel();
    if (name == "RolateSwing") return RotatingSwing();
    if (name == "PetsRing") return PetsRing();
    if (name == "Foun") return Fountain();
    if (name == "WaterHouse") return WaterHouse();
    return nullptr;
}

const std::vector<std::string>& AttractionNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {"Jintwheel", "Ferriswheel", "Train",    "Roll",
                                                   "RolateSwing", "PetsRing",  "Foun",     "WaterHouse"};
    return names;
}
