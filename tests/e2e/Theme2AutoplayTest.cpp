#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Process.h"

// The mountain levels played headless through the game's own inputs: the careful driver finishes each one
// with a fifth of its time to spare, only holding the accelerator runs into the level's first hazard, and
// touching nothing runs out of time.
namespace {

struct Theme2Case {
    int level;
    const char* policy;
    const char* result;
    const char* cause;   // expected failure cause; empty when the level completes
    int limitSeconds;    // the level's time limit (levels 8-10 have those of 5-7)
};

std::ostream& operator<<(std::ostream& os, const Theme2Case& c) {
    return os << "level " << c.level << " " << c.policy;
}

nlohmann::json OnlyResultLine(const std::string& output) {
    nlohmann::json found;
    int lines = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') {
            found = nlohmann::json::parse(line);
            ++lines;
        }
    return lines == 1 ? found : nlohmann::json();
}

class Theme2Autoplay : public ::testing::TestWithParam<Theme2Case> {};

TEST_P(Theme2Autoplay, EndsAsExpected) {
    const Theme2Case& c = GetParam();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("coaster-theme2-" + std::to_string(c.level) + c.policy + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "2", "--level",
                         std::to_string(c.level), "--policy", c.policy, "--data-dir", dir.string()});
    std::filesystem::remove_all(dir);
    const nlohmann::json line = OnlyResultLine(r.output);
    ASSERT_TRUE(line.is_object()) << r.output;
    EXPECT_EQ(line["theme"], 2);
    EXPECT_EQ(line["level"], c.level);
    EXPECT_EQ(line["result"], c.result) << line.dump();
    const double seconds = line["game_seconds"].get<double>();
    if (std::string(c.result) == "complete") {
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The theme's last level parks into the menu and pays nothing.
        EXPECT_EQ(line["reward"], c.level < 10 ? 5000 * c.level : 0);
        EXPECT_LE(seconds, 0.8 * c.limitSeconds) << "too little time to spare";
    } else {
        EXPECT_EQ(r.exitCode, 3) << r.output;
        EXPECT_EQ(line["cause"], c.cause) << line.dump();
        EXPECT_EQ(line["reward"], 0);
        if (std::string(c.cause) == "timeout") {
            EXPECT_GE(seconds, c.limitSeconds);
        }
    }
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

// The first hazard of each level decides how the throttle-only run ends: a speed check before a sharp curve
// (1, 6) or a crest (7), weakened couplings on a steep pull (2, 3), the AI cart on the wrong track (4), a left
// tilt section at speed (5).
const Theme2Case kCases[] = {
    {1, "careful", "complete", "", 150}, {1, "throttle", "failed", "crash", 150},
    {1, "idle", "failed", "timeout", 150}, {2, "careful", "complete", "", 150},
    {2, "throttle", "failed", "crash", 150}, {2, "idle", "failed", "timeout", 150},
    {3, "careful", "complete", "", 130}, {3, "throttle", "failed", "crash", 130},
    {3, "idle", "failed", "timeout", 130}, {4, "careful", "complete", "", 140},
    {4, "throttle", "failed", "crash", 140}, {4, "idle", "failed", "timeout", 140},
    {5, "careful", "complete", "", 205}, {5, "throttle", "failed", "crash", 205},
    {5, "idle", "failed", "timeout", 205}, {6, "careful", "complete", "", 220},
    {6, "throttle", "failed", "crash", 220}, {6, "idle", "failed", "timeout", 220},
    {7, "careful", "complete", "", 170}, {7, "throttle", "failed", "crash", 170},
    {7, "idle", "failed", "timeout", 170}, {9, "careful", "complete", "", 220},
    {9, "throttle", "failed", "crash", 220}, {9, "idle", "failed", "timeout", 220},
    {8, "careful", "complete", "", 205}, {10, "careful", "complete", "", 170},
};

INSTANTIATE_TEST_SUITE_P(Levels, Theme2Autoplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Theme2Case>& info) {
                             return "Level" + std::to_string(info.param.level) + "_" + info.param.policy;
                         });

}  // namespace
