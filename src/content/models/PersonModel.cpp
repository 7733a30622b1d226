// A rider figure, 1.75 m tall, feet on y = 0. Limbs are separate children pivoting at their joints so an
// animator can swing arms and legs or lean the body.
#include <tuple>
#include <utility>

#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

using namespace ModelParts;

namespace {

// A part whose colour is this rider's: its mesh is white and shared by every rider, the colour is the
// renderer's tint, so the renderer draws all riders' parts of one shape in one instanced draw. Per-colour
// meshes would give each mix of clothes its own draws.
GameObject* Tinted(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, const Color& color,
                   const Vector3& localPosition = Vector3::zero,
                   const Quaternion& localRotation = Quaternion::identity) {
    GameObject* go = Part(name, parent, mesh, Painted(0.2f), localPosition, localRotation);
    go->GetComponent<MeshRenderer>()->tint = color;
    return go;
}

}  // namespace

GameObject* BuildPerson(const Color& shirt, const Color& trousers, const Color& skin, Transform* parent) {
    const Color hair = Color::FromHex(0x3B2A1E), shoe = Color::FromHex(0x2A2A2A);
    auto mat = Painted(0.2f);
    GameObject* root = GameObject::Create("Person", parent);
    Transform* rt = root->transform();

    // Each limb is split by colour: the tinted pieces are white, the pieces every rider shares (hair, eyes,
    // shoes) keep their vertex colours.
    auto torso = SharedMesh("PersonTorso", [](MeshBuilder& b) {
        b.AddTaperedBox(Vector3(0, 0.3f, 0), Vector3(0.42f, 0.6f, 0.24f), -0.12f, -0.1f);
    });
    auto hips = SharedMesh(
        "PersonHips", [](MeshBuilder& b) { b.AddBox(Vector3(0, 0.03f, 0), Vector3(0.4f, 0.12f, 0.23f)); });
    auto face = SharedMesh("PersonFace", [](MeshBuilder& b) {
        b.AddCylinder(Vector3(0, -0.02f, 0), 0.06f, 0.08f, 8);
        b.AddSphere(Vector3(0, 0.15f, 0), 0.12f, 14, 9);
    });
    auto hairAndEyes = SharedMesh("PersonHair", [&](MeshBuilder& b) {
        b.color = hair;
        b.SetTransform(Vector3(0, 0.18f, -0.015f), Quaternion::identity, Vector3(1.05f, 0.9f, 1.05f));
        b.AddSphere(Vector3::zero, 0.12f, 14, 9);
        b.ResetTransform();
        b.color = Color::FromHex(0x1A1A1A);
        for (float x : {-0.045f, 0.045f}) b.AddSphere(Vector3(x, 0.16f, 0.11f), 0.018f, 6, 4);
    });
    auto sleeve = SharedMesh("PersonSleeve", [](MeshBuilder& b) {
        b.AddCylinderBetween(Vector3(0, 0.02f, 0), Vector3(0, -0.3f, 0), 0.06f, 8);
    });
    auto hand = SharedMesh("PersonHand", [](MeshBuilder& b) {
        b.AddCylinderBetween(Vector3(0, -0.3f, 0), Vector3(0, -0.55f, 0), 0.05f, 8);
        b.AddSphere(Vector3(0, -0.6f, 0), 0.055f, 8, 5);
    });
    auto leg = SharedMesh("PersonLeg", [](MeshBuilder& b) {
        b.AddCylinderBetween(Vector3(0, 0, 0), Vector3(0, -0.82f, 0), 0.075f, 8);
    });
    auto shoes = SharedMesh("PersonShoe", [&](MeshBuilder& b) {
        b.color = shoe;
        b.AddBox(Vector3(0, -0.85f, 0.04f), Vector3(0.12f, 0.08f, 0.24f));
    });

    // The pieces hang off their limb at its pivot, so posing the limb carries them.
    for (auto [name, x] : {std::pair{"LegL", -0.1f}, std::pair{"LegR", 0.1f}}) {
        Transform* limb = Tinted(name, rt, leg, trousers, Vector3(x, 0.9f, 0))->transform();
        Part("Shoe", limb, shoes, mat);
    }
    Transform* torsoT = Tinted("Body", rt, torso, shirt, Vector3(0, 0.9f, 0))->transform();
    Tinted("Hips", torsoT, hips, trousers);
    // Arms and head hang off the body so leaning the body carries them.
    for (auto [name, x, roll] : {std::tuple{"ArmL", -0.27f, -6.0f}, std::tuple{"ArmR", 0.27f, 6.0f}}) {
        Transform* limb =
            Tinted(name, torsoT, sleeve, shirt, Vector3(x, 0.56f, 0), Quaternion::Euler(0, 0, roll))
                ->transform();
        Tinted("Hand", limb, hand, skin);
    }
    Transform* head = Tinted("Head", torsoT, face, skin, Vector3(0, 0.62f, 0))->transform();
    Part("Hair", head, hairAndEyes, mat);
    return root;
}
