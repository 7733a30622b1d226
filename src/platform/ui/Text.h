#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 string laid out in its object's rect. Sizes are canvas units.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels rarely catch taps; the button behind them should

    std::string text;
    std::shared_ptr<Font> font;  // none: the default font (bold or regular by `bold`)
    int fontSize = 14;           // em size, canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Overflow by default: a label whose rect is a little short still shows.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;           // multiple of the font's line height
    bool resizeTextForBestFit = false;  // largest size in [min, max] whose lines fit the rect
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A rim of this colour round every glyph keeps the text readable over a background that varies
    // (sky, snow); none while the width is 0.
    Color outlineColor = Color(0.05f, 0.07f, 0.12f, 0.9f);
    float outlineWidth = 0.0f;  // canvas units

    // The font used: `font`, else the default.
    std::shared_ptr<Font> GetFont() const;
    // Size of the text on one line per '\n', canvas units.
    Vector2 GetPreferredSize() const;
    // The size chosen by best fit for this rect (or fontSize without best fit), canvas units.
    float ResolvedFontSize(const Vector2& rectSize) const;
    // Lines after wrapping at this width (canvas units); for tests and layout code.
    std::vector<std::u32string> WrapLines(float width, float size) const;

    void Populate(DrawList2D& out, const UILayout& layout, const Color& tint) override;

private:
    struct CachedGlyph {
        Rect local;  // canvas units, relative to the rect's minimum corner
        Rect atlas;  // atlas pixels
    };
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        float pixelsPerUnit = 0;
        bool bestFit = false;
        TextAnchor alignment{};
        HorizontalWrapMode h{};
        VerticalWrapMode v{};
        float lineSpacing = 0;
        Vector2 rectSize;
        bool operator==(const CacheKey& o) const = default;
    };
    void Rebuild(Font& f, const CacheKey& key);
    int bucket_ = 0;

    CacheKey cacheKey_;
    bool cacheValid_ = false;
    std::vector<CachedGlyph> glyphs_;
    std::vector<DrawVertex2D> scratch_;
};
