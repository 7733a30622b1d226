#pragma once
// The one way to read a JSON document that comes from outside the game (level files, settings files,
// remote documents, spool messages). The nesting depth is measured by a flat scan of the text before the
// parser builds anything, because everything that walks a document afterwards (copying, dumping,
// comparing) recurses once per level and would run out of stack on a document nested 100 000 deep. Every
// error the parser can raise (syntax, a number out of range such as 1e999, ...) comes back as text.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonInput {

// Deeper than any document the game reads or writes (a level file nests 5 levels).
inline constexpr int kMaxDepth = 64;

template <class Json>
struct Result {
    std::optional<Json> doc;
    std::string error;  // why there is no document: one line, without the source's name

    [[nodiscard]] explicit operator bool() const { return doc.has_value(); }
};

// Deepest nesting of arrays and objects in the text, counted outside strings; stops counting once it
// passes `limit` and returns limit + 1 (with the byte offset where it did in `at`).
[[nodiscard]] int Depth(std::string_view text, int limit, std::size_t* at = nullptr);

// Parses the text; none, with the reason, when it is deeper than `maxDepth` or is not JSON.
[[nodiscard]] Result<nlohmann::json> Parse(std::string_view text, int maxDepth = kMaxDepth);
// The same, keeping the members of objects in the order they were written.
[[nodiscard]] Result<nlohmann::ordered_json> ParseOrdered(std::string_view text, int maxDepth = kMaxDepth);

// Reads the whole file as text; none, with the reason, when it cannot be read or is larger than
// `maxBytes`.
struct FileText {
    std::optional<std::string> text;
    std::string error;
};
[[nodiscard]] FileText ReadFile(const std::filesystem::path& file,
                                std::size_t maxBytes = static_cast<std::size_t>(-1));

// ReadFile then Parse.
[[nodiscard]] Result<nlohmann::json> ParseFile(const std::filesystem::path& file,
                                               std::size_t maxBytes = static_cast<std::size_t>(-1),
                                               int maxDepth = kMaxDepth);

// A number of a document as an int: none when it is not a whole number or lies outside
// [minValue, maxValue] (a value such as 4294967296 must not wrap to 0).
[[nodiscard]] std::optional<long long> WholeNumber(const nlohmann::json& value, long long minValue,
                                                   long long maxValue);
// Any number of a document that fits an int, a fraction dropped towards zero as a cast would; none
// otherwise.
[[nodiscard]] std::optional<int> BoundedInt(const nlohmann::json& value);
// A number of a document as a finite float: none when it is not a number or does not fit a float.
[[nodiscard]] std::optional<float> FiniteFloat(const nlohmann::json& value);

// How a number was written, for problem lines ("4294967296", "3e+38").
[[nodiscard]] std::string AsWritten(const nlohmann::json& value);

}  // namespace JsonInput
