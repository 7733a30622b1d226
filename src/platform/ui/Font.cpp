/*
 * Loads a TrueType file through stb_truetype, answers metric questions at a given size, and bakes
 * glyph bitmaps into atlas pages as they are asked for. Metrics go from code point to glyph index
 * to font units, and are scaled last. For drawing, a size is first mapped to a bucket; GetGlyph
 * then bakes into that bucket's page, packing boxes on shelves and growing the texture when they
 * run out of height. The metric calls are const but fill shared caches, so threads using one font
 * must take turns.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace {
// Must stay in ascending order, because BucketFor takes the first entry that is large enough.
constexpr std::array<int, 20> kBuckets = {8,  10, 12, 14, 16, 20,  24,  28,  32,  40,
                                          48, 56, 64, 80, 96, 112, 128, 160, 192, 256};
constexpr int kAtlasWidth = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPad = 1;  // empty pixels around each glyph so bilinear filtering never bleeds
}  // namespace

struct Font::Impl {
    // info keeps a pointer into these bytes, so they must stay in place and unchanged for as long
    // as the font lives.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1;
    mutable std::unordered_map<char32_t, int> glyphIndex;
    mutable std::unordered_map<int, int> advance;  // by glyph index, font units

    struct Page {
        std::shared_ptr<Texture> texture;  // white, the glyphs' coverage in alpha, bottom row first
        int height = 128;
        // Shelf packing: the pen is the bottom-left corner of the next box, and rowHeight is the
        // tallest box on the current shelf.
        int penX = kPad, penY = kPad, rowHeight = 0;
        // Set when a glyph finds no room. Later glyphs of this bucket are then stored as empty
        // without another try or warning.
        bool full = false;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    std::unordered_map<int, Page> pages;

    int Index(char32_t cp) const {
        auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        // Gives 0 for a character the font lacks; that answer is cached too.
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        glyphIndex.emplace(cp, g);
        return g;
    }
    int AdvanceUnits(int g) const {
        auto it = advance.find(g);
        if (it != advance.end()) return it->second;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        advance.emplace(g, adv);
        return adv;
    }
    float Scale(float size) const { return size / unitsPerEm; }

    Page& PageFor(int bucket) {
        auto [it, made] = pages.try_emplace(bucket);
        Page& p = it->second;
        if (made) {
            p.texture = std::make_shared<Texture>(kAtlasWidth, p.height, Color(1, 1, 1, 0));
            p.texture->name = "font atlas " + std::to_string(bucket);
            p.texture->filter = TextureFilter::Bilinear;
            p.texture->wrap = TextureWrap::Clamp;
            p.texture->mipmaps = false;
        }
        return p;
    }

    // Half as tall again (at least to `needed` rows), so a size with few glyphs keeps a small atlas. Rows
    // run bottom first, so the glyphs placed so far keep their place at the start of the pixels.
    void Grow(Page& p, int needed) {
        ++Font::atlasGeneration_;
        constexpr int kStep = 64;
        const int target = std::max(needed, p.height + p.height / 2);
        // Rounds up to a multiple of 64 within the cap: 128 rows become 192, then 288 is rounded
        // to 320.
        p.height = std::min(kAtlasMaxHeight, (target + kStep - 1) / kStep * kStep);
        // Has to be a copy, since Resize changes the buffer it comes from. The width stays the
        // same, so the old rows go back to the same offsets.
        const std::vector<uint8_t> old = p.texture->pixels();
        p.texture->Resize(kAtlasWidth, p.height, Color(1, 1, 1, 0));
        std::copy(old.begin(), old.end(), p.texture->data());
        p.texture->MarkChanged();
    }

    // Finds room for a w x h box on the shelves; false when the atlas is at its largest.
    bool Place(Page& p, int w, int h, int& x, int& y) {
        // The box would cross the right edge, so a new shelf starts above the tallest box of this
        // one.
        if (p.penX + w + kPad > kAtlasWidth) {
            p.penX = kPad;
            p.penY += p.rowHeight + kPad;
            p.rowHeight = 0;
        }
        // One call to Grow covers the need unless it meets the height cap; in that case the next
        // pass returns false.
        while (p.penY + h + kPad > p.height) {
            if (p.height >= kAtlasMaxHeight) return false;
            Grow(p, p.penY + h + kPad);
        }
        x = p.penX;
        y = p.penY;
        p.penX += w + kPad;
        p.rowHeight = std::max(p.rowHeight, h);
        return true;
    }

    // References to unordered_map elements survive later inserts, so a returned glyph stays valid
    // while others are baked.
    const Glyph& Bake(char32_t cp, int bucket) {
        Page& p = PageFor(bucket);
        auto found = p.glyphs.find(cp);
        if (found != p.glyphs.end()) return found->second;

        Glyph glyph;
        int g = Index(cp);
        float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(bucket));
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, g, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        int ax = 0, ay = 0;
        // Glyphs without an outline, such as the space, skip this but are still stored as empty,
        // so they are worked out once.
        if (w > 0 && h > 0 && !p.full) {
            if (Place(p, w, h, ax, ay)) {
                std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
                stbtt_MakeGlyphBitmap(&info, bmp.data(), w, h, w, scale, scale, g);
                uint8_t* px = p.texture->data();
                for (int row = 0; row < h; ++row) {
                    // With h 10 and ay 1, bitmap row 0 goes to atlas row 10 and row 9 to atlas row
                    // 1.
                    int dstRow = ay + (h - 1 - row);  // stb rows run top-down, the atlas bottom-up
                    for (int col = 0; col < w; ++col) {
                        uint8_t a = bmp[static_cast<size_t>(row) * w + col];
                        size_t i = static_cast<size_t>(dstRow) * kAtlasWidth + ax + col;
                        // Only alpha is written; the colour stays the white the page was filled
                        // with, so a tint can be multiplied in.
                        px[i * 4 + 3] = a;
                    }
                }
                p.texture->MarkChanged();
                // The stb box has y pointing down, so its lower edge y1 is negated: y0 -12 and y1
                // 4 give a quad starting at -4 and 16 high, reaching 4 pixels below the baseline.
                glyph.quad = Rect(static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w),
                                  static_cast<float>(h));
                glyph.atlas = Rect(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w),
                                   static_cast<float>(h));
                glyph.empty = false;
            } else {
                p.full = true;
                Log::Warning("Font atlas for " + std::to_string(bucket) +
                             " px is full; further glyphs are not drawn");
            }
        }
        return p.glyphs.emplace(cp, glyph).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open font file " + path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("Not a usable TrueType font: " + path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Font units per em from the scale stb uses to map the em square to one unit.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole path
    // becomes the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<Font>(new Font(std::move(impl), name));
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::shared_ptr<Font> regular, heavy;
    static bool triedRegular = false, triedBold = false;
    auto& font = bold ? heavy : regular;
    bool& tried = bold ? triedBold : triedRegular;
    if (!tried) {
        // Set before the result is known, so a missing font is logged once and not looked for
        // again.
        tried = true;
        font = Load(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                         : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    return font;
}

float Font::Ascent(float size) const {
    return impl_->ascent * impl_->Scale(size);
}
float Font::Descent(float size) const {
    return impl_->descent * impl_->Scale(size);
}
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds height: 1900, -500 and a gap of 100 at 2000
    // units per em give 25 at size 20.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}
float Font::Advance(char32_t cp, float size) const {
    return impl_->AdvanceUnits(impl_->Index(cp)) * impl_->Scale(size);
}
float Font::Kerning(char32_t left, char32_t right, float size) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Index(left), impl_->Index(right)) *
           impl_->Scale(size);
}
bool Font::HasGlyph(char32_t cp) const {
    return impl_->Index(cp) != 0;
}

Vector2 Font::MeasureText(std::string_view utf8, float size) const {
    float widest = 0, line = 0;
    // Starts at one, so empty text is still one line high and a trailing newline adds another.
    int lines = 1;
    char32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = Utf8::Next(utf8, i);
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            // Stops kerning from pairing characters across the line break.
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) line += Kerning(prev, cp, size);
        line += Advance(cp, size);
        prev = cp;
    }
    widest = std::max(widest, line);
    return {widest, lines * LineHeight(size)};
}

int Font::BucketFor(float pixelSize) {
    for (int b : kBuckets)
        if (pixelSize <= b * 1.001f) return b;
    return kBuckets.back();
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int bucket) {
    // The bucket serves as both page key and pixel size, so pass a value from BucketFor; any other
    // number would start an atlas of its own.
    return impl_->Bake(cp, bucket);
}

const std::shared_ptr<Texture>& Font::AtlasTexture(int bucket) {
    return impl_->PageFor(bucket).texture;
}
