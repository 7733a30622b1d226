/*
 * Reads JSON from text or files and converts its numbers to bounded C++ types. ParseFile chains
 * ReadFile, which caps the byte count, with Parse, which has Depth scan the raw text before the
 * library builds a tree. ParseAs turns the library's exceptions and failed allocations into error
 * text, so callers test the result instead of catching. The number helpers return an empty
 * optional rather than wrap or clamp.
 */
#include "platform/core/JsonInput.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <new>

namespace JsonInput {

// Runs without recursion, so its stack use does not grow with the input. Bracket kinds are not
// matched: "[}" counts as one level opened and closed, and rejecting it is left to the parser.
int Depth(std::string_view text, int limit, std::size_t* at) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it still count as text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With limit 2, "[[[" stops at byte 2 and returns 3.
            if (deepest > limit) {
                if (at) *at = i;
                return limit + 1;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth 0 are ignored; a negative count would hide nesting that follows.
            --depth;
        }
    }
    return deepest;
}

namespace {

template <class Json>
Result<Json> ParseAs(std::string_view text, int maxDepth) {
    Result<Json> out;
    std::size_t at = 0;
    if (Depth(text, maxDepth, &at) > maxDepth) {
        out.error =
            "nested deeper than " + std::to_string(maxDepth) + " levels (at byte " + std::to_string(at) + ")";
        return out;
    }
    try {
        // The assignment happens only after parse returns, so doc stays empty whenever it throws.
        out.doc = Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& ex) {
        // parse_error, out_of_range (a number too large for a double), type_error (bad UTF-8), ...
        out.error = ex.what();
    } catch (const std::bad_alloc&) {
        out.error = "too large to hold in memory";
    }
    return out;
}

}  // namespace

Result<nlohmann::json> Parse(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::json>(text, maxDepth);
}

Result<nlohmann::ordered_json> ParseOrdered(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::ordered_json>(text, maxDepth);
}

FileText ReadFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileText out;
    std::error_code ec;
    // A failed size query is not an error here: the open and the counted read below decide.
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > maxBytes) {
        out.error = "the file has " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " allowed";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "the file cannot be read";
        return out;
    }
    std::string text;
    char buffer[64 * 1024];
    // Counted while reading too: the file may grow after its size was taken, or be a device.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // The last read usually comes up short and fails, yet gcount still reports its bytes:
        // 70000 bytes arrive as 65536 and then 4464.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            out.error = "the file has more than the " + std::to_string(maxBytes) + " bytes allowed";
            return out;
        }
    }
    // Reaching the end sets the eof and fail bits as well, so only bad() tells a real read error.
    if (in.bad()) {
        out.error = "the file cannot be read";
        return out;
    }
    out.text = std::move(text);
    return out;
}

Result<nlohmann::json> ParseFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth) {
    FileText text = ReadFile(file, maxBytes);
    // An empty file still has a text, so it goes on to Parse and gets its error there.
    if (!text.text) {
        Result<nlohmann::json> out;
        out.error = std::move(text.error);
        return out;
    }
    return Parse(*text.text, maxDepth);
}

std::optional<long long> WholeNumber(const nlohmann::json& value, long long minValue, long long maxValue) {
    // Tested first because is_number_integer is also true for unsigned values, and reading one
    // above the int64 range as signed would wrap.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // A negative maxValue must be ruled out before the cast, which would turn -1 into the
        // largest uint64.
        if (maxValue < 0 || v > static_cast<std::uint64_t>(maxValue)) return std::nullopt;
        const auto s = static_cast<long long>(v);
        if (s < minValue) return std::nullopt;
        return s;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < minValue || v > maxValue) return std::nullopt;
        return static_cast<long long>(v);
    }
    return std::nullopt;
}

std::optional<int> BoundedInt(const nlohmann::json& value) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (value.is_number_integer()) {
        auto v = WholeNumber(value, lo, hi);
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    }
    if (!value.is_number_float()) return std::nullopt;
    // Truncated before the range check, so 2147483647.9 becomes 2147483647 and still fits.
    const double v = std::trunc(value.get<double>());
    if (!std::isfinite(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> FiniteFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // Converting a double beyond the float range is undefined: check before narrowing.
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(v);
}

std::string AsWritten(const nlohmann::json& value) {
    // Indent -1 keeps the output on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace JsonInput
