/*
 * Writes raw RGBA pixels to a PNG file and reverses their row order for sources that start at the
 * bottom row.
 */
#include "platform/render/Screenshot.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("Screenshot " + path + ": no image to write");
        return false;
    }
    // Errors from creating the folder stay in ec unread; a folder that could not be made shows up
    // as a failed write below.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot " + path + ": cannot write the file");
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

void Screenshot::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() < row * height) return;
    // Half the height suffices because each swap places two rows; with 5 rows, 0 and 4 then 1 and
    // 3 swap, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
}
