/*
 * Builds ready-made UI objects by creating a GameObject, adding a RectTransform and then the UI
 * component whose fields it fills. CreateImage and CreateText both start from CreateRect, and the
 * button and slider are put together from those smaller builders. Each child is parented to the
 * transform of an object made just before it, so the parts have to be created from the outside in.
 * The pointer returned is a component on the new object, through which the caller reaches the
 * rest.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/Engine.h"

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->uiScaleMode = Canvas::ScaleMode::Expand;  // every window shape keeps the designed rect in view
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UIFactory::CreateRect(const std::string& name, Transform* parent, const Vector2& anchor,
                                     const Vector2& position, const Vector2& size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchoredRect(anchor, position, size);
    return r;
}

Image* UIFactory::CreateImage(const std::string& name, Transform* parent, const Vector2& anchor,
                              const Vector2& position, const Vector2& size, const Color& color) {
    auto* r = CreateRect(name, parent, anchor, position, size);
    auto* img = r->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* UIFactory::CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            const Vector2& anchor, const Vector2& position, const Vector2& size,
                            TextAnchor alignment) {
    auto* r = CreateRect(name, parent, anchor, position, size);
    auto* t = r->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const Vector2& anchor,
                                const Vector2& position, const Vector2& size, const Color& color,
                                const std::string& label) {
    Image* img = CreateImage(name, parent, anchor, position, size, color);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    // An empty label adds no child object at all.
    if (!label.empty()) {
        // The font size is 45% of the button's height, cut to a whole number: a height of 50 gives
        // 22.5, so 22. Text turns raycastTarget off in its constructor, so taps on the label reach
        // the image behind it.
        Text* t = CreateText("Text", img->transform(), label, static_cast<int>(size.y * 0.45f), {0.5f, 0.5f},
                             Vector2::zero, size);
        t->rectTransform()->Stretch();
        t->color = Color::black;
    }
    return b;
}

Slider* UIFactory::CreateSlider(const std::string& name, Transform* parent, const Vector2& anchor,
                                const Vector2& position, const Vector2& size, Slider::Direction direction,
                                float minValue, float maxValue) {
    auto* root = CreateRect(name, parent, anchor, position, size);
    Image* bg = CreateImage("Background", root->transform(), {0.5f, 0.5f}, Vector2::zero, size,
                            Color(0.25f, 0.25f, 0.25f));
    bg->rectTransform()->Stretch();
    auto* fillArea = CreateRect("Fill Area", root->transform());
    fillArea->Stretch();
    Image* fill = CreateImage("Fill", fillArea->transform(), {0, 0}, Vector2::zero, Vector2::zero,
                              Color(0.3f, 0.8f, 0.3f));
    // The image was created with zero size because these anchors, at opposite corners with no
    // extra size, make it span the whole Fill Area.
    fill->rectTransform()->anchorMin = Vector2(0, 0);
    fill->rectTransform()->anchorMax = Vector2(1, 1);
    fill->rectTransform()->sizeDelta = Vector2::zero;
    const bool horizontal =
        direction == Slider::Direction::LeftToRight || direction == Slider::Direction::RightToLeft;
    auto* handleArea = CreateRect("Handle Slide Area", root->transform());
    handleArea->Stretch();
    // The handle is as long as the track is thick: a horizontal 200 by 20 slider gets a knob 20
    // wide. The other size component is 0 because the anchors below supply it.
    float knob = horizontal ? size.y : size.x;
    Image* handle = CreateImage("Handle", handleArea->transform(), {0.5f, 0.5f}, Vector2::zero,
                                horizontal ? Vector2(knob, 0) : Vector2(0, knob), Color::white);
    handle->rectTransform()->anchorMin = horizontal ? Vector2(0, 0) : Vector2(0, 0);
    // The anchors spread only across the track, vertically for a horizontal slider and
    // horizontally for a vertical one, and meet at 0 along the direction of travel.
    handle->rectTransform()->anchorMax = horizontal ? Vector2(0, 1) : Vector2(1, 0);

    // The slider goes on the root, the common ancestor of background, fill and handle, so a walk
    // up the parents from any of these parts reaches it.
    auto* s = root->gameObject()->AddComponent<Slider>();
    s->direction = direction;
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    s->targetGraphic = handle;
    // Comes after the range and both rects are set, so the starting value goes to a fully wired
    // slider.
    s->SetValueWithoutNotify(minValue);
    return s;
}
