/*
 * Lays out a string in a rect as glyph quads and draws them, with an optional outline. Populate
 * compares a key of the layout's inputs with the last one used; on a change it picks a glyph
 * bucket and calls Rebuild, which resolves the font size, wraps the lines and stores the quads in
 * canvas units. Each draw turns the stored quads into screen triangles, so moving or recolouring
 * text needs no new layout. Best fit wraps the whole text once per trial size, which makes a cache
 * miss the costly path.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace {
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Adds up advances and the kerning of neighbouring pairs just as the pen in Rebuild does. The two
// must stay in step, or centred and right-aligned lines would be placed by a width they do not
// have.
float LineWidth(const Font& f, const std::u32string& s, float size) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i) w += f.Kerning(s[i - 1], s[i], size);
        w += f.Advance(s[i], size);
    }
    return w;
}
}  // namespace

std::shared_ptr<Font> Text::GetFont() const {
    return font ? font : Font::Default(bold);
}

Vector2 Text::GetPreferredSize() const {
    auto f = GetFont();
    return f ? f->MeasureText(text, static_cast<float>(fontSize)) : Vector2::zero;
}

// Breaks at newlines and, when wrapping, fills each line with as many words as fit. Without a font
// the result is empty; with one it holds at least one line, even for an empty text.
std::vector<std::u32string> Text::WrapLines(float width, float size) const {
    std::vector<std::u32string> lines;
    auto f = GetFont();
    if (!f) return lines;
    const std::u32string all = Utf8::Decode(text);
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::u32string line;
    float lineW = 0;
    size_t i = 0;
    auto flush = [&] {
        while (!line.empty() && IsSpace(line.back())) line.pop_back();
        lines.push_back(line);
        line.clear();
        lineW = 0;
    };
    // The bound includes the end of the text, so that a final pass flushes the last line. A text
    // of one letter and a newline therefore gives two lines, the second empty.
    while (i <= all.size()) {
        if (i == all.size()) {
            flush();
            break;
        }
        char32_t c = all[i];
        if (c == U'\n') {
            flush();
            ++i;
            continue;
        }
        if (!wrap) {
            line.push_back(c);
            ++i;
            continue;
        }
        // Next word (with its leading spaces) as one unit.
        size_t j = i;
        while (j < all.size() && IsSpace(all[j])) ++j;
        while (j < all.size() && !IsSpace(all[j]) && all[j] != U'\n') ++j;
        // If characters were one unit wide and the width 4, "aa bb" would place "aa", find "aa bb"
        // too wide at 5, flush, skip the space and start the next line with "bb".
        std::u32string word = all.substr(i, j - i);
        std::u32string joined = line + word;
        float joinedW = LineWidth(*f, joined, size);
        // An empty line has to take the word even if it is too wide, since a fresh line would
        // offer no more room.
        if (joinedW <= width || line.empty()) {
            if (joinedW <= width) {
                line = std::move(joined);
                lineW = joinedW;
                i = j;
                continue;
            }
            // A word wider than the line on its own: break it between characters.
            size_t start = 0;
            while (start < word.size() && IsSpace(word[start])) ++start;
            for (size_t k = start; k < word.size(); ++k) {
                std::u32string next = line;
                next.push_back(word[k]);
                // A single character wider than the line is let through; without the check for an
                // empty line, a blank line would be pushed ahead of it.
                if (!line.empty() && LineWidth(*f, next, size) > width) {
                    flush();
                    next = std::u32string(1, word[k]);
                }
                line = std::move(next);
            }
            lineW = LineWidth(*f, line, size);
            i = j;
            continue;
        }
        // The word itself is not consumed: the next pass measures it again on the empty line.
        flush();
        while (i < all.size() && IsSpace(all[i])) ++i;  // a wrapped line starts at its word
    }
    (void)lineW;
    return lines;
}

float Text::ResolvedFontSize(const Vector2& rectSize) const {
    if (!resizeTextForBestFit) return static_cast<float>(fontSize);
    auto f = GetFont();
    if (!f) return static_cast<float>(fontSize);
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    auto fits = [&](int size) {
        float s = static_cast<float>(size);
        auto lines = WrapLines(rectSize.x, s);
        // One pitch for each line after the first, plus the extent of a single line. Three lines
        // at pitch 20 with ascent 15 and descent -5 take 2 * 20 + 20 = 60.
        float h = (lines.size() - 1) * f->LineHeight(s) * lineSpacing + (f->Ascent(s) - f->Descent(s));
        if (h > rectSize.y) return false;
        // Lines can still be too wide after WrapLines, when wrapping is off or one character
        // exceeds the width.
        for (auto& l : lines)
            if (LineWidth(*f, l, s) > rectSize.x) return false;
        return true;
    };
    // Binary search for the largest size that fits, relying on larger sizes not fitting once a
    // smaller one fails. From 10 to 40 it tries 25, then 33 if 25 fits. When nothing fits, the
    // minimum is returned.
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

// Stores quads measured from the rect's bottom-left corner. bucket_ must be set beforehand, as it
// selects the glyphs and their scale.
void Text::Rebuild(Font& f, const CacheKey& key) {
    glyphs_.clear();
    const Vector2 rect = key.rectSize;
    const float size = ResolvedFontSize(rect);
    const auto lines = WrapLines(rect.x, size);
    const float pitch = f.LineHeight(size) * lineSpacing;
    const float ascent = f.Ascent(size), descent = f.Descent(size);
    const float blockH = (lines.size() - 1) * pitch + (ascent - descent);
    // The alignment's number is read as a cell in a grid three wide, with the top row first: 5 is
    // row 1, column 2, the middle right.
    const int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
    // Height of the text block's upper edge above the rect's bottom. For a rect 100 high and a
    // block of 40 it is 100, 70 or 40.
    float top = row == 0 ? rect.y : row == 1 ? (rect.y + blockH) * 0.5f : blockH;
    const float k = size / bucket_;  // bucket pixels to canvas units

    for (size_t li = 0; li < lines.size(); ++li) {
        const float baseline = top - ascent - li * pitch;
        // Lines run downwards, so once one reaches below the rect the rest are dropped too. The
        // small tolerance keeps rounding from dropping a line that fits exactly.
        if (verticalOverflow == VerticalWrapMode::Truncate && baseline + descent < -0.001f) break;
        const auto& line = lines[li];
        const float w = LineWidth(f, line, size);
        float pen = col == 0 ? 0.0f : col == 1 ? (rect.x - w) * 0.5f : rect.x - w;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i) pen += f.Kerning(line[i - 1], line[i], size);
            const Font::Glyph& g = f.GetGlyph(line[i], bucket_);
            if (!g.empty)
                glyphs_.push_back(
                    {Rect(pen + g.quad.x * k, baseline + g.quad.y * k, g.quad.width * k, g.quad.height * k),
                     g.atlas});
            pen += f.Advance(line[i], size);
        }
    }
}

void Text::Populate(DrawList2D& out, const UILayout& layout, const Color& tint) {
    if (text.empty()) return;
    auto f = GetFont();
    if (!f) return;
    const Rect& lr = layout.localRect;
    // Holds what the glyph layout depends on; a new setting that affects Rebuild must be added
    // here, or changing it would leave old glyphs on screen. Colour, outline and screen offset
    // stay out because they are applied at each draw.
    CacheKey key;
    key.text = text;
    key.font = f.get();
    key.fontSize = fontSize;
    key.minSize = resizeTextMinSize;
    key.maxSize = resizeTextMaxSize;
    key.bestFit = resizeTextForBestFit;
    key.alignment = alignment;
    key.h = horizontalOverflow;
    key.v = verticalOverflow;
    key.lineSpacing = lineSpacing;
    key.rectSize = Vector2(lr.width, lr.height);
    key.pixelsPerUnit = std::fabs(layout.scale.y);
    if (!cacheValid_ || !(key == cacheKey_)) {
        // Chosen by size in screen pixels, and before Rebuild uses it: size 20 at 2 pixels per
        // unit asks for the bucket for 40.
        bucket_ = Font::BucketFor(ResolvedFontSize(key.rectSize) * key.pixelsPerUnit);
        Rebuild(*f, key);
        cacheKey_ = std::move(key);
        cacheValid_ = true;
    }

    // Fetched after Rebuild and on every draw, since baking glyphs can change the atlas size by
    // which the cached pixel rects are divided.
    const auto& tex = f->AtlasTexture(bucket_);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const Color c = color * tint;
    scratch_.clear();
    const bool outlined = outlineWidth > 0.0f && outlineColor.a > 0.0f;
    // Six vertices per glyph, times nine passes when outlined: eight shifted copies and the fill.
    scratch_.reserve(glyphs_.size() * 6 * (outlined ? 9 : 1));
    auto emit = [&](const Vector2& shift, const Color& col) {
        for (const auto& g : glyphs_) {
            Vector2 a = layout.ToScreen(lr.min() + g.local.min()) + shift;
            Vector2 b = layout.ToScreen(lr.min() + g.local.max()) + shift;
            Rect uv(g.atlas.x / tw, g.atlas.y / th, g.atlas.width / tw, g.atlas.height / th);
            DrawVertex2D v0{{a.x, a.y}, {uv.x, uv.y}, col};
            DrawVertex2D v1{{b.x, a.y}, {uv.x + uv.width, uv.y}, col};
            DrawVertex2D v2{{b.x, b.y}, {uv.x + uv.width, uv.y + uv.height}, col};
            DrawVertex2D v3{{a.x, b.y}, {uv.x, uv.y + uv.height}, col};
            scratch_.insert(scratch_.end(), {v0, v1, v2, v0, v2, v3});
        }
    };
    if (outlined) {
        // The glyphs drawn eight times round their place, under the fill.
        const float w = outlineWidth * std::fabs(layout.scale.y);
        const Color oc = outlineColor * tint;
        // Half the square root of two, so the diagonal shifts are as long as the straight ones.
        constexpr float kDiag = 0.70710678f;
        const Vector2 dirs[] = {{1, 0},         {-1, 0},         {0, 1},          {0, -1},
                                {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}};
        for (const Vector2& d : dirs) emit(d * w, oc);
    }
    emit(Vector2::zero, c);
    out.AddTriangles(scratch_.data(), scratch_.size(), tex);
}
