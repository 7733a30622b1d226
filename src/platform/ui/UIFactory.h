#pragma once
// Builders for the usual UI objects, for scene code and tests. Positions and sizes are canvas units;
// `anchor` is the point of the parent's rect the element hangs from ((0.5, 0.5) centre).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

struct UIFactory {
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An object with a RectTransform under `parent`.
    static RectTransform* CreateRect(const std::string& name, Transform* parent,
                                     const Vector2& anchor = {0.5f, 0.5f},
                                     const Vector2& position = Vector2::zero,
                                     const Vector2& size = {100, 100});
    static Image* CreateImage(const std::string& name, Transform* parent, const Vector2& anchor,
                              const Vector2& position, const Vector2& size,
                              const Color& color = Color::white);
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            const Vector2& anchor, const Vector2& position, const Vector2& size,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A button with an image; with a label, a child text "Text" fills it.
    static Button* CreateButton(const std::string& name, Transform* parent, const Vector2& anchor,
                                const Vector2& position, const Vector2& size,
                                const Color& color = Color::white, const std::string& label = {});
    // A slider with a "Background" image, "Fill Area"/"Fill" and "Handle Slide Area"/"Handle".
    static Slider* CreateSlider(const std::string& name, Transform* parent, const Vector2& anchor,
                                const Vector2& position, const Vector2& size,
                                Slider::Direction direction = Slider::Direction::LeftToRight,
                                float minValue = 0, float maxValue = 1);
};
