// A rider figure, 1.75 m tall, feet on y = 0. Limbs are separate children pivoting at their joints so an
// animator can swing arms and legs or lean the body.
#include "content/models/ModelParts.h"
#include "content/models/ProceduralModels.h"
#include "platform/core/GameObject.h"

using namespace ModelParts;

namespace {

std::string Key(const char* part, const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Person%s_%02x%02x%02x", part, static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                  static_cast<int>(c.b * 255));
    return buf;
}

}  // namespace

GameObject* BuildPerson(const Color& shirt, const Color& trousers, const Color& skin, Transform* parent) {
    const Color hair = Color::FromHex(0x3B2A1E), shoe = Color::FromHex(0x2A2A2A);
    auto mat = Painted(0.2f);
    GameObject* root = GameObject::Create("Person", parent);
    Transform* rt = root->transform();

    auto body = SharedMesh(Key("Body", shirt), [&](MeshBuilder& b) {
        b.color = shirt;
        b.AddTaperedBox(Vector3(0, 0.3f, 0), Vector3(0.42f, 0.6f, 0.24f), -0.12f, -0.1f);
        b.color = trousers;
        b.AddBox(Vector3(0, 0.03f, 0), Vector3(0.4f, 0.12f, 0.23f));
    });
    auto head = SharedMesh(Key("Head", skin), [&](MeshBuilder& b) {
        b.color = skin;
        b.AddCylinder(Vector3(0, -0.02f, 0), 0.06f, 0.08f, 8);
        b.AddSphere(Vector3(0, 0.15f, 0), 0.12f, 14, 9);
        b.color = hair;
        b.SetTransform(Vector3(0, 0.18f, -0.015f), Quaternion::identity, Vector3(1.05f, 0.9f, 1.05f));
        b.AddSphere(Vector3::zero, 0.12f, 14, 9);
        b.ResetTransform();
        b.color = Color::FromHex(0x1A1A1A);
        for (float x : {-0.045f, 0.045f}) b.AddSphere(Vector3(x, 0.16f, 0.11f), 0.018f, 6, 4);
    });
    auto arm = SharedMesh(Key("Arm", shirt), [&](MeshBuilder& b) {
        b.color = shirt;
        b.AddCylinderBetween(Vector3(0, 0.02f, 0), Vector3(0, -0.3f, 0), 0.06f, 8);
        b.color = skin;
        b.AddCylinderBetween(Vector3(0, -0.3f, 0), Vector3(0, -0.55f, 0), 0.05f, 8);
        b.AddSphere(Vector3(0, -0.6f, 0), 0.055f, 8, 5);
    });
    auto leg = SharedMesh(Key("Leg", trousers), [&](MeshBuilder& b) {
        b.color = trousers;
        b.AddCylinderBetween(Vector3(0, 0, 0), Vector3(0, -0.82f, 0), 0.075f, 8);
        b.color = shoe;
        b.AddBox(Vector3(0, -0.85f, 0.04f), Vector3(0.12f, 0.08f, 0.24f));
    });

    Part("LegL", rt, leg, mat, Vector3(-0.1f, 0.9f, 0));
    Part("LegR", rt, leg, mat, Vector3(0.1f, 0.9f, 0));
    Transform* torso = Part("Body", rt, body, mat, Vector3(0, 0.9f, 0))->transform();
    // Arms and head hang off the body so leaning the body carries them.
    Part("ArmL", torso, arm, mat, Vector3(-0.27f, 0.56f, 0), Quaternion::Euler(0, 0, -6));
    Part("ArmR", torso, arm, mat, Vector3(0.27f, 0.56f, 0), Quaternion::Euler(0, 0, 6));
    Part("Head", torso, head, mat, Vector3(0, 0.62f, 0));
    return root;
}
