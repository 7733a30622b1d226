/*
 * Makes the small textures, UI pieces and world objects that the scene builders assemble. The UI
 * helpers create an element through UIFactory and then dress it: rounded pieces ask RoundSprite
 * for an image, while the coin uses the disc texture, which like the two fades is drawn pixel by
 * pixel on first use and then shared. The track and ground helpers build a mesh, hang it on a new
 * object with a vertex-coloured material and return that object. Bind links a tap to a behaviour
 * by method name. DaylightScene writes static render settings, so it affects more than the sun it
 * creates.
 */
#include "scenes/MenuSceneUI.h"

#include <algorithm>
#include <cmath>

#include "content/models/MeshBuilder.h"
#include "content/models/ProceduralModels.h"
#include "menus/MenuClick.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFactory.h"

namespace MenuSceneUI {

// Drawn once and kept in a static, so each coin and balloon shares one texture; a change to its
// pixels or wrap mode would show in all of them.
std::shared_ptr<Texture> DiscSprite() {
    static std::shared_ptr<Texture> disc;
    if (disc) return disc;
    constexpr int kSize = 128;
    disc = std::make_shared<Texture>(kSize, kSize, Color::clear);
    disc->name = "MenuDisc";
    disc->wrap = TextureWrap::Clamp;
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the pixel's centre to the middle of the image at (64, 64). Alpha is 64
            // - d clamped to 0..1, so the rim fades over a single pixel: d = 60 gives 1, d = 63.5
            // gives 0.5, and a corner, about 89.8 away, gives 0.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            disc->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(r - d)));
        }
    disc->MarkChanged();
    return disc;
}

std::shared_ptr<Texture> FadeRightSprite() {
    static std::shared_ptr<Texture> fade;
    if (fade) return fade;
    constexpr int kWidth = 64;
    fade = std::make_shared<Texture>(kWidth, 1, Color::clear);
    fade->name = "MenuFadeRight";
    fade->wrap = TextureWrap::Clamp;
    fade->mipmaps = false;
    for (int x = 0; x < kWidth; ++x) {
        // Sampled at the pixel's centre. The smooth step flattens the ramp at both ends: a quarter
        // of the way across alpha is about 0.84 where a straight ramp would give 0.75, and half
        // way both give 0.5.
        const float t = (x + 0.5f) / kWidth;
        fade->SetPixel(x, 0, Color(1, 1, 1, 1.0f - Mathf::SmoothStep(0.0f, 1.0f, t)));
    }
    fade->MarkChanged();
    return fade;
}

std::shared_ptr<Texture> FadeDownSprite() {
    static std::shared_ptr<Texture> fade;
    if (fade) return fade;
    constexpr int kHeight = 64;
    fade = std::make_shared<Texture>(1, kHeight, Color::clear);
    fade->name = "MenuFadeDown";
    fade->wrap = TextureWrap::Clamp;
    fade->mipmaps = false;
    // A straight ramp here, from 0.5 / 64 = 0.008 in the bottom row to 63.5 / 64 = 0.992 in the
    // top one.
    for (int y = 0; y < kHeight; ++y)
        fade->SetPixel(0, y, Color(1, 1, 1, (y + 0.5f) / kHeight));  // row 0 is the bottom
    fade->MarkChanged();
    return fade;
}

Image* Panel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
             const Vector2& size, const Color& color, float radius) {
    Image* img = UIFactory::CreateImage(name, parent, anchor, pos, size, color);
    img->sprite = RoundSprite(size, radius);
    return img;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
            const Vector2& anchor, const Vector2& pos, const Vector2& box, const Color& color, bool bold) {
    Text* t = UIFactory::CreateText(name, parent, text, size, anchor, pos, box);
    t->bold = bold;
    t->color = color;
    return t;
}

Text* ShadowLabel(const std::string& name, Transform* parent, const std::string& text, int size,
                  const Vector2& anchor, const Vector2& pos, const Vector2& box, const Color& color) {
    // One object holds both, so a move or scale of `name` takes the shadow along.
    RectTransform* holder = UIFactory::CreateRect(name, parent, anchor, pos, box);
    // The drop grows with the font but never falls below 3 units: size 112 gives 6.72, while size
    // 40 would give 2.4 and so uses 3. The shadow is created before the text because later
    // siblings are drawn on top.
    const float drop = std::max(3.0f, size * 0.06f);
    Label("Shadow", holder->transform(), text, size, {0.5f, 0.5f}, Vector2(drop, -drop), box,
          Color(0, 0, 0, 0.45f));
    // The caller gets the inner text, not the holder. To move or fade the text together with its
    // shadow, go up to its parent, as the menu, splash and intro scenes do.
    return Label("Text", holder->transform(), text, size, {0.5f, 0.5f}, Vector2::zero, box, color);
}

Button* PillButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                   const Vector2& size, const Color& color, const std::string& label, int fontSize) {
    Button* b = UIFactory::CreateButton(name, parent, anchor, pos, size, color, label);
    // Half the shorter side turns the ends into full half circles: a 470 x 160 button gets a
    // radius of 80.
    const float radius = std::min(size.x, size.y) * 0.5f;
    if (auto* img = b->GetComponent<Image>()) img->sprite = RoundSprite(size, radius);
    // A darker lip under the face gives it some depth; it never takes a tap.
    Image* lip = UIFactory::CreateImage("Lip", b->transform(), {0.5f, 0.5f}, {0, -8}, size,
                                        Color(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f));
    lip->sprite = RoundSprite(size, radius);
    lip->raycastTarget = false;
    lip->transform()->SetAsFirstSibling();
    Image* face = UIFactory::CreateImage("Face", b->transform(), {0.5f, 0.5f}, {0, 0}, size, color);
    face->sprite = RoundSprite(size, radius);
    face->raycastTarget = false;
    // The children must end up in the order lip, face, label, or the face would hide the label or
    // the lip would cover the face.
    face->transform()->SetSiblingIndex(1);
    // This image stays because it receives the taps that lip and face let through. It is made
    // clear so that its own shape does not show behind them.
    if (auto* img = b->GetComponent<Image>()) img->color = Color(0, 0, 0, 0.0f);  // the hit area only
    if (auto* txt = b->GetComponentInChildren<Text>(true)) {
        txt->fontSize = fontSize;
        txt->bold = true;
        txt->color = Color::white;
        txt->transform()->SetAsLastSibling();
    }
    return b;
}

void Bind(Button* button, Behaviour* target, const std::string& method, bool click) {
    // The listener holds a Ref and tests it at tap time, so a tap after the target is gone plays
    // the click at most. The compiler cannot check the method name: the string has to match what
    // the target answers to.
    Ref<Behaviour> ref(target);
    button->onClick.AddPersistentListener([ref, method, click] {
        if (click) MenuClick();
        if (Behaviour* b = ref.get()) b->SendMessage(method);
    });
}

GameObject* CoinIcon(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                     float diameter) {
    Image* rim = UIFactory::CreateImage(name, parent, anchor, pos, {diameter, diameter}, kGoldDark);
    rim->sprite = DiscSprite();
    rim->raycastTarget = false;
    // The parts scale with the diameter: 78 gives a face of about 64, a shine of about 20 set 11
    // units up and to the left, and a letter of size 39. Each part ignores taps, so a coin never
    // blocks what lies under it.
    const float inner = diameter * 0.82f;
    Image* face =
        UIFactory::CreateImage("CoinFace", rim->transform(), {0.5f, 0.5f}, {0, 0}, {inner, inner}, kGold);
    face->sprite = DiscSprite();
    face->raycastTarget = false;
    Image* shine = UIFactory::CreateImage("CoinShine", rim->transform(), {0.5f, 0.5f},
                                          {-diameter * 0.14f, diameter * 0.14f},
                                          {diameter * 0.26f, diameter * 0.26f}, Color(1, 1, 1, 0.55f));
    shine->sprite = DiscSprite();
    shine->raycastTarget = false;
    Text* mark = Label("CoinMark", rim->transform(), "C", static_cast<int>(diameter * 0.5f), {0.5f, 0.5f},
                       {0, 0}, {diameter, diameter}, kGoldDark);
    mark->raycastTarget = false;
    return rim->gameObject();
}

Image* Dimmer(Transform* parent, float alpha) {
    RectTransform* r = UIFactory::CreateRect("Dimmer", parent);
    r->Stretch();
    Image* img = r->gameObject()->AddComponent<Image>();
    img->color = Color(0.02f, 0.04f, 0.1f, alpha);
    return img;
}

void DaylightScene() {
    RenderSettings::ambientLight = Color(0.42f, 0.46f, 0.54f, 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.78f, 0.86f, 0.96f, 1.0f);
    // Fog is complete at 380 m, well inside the 900 m far plane of SceneCamera, so distant ground
    // fades out before it is cut off.
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 380.0f;
    RenderSettings::skyTop = Color(0.20f, 0.45f, 0.88f, 1.0f);
    RenderSettings::skyHorizon = Color(0.76f, 0.87f, 0.98f, 1.0f);
    RenderSettings::skyBottom = Color(0.60f, 0.70f, 0.60f, 1.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(45, 30, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.86f, 1.0f);
    light->intensity = 1.1f;
}

namespace {
std::shared_ptr<Material> VertexColoured(float smoothness) {
    auto m = std::make_shared<Material>();
    m->vertexColors = true;
    m->smoothness = smoothness;
    return m;
}
}  // namespace

GameObject* Ground(float size, float flatRadius) {
    return Ground(size, [flatRadius](float x, float z) {
        const float d = std::hypot(x, z);
        // The blend is 0 up to the flat radius and 1 from 1.8 times that. With a radius of 30, a
        // point 42 m out is half way (0.5) and from 54 m on the hills have their full height.
        const float k = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(flatRadius, flatRadius * 1.8f, d));
        return k * DefaultTerrainHeight(x, z) * 1.5f;
    });
}

GameObject* Ground(float size, std::function<float(float, float)> height) {
    TerrainSettings s;
    s.size = size;
    // The resolution does not follow the size, so a larger patch gets a coarser mesh and shows
    // less detail in its height function.
    s.resolution = 96;
    s.height = std::move(height);
    GameObject* g = GameObject::Create("Ground");
    g->AddComponent<MeshFilter>()->mesh = BuildTerrainPatch(s);
    g->AddComponent<MeshRenderer>()->material = VertexColoured(0.05f);
    return g;
}

GameObject* TrackPiece(const std::string& name, const std::vector<Vector3>& centre, bool closed,
                       const Color& rail) {
    MeshBuilder b;
    b.Reserve(centre.size() * 120, centre.size() * 360);
    const Color tie = Color::FromHex(0x4A4E54), post = Color::FromHex(0xF4F1EA);
    const size_t n = centre.size();
    // A closed line has one segment per point, an open one has one fewer. The test for zero keeps
    // n - 1 from wrapping round to a huge unsigned number when the line is empty.
    const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    float run = 0.0f, nextPost = 0.0f;
    for (size_t i = 0; i < segments; ++i) {
        const Vector3 a = centre[i], c = centre[(i + 1) % n];
        Vector3 dir = c - a;
        // Points closer than 0.1 mm are treated as duplicates, since they give no usable
        // direction.
        if (dir.sqrMagnitude() < 1e-8f) continue;
        dir = dir.normalized();
        // A level unit vector across the track. It comes from a cross product with up, so the
        // centre line must not run straight up or down, where that product is zero.
        const Vector3 side = Vector3::Cross(Vector3::up, dir).normalized();
        b.color = rail;
        for (float s : {-0.55f, 0.55f}) b.AddCylinderBetween(a + side * s, c + side * s, 0.07f, 6, false);
        b.AddCylinderBetween(a - Vector3(0, 0.28f, 0), c - Vector3(0, 0.28f, 0), 0.13f, 8, false);
        b.color = tie;
        // Only the tie is given in local coordinates. The reset after it matters because the rails
        // and posts are given in the line's own coordinates and would otherwise be turned and
        // shifted too. There is one tie per segment, so the point spacing sets the tie spacing.
        b.SetTransform(a - Vector3(0, 0.12f, 0), Quaternion::LookRotation(dir, Vector3::up));
        b.AddBox(Vector3::zero, Vector3(1.3f, 0.08f, 0.16f));
        b.ResetTransform();
        run += Vector3::Distance(a, c);
        // Low track gets no posts. Above 1.2 m a pair is set once at least 4 m have passed since
        // the last: after one at run = 10 the next comes at the first point with run >= 14. The
        // feet stand at y = 0, spread 0.8 m to each side, so the ground under the track should be
        // flat there.
        if (a.y > 1.2f && run >= nextPost) {
            nextPost = run + 4.0f;
            b.color = post;
            b.AddCylinderBetween(Vector3(a.x, 0.0f, a.z) - side * 0.8f,
                                 a - Vector3(0, 0.3f, 0) - side * 0.15f, 0.12f, 8);
            b.AddCylinderBetween(Vector3(a.x, 0.0f, a.z) + side * 0.8f,
                                 a - Vector3(0, 0.3f, 0) + side * 0.15f, 0.12f, 8);
        }
    }
    GameObject* g = GameObject::Create(name);
    g->AddComponent<MeshFilter>()->mesh = b.Build(name);
    g->AddComponent<MeshRenderer>()->material = VertexColoured(0.5f);
    return g;
}

GameObject* SceneCamera(float fieldOfView) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    camera->keepWidthBelowAspect = FlowSceneUI::kMenuViewAspect;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 900.0f;
    return cam;
}

}  // namespace MenuSceneUI
