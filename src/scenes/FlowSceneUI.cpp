#include "scenes/FlowSceneUI.h"

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BgFade.h"

namespace FlowSceneUI {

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
    camera->keepWidthBelowAspect = kMenuViewAspect;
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
    bgFade->fadeBg = cover->gameObject();
    bgFade->fadeInTime = 0.4f;
    bgFade->fadeOutTime = 0.25f;
    return fade->gameObject();
}

}  // namespace FlowSceneUI
