/*
 * Holds JSON input to its limits on nesting depth, number range and well-formed text. Depth is
 * counted from the raw text, the two parsers must agree on every row and on the reason they give,
 * and single numbers are checked on a value that is already parsed. The larger tests are tables
 * run through one loop.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/JsonInput.h"

namespace {

using nlohmann::json;

// The result is the deepest level reached, not the number of brackets. In the third row the
// object, the array, the inner object and the empty array open inside one another, giving 4, while
// the siblings in the last row close before the next opens and so add nothing.
TEST(JsonInputDepth, CountsNestingOutsideStringsOnly) {
    struct Case {
        const char* text;
        int depth;
    };
    // clang-format off
    const Case cases[] = {
        {"3",                           0},
        {"[]",                          1},
        {R"({"a": [1, {"b": []}]})",    4},
        {R"(["[[[[", "\"[[{{"])",       1},  // brackets and escaped quotes inside strings do not count
        {R"([[], [], [[]]])",           3},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(JsonInput::Depth(c.text, 64), c.depth) << c.text;
}

// The limit is inclusive: 64 levels parse, and the 65th bracket, at zero-based byte 64, is
// refused. The million brackets are never closed, yet the reason must be the depth and not the
// missing end. 1e999 and -1e400 are beyond what a double can hold.
TEST(JsonInputParse, RefusesWhatIsTooDeepOrOutOfRangeWithItsReason) {
    struct Case {
        std::string text;
        const char* says;  // empty: parses
    };
    // clang-format off
    const Case cases[] = {
        {std::string(64, '[') + std::string(64, ']'),           ""},
        {std::string(65, '[') + std::string(65, ']'),           "nested deeper than 64 levels (at byte 64)"},
        {std::string(1000000, '['),                             "nested deeper than 64"},
        {"[1e999]",                                             "1e999"},
        {"[-1e400]",                                            "-1e400"},
        {"{\"a\": ",                                            "parse error"},
        {"\"\xff\"",                                            "invalid"},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto plain = JsonInput::Parse(c.text);
        auto ordered = JsonInput::ParseOrdered(c.text);
        const std::string says = c.says;
        EXPECT_EQ(plain.doc.has_value(), says.empty()) << c.text.substr(0, 20);
        EXPECT_EQ(ordered.doc.has_value(), says.empty()) << c.text.substr(0, 20);
        // An empty text is found in any string, so the search would prove nothing for rows that
        // parse.
        if (!says.empty()) {
            EXPECT_NE(plain.error.find(says), std::string::npos) << plain.error;
            EXPECT_NE(ordered.error.find(says), std::string::npos) << ordered.error;
        }
    }
}

TEST(JsonInputNumbers, WholeNumbersAndFloatsAreRangeChecked) {
    // The bounds are wider than an int, so a value just outside can be compared before it is
    // narrowed. Cut to 32 bits first, 4294967296 would become 0 and pass.
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    struct Case {
        const char* text;
        bool whole;   // an int
        bool finite;  // a float
    };
    // clang-format off
    const Case cases[] = {
        {"7",                     true,  true},
        {"-2147483648",           true,  true},
        {"2147483647",            true,  true},
        {"2147483648",            false, true},
        {"4294967296",            false, true},
        {"-2147483649",           false, true},
        {"18446744073709551615",  false, true},
        {"2.5",                   false, true},
        {"3e38",                  false, true},
        {"1e39",                  false, false},
        {"-1e39",                 false, false},
        {"\"7\"",                 false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // 1e39 fits a double, so it parses here and has to be refused by the float check, whose
        // largest value is about 3.4e38.
        const json v = json::parse(c.text);
        EXPECT_EQ(JsonInput::WholeNumber(v, lo, hi).has_value(), c.whole) << c.text;
        EXPECT_EQ(JsonInput::FiniteFloat(v).has_value(), c.finite) << c.text;
    }
    EXPECT_EQ(JsonInput::AsWritten(json::parse("4294967296")), "4294967296");
    // A fraction is cut off, not rounded up to 121, whereas WholeNumber refuses 2.5 outright.
    EXPECT_EQ(JsonInput::BoundedInt(json::parse("120.7")), 120);
    EXPECT_FALSE(JsonInput::BoundedInt(json::parse("1e30")));
    EXPECT_FALSE(JsonInput::BoundedInt(json::parse("true")));
}

}  // namespace
