#pragma once
#include <string>
#include <string_view>

// UTF-8 to code points. Malformed, overlong or surrogate sequences read as U+FFFD, one per bad byte run.
struct Utf8 {
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at `pos` and moves `pos` past it. `pos` must be < text.size().
    static char32_t Next(std::string_view text, size_t& pos);
    static std::u32string Decode(std::string_view text);
};
