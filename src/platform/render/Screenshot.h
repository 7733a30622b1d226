#pragma once
// PNG files from raw pixels (screenshots, test images).
#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    // rgba: width*height*4 bytes, top row first. Returns false (and logs) when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Reverses the row order in place (GL reads bottom row first).
    static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
};
