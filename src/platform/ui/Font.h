#pragma once
// TrueType font: metrics for layout, and glyphs baked on demand into one atlas texture per pixel-size
// bucket (a text drawn at 37 px uses the 40 px atlas, scaled). Sizes are em sizes: `size` 20 means the
// font's em square is 20 units tall, in whatever unit the caller measures (canvas units or pixels).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and an error in the log) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans or DejaVu Sans Bold, loaded once. Null when the font package is missing.
    static std::shared_ptr<Font> Default(bool bold = false);

    const std::string& name() const { return name_; }

    float Ascent(float size) const;      // above the baseline, positive
    float Descent(float size) const;     // below the baseline, negative
    float LineHeight(float size) const;  // baseline to baseline
    float Advance(char32_t cp, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    bool HasGlyph(char32_t cp) const;
    // Width of the widest line and height of all lines ('\n' breaks lines), with kerning.
    Vector2 MeasureText(std::string_view utf8, float size) const;

    struct Glyph {
        Rect quad;          // bucket pixels relative to the pen on the baseline, y up
        Rect atlas;         // pixels in the atlas texture, origin bottom-left
        bool empty = true;  // nothing to draw (space, or the atlas is full)
    };
    static int BucketFor(float pixelSize);
    // The glyph at a bucket size; bakes it on first use (the atlas texture may grow).
    const Glyph& GetGlyph(char32_t cp, int bucket);
    const std::shared_ptr<Texture>& AtlasTexture(int bucket);
    // Bumped whenever any atlas grows (its normalised coordinates change); the UI redraws when it moves.
    static uint64_t atlasGeneration() { return atlasGeneration_; }

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string name);
    std::unique_ptr<Impl> impl_;
    std::string name_;
    static inline uint64_t atlasGeneration_ = 0;
};
