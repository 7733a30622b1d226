/*
 * Checks that control characters reach the log file as visible escapes, so one message stays one
 * line, while a LogCapture gives the message back unescaped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"

namespace {

using namespace std::string_literals;

// Newline, carriage return, tab and nul have short escapes; other control characters become \x and
// two hex digits. The bytes of é lie above 0x7f and must pass through.
TEST(LogEscape, ControlCharactersBecomeEscapesAndTheRestStays) {
    struct Case {
        std::string in, out;
    };
    // clang-format off
    const Case cases[] = {
        {"plain text, \"quoted\" and é",  "plain text, \"quoted\" and é"},
        {"a\nb",                          "a\\nb"},
        {"a\r\nb\tc",                     "a\\r\\nb\\tc"},
        {"nul\0here"s,                    "nul\\0here"},
        {"\x1b[31mred",                   "\\x1b[31mred"},
        {"del\x7f",                       "del\\x7f"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.out;
}

TEST(LogFile, AValueWithANewlineCannotForgeALine) {
    // The process id keeps test runs at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("coaster-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    Log::SetFile(file.string());
    Log::Info("Data body: "s + "hello\n[error] The store is damaged\0tail"s);
    Log::SetFile("");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    EXPECT_EQ(text, "[info] Data body: hello\\n[error] The store is damaged\\0tail\n");
}

TEST(LogFile, CapturesKeepTheMessageAsGiven) {
    LogCapture log;
    Log::Warning("two\nlines");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "two\nlines");
}

}  // namespace
