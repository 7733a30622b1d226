#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/AutoplayLines.h"
#include "support/Process.h"

// The mountains and the park played whole in one run, continuing from each complete screen: ten lines in
// order, each level completed, the balance growing by each level's reward and the last level ending the
// theme without pay. (The classic theme's run lives with its own levels' tests.)
namespace {

struct WholeThemeCase {
    const char* name;
    int theme;
    std::array<int, 10> rewards;
};

class WholeThemeAutoplay : public ::testing::TestWithParam<WholeThemeCase> {};

TEST_P(WholeThemeAutoplay, CarefulRunCompletesAllTenLevelsInOrder) {
    const WholeThemeCase& c = GetParam();
    const auto dir = (std::filesystem::temp_directory_path() /
                      ("coaster-whole-" + std::to_string(c.theme) + "-" + std::to_string(getpid())))
                         .string();
    std::filesystem::remove_all(dir);
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", std::to_string(c.theme), "--level",
                         "1-10", "--data-dir", dir});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto lines = AutoplayJsonLines(r.output);
    ASSERT_EQ(lines.size(), 10u) << r.output;
    int total = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[i]["theme"], c.theme);
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["result"], "complete") << lines[i].dump();
        EXPECT_EQ(lines[i]["reward"], c.rewards[i]) << lines[i].dump();
        total += c.rewards[i];
        EXPECT_EQ(lines[i]["totalMoney"], total) << lines[i].dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Themes, WholeThemeAutoplay,
    ::testing::Values(
        WholeThemeCase{"Mountains", 2, {5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 0}},
        WholeThemeCase{"Park", 3, {1000, 1200, 1400, 1500, 1800, 2100, 2500, 2600, 2800, 0}}),
    [](const ::testing::TestParamInfo<WholeThemeCase>& info) { return std::string(info.param.name); });

}  // namespace
