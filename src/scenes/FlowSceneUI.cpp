/*
 * Makes the parts that the screens between levels are put together from: camera, canvas with
 * backdrop, fade cover, title, buttons and rounded sprites. The canvas comes first, because the
 * fade, title and buttons each take a parent transform. The builders return what they made so the
 * scene can adjust it. Only the sprite cache outlives a call, and it holds its textures until the
 * program ends.
 */
#include "scenes/FlowSceneUI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BgFade.h"

namespace FlowSceneUI {

std::shared_ptr<Texture> RoundSprite(const Vector2& size, float radius) {
    // Calls with an equal key share one texture, so changing its pixels later would alter each
    // element that shows it.
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>> cache;
    constexpr float kScale = 0.25f;  // a quarter of the canvas size is plenty for a soft edge
    const int w = std::max(4, static_cast<int>(size.x * kScale));
    const int h = std::max(4, static_cast<int>(size.y * kScale));
    // Capping the radius at half of each side keeps r <= w - r and r <= h - r, which std::clamp
    // needs below. For {700, 480} and radius 40 the texture is 175 x 120 with r = 10.
    const float r = std::min({radius * kScale, w * 0.5f, h * 0.5f});
    // The radius is keyed in quarter texels, so r = 10 gives 40. Sizes that truncate to the same
    // texel counts share an entry.
    auto key = std::make_tuple(w, h, static_cast<int>(r * 4.0f));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto t = std::make_shared<Texture>(w, h, Color::clear);
    t->name = "RoundedRect";
    t->wrap = TextureWrap::Clamp;
    t->mipmaps = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The nearest point of the rectangle inset by r. Away from the corners only one axis
            // differs, so the same distance test gives straight edges there.
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            const float d = std::hypot(px - cx, py - cy);
            // Coverage falls from 1 to 0 over one texel around the radius. With r = 10 the corner
            // texel has d of about 13.4 and is clear, while a mid-edge texel has d = 9.5 and is
            // solid.
            t->SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d + 0.5f, 0.0f, 1.0f)));
        }
    t->MarkChanged();
    cache[key] = t;
    return t;
}

const char* ThemeName(int theme) {
    static const char* const names[] = {"Classic Valley", "Mountain Pass", "Theme Park"};
    return theme >= 1 && theme <= 3 ? names[theme - 1] : "Coaster Drive";
}

GameObject* CreateMainCamera(const Color& background) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return cam;
}

Transform* CreateScreenCanvas(const std::string& name, const Color& backdrop) {
    Canvas* canvas = UIFactory::CreateCanvas(name);
    RectTransform* bg = UIFactory::CreateRect("Backdrop", canvas->transform());
    bg->Stretch();
    Image* img = bg->gameObject()->AddComponent<Image>();
    img->color = backdrop;
    return canvas->transform();
}

GameObject* CreateFadeObject(Transform* canvas) {
    RectTransform* fade = UIFactory::CreateRect("BgFadeObj", canvas);
    fade->Stretch();
    // Starts black and clears as the scene opens; it never takes a tap.
    RectTransform* cover = UIFactory::CreateRect("FadeBg", fade->transform());
    cover->Stretch();
    Image* img = cover->gameObject()->AddComponent<Image>();
    img->color = Color(0, 0, 0, 1);
    img->raycastTarget = false;
    auto* bgFade = fade->gameObject()->AddComponent<BgFade>();
    // BgFade sits on the parent and the black image on its child, so the component has to be given
    // the cover.
    bgFade->fadeBg = cover->gameObject();
    bgFade->fadeInTime = 0.4f;
    bgFade->fadeOutTime = 0.25f;
    return fade->gameObject();
}

Text* CreateTitle(Transform* parent, const std::string& text, const Color& color) {
    Text* t = UIFactory::CreateText("Title", parent, text, 110, {0.5f, 1.0f}, {0, -150}, {1600, 170});
    t->bold = true;
    t->color = color;
    return t;
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     const Vector2& position, const Color& color, const Vector2& size) {
    Button* b = UIFactory::CreateButton(name, parent, {0.5f, 0.5f}, position, size, color, label);
    if (auto* txt = b->GetComponentInChildren<Text>()) {
        txt->fontSize = 48;
        txt->bold = true;
        txt->color = Color::white;
    }
    return b;
}

}  // namespace FlowSceneUI
