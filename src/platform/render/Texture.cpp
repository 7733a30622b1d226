/*
 * Holds an RGBA8 image in one byte vector, four bytes per pixel and row after row, and raises the
 * version on each write that goes through, so a copy uploaded earlier can be told to be stale.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace {
// The added 0.5 rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
// cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill) { Resize(width, height, fill); }

void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
    ++version_;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In an image 4 wide, (1, 2) is pixel 2 * 4 + 1 = 9, so its bytes start at 36.
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // A buffer of another size is dropped silently, since the indexing elsewhere relies on width *
    // height * 4 bytes.
    if (rgba.size() != static_cast<size_t>(width_) * height_ * 4) return;
    pixels_ = std::move(rgba);
    ++version_;
}
