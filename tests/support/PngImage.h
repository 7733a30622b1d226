#pragma once
// A PNG read back into RGB bytes, with the measures screenshot tests ask of it.
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top

    static PngImage Load(const std::string& path) {
        PngImage img;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
        if (!data) return img;
        img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
        stbi_image_free(data);
        return img;
    }

    // A screenshot just written; with COASTER_KEEP_SHOTS=DIR a copy is kept there as `name` to look at.
    static PngImage LoadKept(const std::string& path, const std::string& name) {
        if (const char* keep = std::getenv("COASTER_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return Load(path);
    }

    bool empty() const { return rgb.empty(); }
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }

    // Colours in the box [x0, x1) × [y0, y1) (pixels, y from the top), counted at 5 bits per channel so
    // dithering and rounding do not count as colours.
    int DistinctColours(int x0, int y0, int x1, int y1) const {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = At(x, y);
                seen.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
            }
        return static_cast<int>(seen.size());
    }

    // Fraction of the box's pixels within `tolerance` (per channel, 0..255) of the colour 0xRRGGBB.
    double Share(int x0, int y0, int x1, int y1, uint32_t hex, int tolerance = 24) const {
        const int want[3] = {int(hex >> 16 & 0xFF), int(hex >> 8 & 0xFF), int(hex & 0xFF)};
        long hits = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total) {
                const uint8_t* p = At(x, y);
                bool near = true;
                for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - want[c]) <= tolerance;
                hits += near ? 1 : 0;
            }
        return total ? static_cast<double>(hits) / total : 0.0;
    }
};
