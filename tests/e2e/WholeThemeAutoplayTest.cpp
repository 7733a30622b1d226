#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "support/AutoplayLines.h"
#include "support/Process.h"

// Each theme played whole in one run, continuing from each complete screen: ten lines in order, each level
// completed, the balance growing by each level's reward and the last level ending the theme without pay.
// The ride is the same at any frame rate: the mountains and the park at 60 frames a second, and every theme
// at 30 and 144. (The classic theme's run at 60 lives with its own levels' tests.)
namespace {

struct WholeThemeCase {
    const char* name;
    int theme;
    std::array<int, 10> rewards;
    int fps;
};

std::ostream& operator<<(std::ostream& os, const WholeThemeCase& c) {
    return os << c.name << " at " << c.fps;
}

class WholeThemeAutoplay : public ::testing::TestWithParam<WholeThemeCase> {};

TEST_P(WholeThemeAutoplay, CarefulRunCompletesAllTenLevelsInOrder) {
    const WholeThemeCase& c = GetParam();
    const auto dir =
        (std::filesystem::temp_directory_path() / ("coaster-whole-" + std::to_string(c.theme) + "-" +
                                                   std::to_string(c.fps) + "-" + std::to_string(getpid())))
            .string();
    std::filesystem::remove_all(dir);
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", std::to_string(c.theme),
                         "--level", "1-10", "--frame-time", std::to_string(1.0 / c.fps), "--data-dir", dir});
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

constexpr std::array<int, 10> kClassic = {1000, 1200, 1400, 1500, 1800, 2100, 2500, 2600, 2800, 0};
constexpr std::array<int, 10> kMountains = {5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 0};
constexpr std::array<int, 10> kPark = {1000, 1200, 1400, 1500, 1800, 2100, 2500, 2600, 2800, 0};

// columns: name, theme, reward of each level, frames a second
const WholeThemeCase kCases[] = {
    {"Mountains", 2, kMountains, 60},  {"Park", 3, kPark, 60},  {"Classic", 1, kClassic, 30},
    {"Mountains", 2, kMountains, 30},  {"Park", 3, kPark, 30},  {"Classic", 1, kClassic, 144},
    {"Mountains", 2, kMountains, 144}, {"Park", 3, kPark, 144},
};

INSTANTIATE_TEST_SUITE_P(Themes, WholeThemeAutoplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WholeThemeCase>& info) {
                             // The 60-frame runs keep the names they had before.
                             return std::string(info.param.name) +
                                    (info.param.fps == 60 ? ""
                                                          : "_" + std::to_string(info.param.fps) + "fps");
                         });

}  // namespace
