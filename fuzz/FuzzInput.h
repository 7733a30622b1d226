#pragma once
// Shared by the fuzz targets: the input as text, and one headless engine for the targets that build
// objects.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Created on first use and kept for the process, as the game keeps its one platform.
inline Platform& HeadlessPlatform() {
    static std::unique_ptr<Platform> platform =
        std::make_unique<Platform>(PlatformOptions{true, 64, 64, "fuzz"});
    return *platform;
}
