#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

// A tinted rectangle, optionally textured, optionally drawn only in part (a fill bar or a pie).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Texture> sprite;  // none: plain colour
    Rect uvRect{0, 0, 1, 1};          // part of the sprite shown, normalised texture coordinates
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // fit the sprite's aspect inside the rect, placed by the pivot

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

    void Populate(DrawList2D& out, const UILayout& layout, const Color& tint) override;

private:
    Rect DrawRect(const UILayout& layout) const;
    float fillAmount_ = 1.0f;  // 0..1
};
