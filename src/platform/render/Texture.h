#pragma once
// CPU-side RGBA8 image. The GL backend uploads it on first use and again when version() changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::white);

    std::string name;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the bottom row, as GL expects.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void Resize(int width, int height, Color fill = Color::clear);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Replaces all pixels (width*height*4 bytes, bottom row first).
    void SetPixels(std::vector<uint8_t> rgba);
    // Direct write access for bulk fills; call MarkChanged() afterwards.
    uint8_t* data() { return pixels_.data(); }
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};
