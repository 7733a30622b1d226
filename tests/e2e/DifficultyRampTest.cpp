#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/AutoplayLines.h"
#include "support/Process.h"

// The careful driver plays a theme's levels in order; the share of each level's time limit it leaves
// unused must fall as the theme goes on: no level leaves more than 5 points above the level before it or
// less than a fifth of its limit, the second level leaves a little over half and the last about a quarter.
// The mountains ramp over levels 1-7 (8-10 replay 5-7).
namespace {

struct RampCase {
    const char* name;
    int theme;
    std::vector<int> limits;  // seconds, level 1 first
};

std::ostream& operator<<(std::ostream& os, const RampCase& c) { return os << c.name; }

class DifficultyRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(DifficultyRamp, CarefulSpareTimeFallsFromLevelToLevel) {
    const RampCase& c = GetParam();
    const int levels = static_cast<int>(c.limits.size());
    const auto dir = (std::filesystem::temp_directory_path() /
                      ("coaster-ramp-" + std::to_string(c.theme) + "-" + std::to_string(getpid())))
                         .string();
    std::filesystem::remove_all(dir);
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", std::to_string(c.theme), "--level",
                         "1-" + std::to_string(levels), "--data-dir", dir});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto lines = AutoplayJsonLines(r.output);
    ASSERT_EQ(static_cast<int>(lines.size()), levels) << r.output;
    std::vector<double> spare;
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(lines[i]["result"], "complete") << lines[i].dump();
        // The ride's time runs from the hand-over to the park, as the countdown does.
        const double ride = lines[i]["stats"]["time_s"].get<double>();
        spare.push_back(100.0 * (1.0 - ride / c.limits[i]));
    }
    std::string table;
    for (int i = 0; i < levels; ++i) table += " " + std::to_string(i + 1) + ":" + std::to_string(spare[i]);
    for (int i = 0; i < levels; ++i) {
        EXPECT_GE(spare[i], 20.0) << "level " << i + 1 << table;
        if (i > 0) {
            EXPECT_LE(spare[i], spare[i - 1] + 5.0) << "level " << i + 1 << table;
        }
    }
    EXPECT_GE(spare[1], 50.0) << table;
    EXPECT_LE(spare[1], 65.0) << table;
    EXPECT_GE(spare.back(), 20.0) << table;
    EXPECT_LE(spare.back(), 35.0) << table;
}

const RampCase kCases[] = {
    {"Mountains", 2, {150, 150, 130, 140, 205, 220, 170}},
    // Level 6 runs on three minutes whatever the limit table says.
    {"Park", 3, {150, 150, 130, 140, 205, 180, 170, 200, 230, 260}},
};

INSTANTIATE_TEST_SUITE_P(Themes, DifficultyRamp, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RampCase>& info) { return info.param.name; });

}  // namespace
