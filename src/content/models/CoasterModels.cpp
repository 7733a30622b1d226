// Five coaster car designs. Each car is 1.5 m wide and 2.6 m long, faces +Z, with its wheels on y = 0.
#include <cmath>

#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/core/GameObject.h"

using namespace ModelParts;

namespace {

const Color kChassis = Color::FromHex(0x3A3D42);
const Color kWheel = Color::FromHex(0x22252A);
const Color kMetal = Color::FromHex(0xB8BEC6);

// Colours one design hands to the shared builders: AddRunningGear reads only seat and AddTub only
// body, while accent is left to the design's own trim.
struct Look {
    Color body, accent, seat;
};

// Chassis, wheels, two rows of seats and lap bars: the parts every design shares.
void AddRunningGear(MeshBuilder& b, const Look& look) {
    b.color = kChassis;
    // The wheels below have radius 0.18 and centres at y = 0.18, which is what makes them touch y
    // = 0. The chassis spans 0.24 to 0.40 and so rests over the axles.
    b.AddBox(Vector3(0, 0.32f, 0), Vector3(1.2f, 0.16f, 2.3f));
    b.color = kWheel;
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.85f, 0.85f})
            b.AddCylinderBetween(Vector3(x - 0.08f, 0.18f, z), Vector3(x + 0.08f, 0.18f, z), 0.18f, 12);
    b.color = kMetal;
    for (float z : {-0.85f, 0.85f}) b.AddCylinderBetween(Vector3(-0.7f, 0.18f, z), Vector3(0.7f, 0.18f, z), 0.04f, 6);
    // z is the middle of a seat row; the back, lap bar and its arms are all placed relative to it,
    // so moving a row takes one number.
    for (float z : {-0.55f, 0.3f}) {
        b.color = look.seat;
        b.AddBox(Vector3(0, 0.82f, z), Vector3(1.1f, 0.14f, 0.5f));
        b.AddTaperedBox(Vector3(0, 1.08f, z - 0.27f), Vector3(1.1f, 0.5f, 0.12f), 0.05f, 0.0f, -0.04f);
        b.color = kMetal;
        b.AddCylinderBetween(Vector3(-0.5f, 1.05f, z + 0.3f), Vector3(0.5f, 1.05f, z + 0.3f), 0.035f, 6);
        for (float x : {-0.5f, 0.5f})
            b.AddCylinderBetween(Vector3(x, 0.85f, z + 0.1f), Vector3(x, 1.05f, z + 0.3f), 0.03f, 5);
    }
}

// Low side walls and a back wall around the seats.
void AddTub(MeshBuilder& b, const Look& look, float wallTop) {
    // The floor block ends at y = 0.75 and the walls fill the space from there to wallTop. For
    // 1.05 that gives a centre of 0.9 and a height of 0.3. wallTop has to be above 0.75, or the
    // wall boxes get no height or a negative one.
    b.color = look.body;
    b.AddBox(Vector3(0, 0.6f, -0.1f), Vector3(1.5f, 0.3f, 2.3f));
    for (float x : {-0.7f, 0.7f}) b.AddBox(Vector3(x, (0.75f + wallTop) * 0.5f, -0.15f), Vector3(0.1f, wallTop - 0.75f, 2.1f));
    b.AddBox(Vector3(0, (0.75f + wallTop) * 0.5f, -1.2f), Vector3(1.5f, wallTop - 0.75f, 0.12f));
}

void ClassicCar(MeshBuilder& b) {
    Look look{Color::FromHex(0xD7263D), Color::FromHex(0xF6C90E), Color::FromHex(0x2B2D42)};
    AddRunningGear(b, look);
    AddTub(b, look, 1.05f);
    // Rounded nose with a yellow stripe and two headlamps.
    b.color = look.body;
    b.AddTaperedBox(Vector3(0, 0.8f, 1.05f), Vector3(1.5f, 0.7f, 0.5f), 0.05f, 0.4f, -0.08f);
    // Stands the disc up to face forward. The scale acts before the turn, so shrinking local Z
    // lowers the disc's height: it becomes an oval 1.5 wide and about 0.83 tall.
    b.SetTransform(Vector3(0, 0.72f, 1.3f), Quaternion::Euler(90, 0, 0), Vector3(1.0f, 1.0f, 0.55f));
    b.AddCylinder(Vector3(0, -0.05f, 0), 0.75f, 0.1f, 20);
    b.ResetTransform();
    b.color = look.accent;
    // The tub's sides are at x = ±0.75 and the stripes reach ±0.78, so they stay visible on the
    // paint.
    for (float x : {-0.76f, 0.76f}) b.AddBox(Vector3(x, 0.72f, -0.1f), Vector3(0.04f, 0.1f, 2.3f));
    b.AddBox(Vector3(0, 1.16f, 1.1f), Vector3(1.3f, 0.05f, 0.3f));
    b.color = Color::FromHex(0xFFF4C2);
    for (float x : {-0.45f, 0.45f}) b.AddSphere(Vector3(x, 0.78f, 1.38f), 0.1f, 10, 6);
}

void RocketCar(MeshBuilder& b) {
    Look look{Color::FromHex(0x1F6FEB), Color::FromHex(0xDDE3EA), Color::FromHex(0x1B1F3A)};
    AddRunningGear(b, look);
    AddTub(b, look, 0.95f);
    // A long silver nose cone and an exhaust at the back.
    b.color = look.accent;
    b.SetTransform(Vector3(0, 0.75f, 0.95f), Quaternion::Euler(90, 0, 0));
    b.AddCone(Vector3::zero, 0.62f, 1.2f, 20);
    b.ResetTransform();
    b.color = Color::FromHex(0xE4572E);
    // Caps the nose cone. At z = 1.95 the silver cone has narrowed to about 0.10, so a base of
    // 0.12 covers it, and the red tip ends at 2.2, just past the silver one at 2.15.
    b.SetTransform(Vector3(0, 0.75f, 1.95f), Quaternion::Euler(90, 0, 0));
    b.AddCone(Vector3::zero, 0.12f, 0.25f, 10);
    b.ResetTransform();
    b.color = kMetal;
    b.SetTransform(Vector3(0, 0.7f, -1.25f), Quaternion::Euler(-90, 0, 0));
    b.AddCone(Vector3::zero, 0.45f, 0.35f, 16, 0.3f);
    b.ResetTransform();
    b.color = Color::FromHex(0xFFB703);
    // The exhaust starts at z = -1.25 and runs 0.35 back, so the bright disc sits at its open end.
    // A longer exhaust needs the disc moved too.
    b.SetTransform(Vector3(0, 0.7f, -1.6f), Quaternion::Euler(-90, 0, 0));
    b.AddCylinder(Vector3::zero, 0.26f, 0.04f, 14);
    b.ResetTransform();
    // Three tail fins.
    b.color = look.body;
    b.AddTaperedBox(Vector3(0, 1.25f, -1.0f), Vector3(0.08f, 0.6f, 0.6f), 0, 0.6f, -0.15f);
    for (float s : {-1.0f, 1.0f}) {
        // s mirrors both the offset and the roll, so each side fin points outwards and 10 degrees
        // upwards.
        b.SetTransform(Vector3(s * 0.85f, 0.62f, -1.0f), Quaternion::Euler(0, 0, s * -80.0f));
        b.AddTaperedBox(Vector3(0, 0.2f, 0), Vector3(0.08f, 0.45f, 0.6f), 0, 0.6f, -0.15f);
        b.ResetTransform();
    }
}

void DragonCar(MeshBuilder& b) {
    Look look{Color::FromHex(0x2E9E4F), Color::FromHex(0xF2C14E), Color::FromHex(0x5B2A86)};
    AddRunningGear(b, look);
    // The 1.0 wall height is also where the spikes further down stand, so change both together.
    AddTub(b, look, 1.0f);
    // Head with snout, eyes and horns.
    b.color = look.body;
    b.AddTaperedBox(Vector3(0, 1.15f, 1.1f), Vector3(0.9f, 0.7f, 0.7f), 0.15f, 0.1f, 0.05f);
    b.AddTaperedBox(Vector3(0, 1.0f, 1.5f), Vector3(0.7f, 0.4f, 0.5f), 0.1f, 0.1f, 0.05f);
    b.AddBox(Vector3(0, 0.85f, 1.1f), Vector3(0.6f, 0.3f, 0.5f));
    b.color = Color::FromHex(0xF7F7F2);
    for (float x : {-0.3f, 0.3f}) b.AddSphere(Vector3(x, 1.32f, 1.38f), 0.12f, 10, 6);
    b.color = Color::FromHex(0x111111);
    // Set forward and slightly outwards, so the pupils come to z = 1.53 and break through the
    // whites, which end at 1.50.
    for (float x : {-0.32f, 0.32f}) b.AddSphere(Vector3(x, 1.33f, 1.48f), 0.05f, 8, 5);
    b.color = look.accent;
    for (float s : {-1.0f, 1.0f}) {
        // The negative pitch leans the horns back, and s makes them spread to either side.
        b.SetTransform(Vector3(s * 0.28f, 1.45f, 0.95f), Quaternion::Euler(-35, 0, s * -20.0f));
        b.AddCone(Vector3::zero, 0.09f, 0.45f, 8);
        b.ResetTransform();
    }
    // Spikes down the back and a tail.
    for (float x : {-0.7f, 0.7f})
        for (int i = 0; i < 4; ++i) b.AddCone(Vector3(x, 1.0f, -1.0f + i * 0.6f), 0.07f, 0.2f, 6);
    b.color = look.body;
    // Beyond -90 the cone points backwards and 30 degrees down, which brings the tail's tip to
    // about y = 0.5.
    b.SetTransform(Vector3(0, 0.75f, -1.2f), Quaternion::Euler(-120, 0, 0));
    b.AddCone(Vector3::zero, 0.28f, 0.5f, 10);
    b.ResetTransform();
}

void MineCart(MeshBuilder& b) {
    Look look{Color::FromHex(0x8B5A2B), Color::FromHex(0x4A4E54), Color::FromHex(0x6B3F1D)};
    AddRunningGear(b, look);
    // A wooden bin wider at the top, planked, with iron bands and a lamp.
    b.color = look.body;
    // The negative tapers widen the top instead of narrowing it. This bin takes the place of
    // AddTub, which would put straight walls through it.
    b.AddTaperedBox(Vector3(0, 0.82f, 0), Vector3(1.3f, 0.6f, 2.4f), -0.12f, -0.06f);
    b.color = Shade(look.body, 0.8f);
    for (int i = 0; i < 3; ++i)
        for (float x : {-0.74f, 0.74f}) b.AddBox(Vector3(x, 0.62f + i * 0.2f, 0), Vector3(0.03f, 0.04f, 2.5f));
    b.color = look.accent;
    for (float z : {-1.05f, 0.0f, 1.05f}) {
        // The bands are 0.66 high against the bin's 0.6, so they stick out by 0.03 above and
        // below.
        for (float x : {-0.76f, 0.76f}) b.AddBox(Vector3(x, 0.82f, z), Vector3(0.04f, 0.66f, 0.1f));
    }
    for (float z : {-1.28f, 1.28f}) b.AddBox(Vector3(0, 1.1f, z), Vector3(1.5f, 0.08f, 0.06f));
    b.color = Color::FromHex(0x2E2E2E);
    b.AddBox(Vector3(0, 1.25f, 1.3f), Vector3(0.22f, 0.3f, 0.22f));
    b.color = Color::FromHex(0xFFD166);
    b.AddSphere(Vector3(0, 1.25f, 1.42f), 0.1f, 10, 6);
}

void SportCar(MeshBuilder& b) {
    Look look{Color::FromHex(0xFF7A00), Color::FromHex(0xFAFAFA), Color::FromHex(0x202020)};
    AddRunningGear(b, look);
    // A low wedge: side outline (z, y) extruded across the car.
    b.color = look.body;
    // Turns the outline's first coordinate onto the car's +Z, so 1.45 is the nose and -1.3 the
    // tail.
    b.SetTransform(Vector3::zero, Quaternion::Euler(0, -90, 0));
    b.AddExtrusion({{-1.3f, 0.42f}, {1.45f, 0.42f}, {1.45f, 0.58f}, {0.7f, 0.95f}, {-1.3f, 0.95f}}, 1.5f);
    b.ResetTransform();
    b.color = look.accent;
    // Covers z = -1.3 to 0.7, exactly the flat part of the outline at y = 0.95; further forward
    // the body slopes away beneath it.
    b.AddBox(Vector3(0, 0.96f, -0.3f), Vector3(0.3f, 0.02f, 2.0f));
    for (float x : {-0.76f, 0.76f}) b.AddBox(Vector3(x, 0.7f, 0), Vector3(0.02f, 0.08f, 2.6f));
    // Spoiler on two posts.
    b.color = look.seat;
    // The posts run from the deck at 0.95 to 1.25, where the wing's underside begins.
    for (float x : {-0.5f, 0.5f}) b.AddBox(Vector3(x, 1.1f, -1.2f), Vector3(0.06f, 0.3f, 0.08f));
    b.color = look.body;
    b.AddTaperedBox(Vector3(0, 1.28f, -1.22f), Vector3(1.5f, 0.06f, 0.32f), 0, 0.2f);
    b.color = Color::FromHex(0xE0F4FF);
    for (float x : {-0.5f, 0.5f}) b.AddBox(Vector3(x, 0.55f, 1.45f), Vector3(0.3f, 0.07f, 0.04f));
}

}  // namespace

// Fills a new builder on every call, so nothing carries over between cars and the caller gets a
// mesh of its own.
std::shared_ptr<Mesh> BuildCoasterCarMesh(int design) {
    MeshBuilder b;
    b.Reserve(4000, 12000);
    switch (design) {
        case 2: RocketCar(b); break;
        case 3: DragonCar(b); break;
        case 4: MineCart(b); break;
        case 5: SportCar(b); break;
        // Any number other than 2 to 5 gives the classic car. Setting design to 1 keeps the name
        // in step with the shape: 0 or 9 both yield "Coaster1".
        default: ClassicCar(b); design = 1; break;
    }
    return b.Build("Coaster" + std::to_string(design));
}
