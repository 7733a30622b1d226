#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/AutoplayLines.h"
#include "support/Process.h"

// Theme 1's later levels played headless by the real game through its own inputs: the careful driver
// finishes each with a fifth of its time limit to spare, holding the accelerator wrecks each, and touching
// nothing runs out of time.
namespace {

std::string TempDataDir(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("coaster-theme1-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

struct LevelCase {
    int level;
    int limitSeconds;  // the level's time limit (level 6 is held to 3:00)
    int reward;
    int timeoutSeconds;  // game s from the load to the failed screen when nobody drives
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

// Timed out: the 6 s opening, the limit less the tick that starts the countdown, and 2 s of banner. Level
// 6's 3:00 replaces the limit after that first tick, so it runs a second longer.
// clang-format off
const LevelCase kLevels[] = {
    // level  limit  reward  timeout
    {4,       140,   1500,   147},
    {5,       205,   1800,   212},
    {6,       180,   2100,   188},
    {7,       170,   2500,   177},
    {8,       200,   2600,   207},
    {9,       230,   2800,   237},
    {10,      260,   0,      267},  // the theme's last level parks into the menu and pays nothing
};
// clang-format on

nlohmann::json PlayOne(int level, const std::string& policy, int* exitCode) {
    auto dir = TempDataDir(policy + std::to_string(level));
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "1", "--level",
                         std::to_string(level), "--policy", policy, "--data-dir", dir});
    std::filesystem::remove_all(dir);
    *exitCode = r.exitCode;
    auto lines = AutoplayJsonLines(r.output);
    EXPECT_EQ(lines.size(), 1u) << r.output;
    return lines.empty() ? nlohmann::json::object() : lines.front();
}

class Theme1Level : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Theme1Level, CarefulPlayCompletesWithAFifthOfTheTimeToSpare) {
    const LevelCase& c = GetParam();
    int rc = -1;
    auto line = PlayOne(c.level, "careful", &rc);
    EXPECT_EQ(rc, 0) << line.dump();
    EXPECT_EQ(line["level"], c.level);
    EXPECT_EQ(line["result"], "complete") << line.dump();
    EXPECT_EQ(line["reward"], c.reward);
    // Game time from the level's load, so the opening delay counts against the driver too.
    EXPECT_LE(line["game_seconds"].get<double>(), 0.8 * c.limitSeconds) << line.dump();
}

TEST_P(Theme1Level, HoldingTheAcceleratorWrecksTheTrain) {
    int rc = -1;
    auto line = PlayOne(GetParam().level, "throttle", &rc);
    EXPECT_EQ(rc, 3) << line.dump();
    EXPECT_EQ(line["result"], "failed") << line.dump();
    EXPECT_EQ(line["cause"], "crash") << line.dump();
    EXPECT_EQ(line["reward"], 0);
}

TEST_P(Theme1Level, TouchingNothingRunsOutOfTime) {
    const LevelCase& c = GetParam();
    int rc = -1;
    auto line = PlayOne(c.level, "idle", &rc);
    EXPECT_EQ(rc, 3) << line.dump();
    EXPECT_EQ(line["result"], "failed") << line.dump();
    EXPECT_EQ(line["cause"], "timeout") << line.dump();
    EXPECT_NEAR(line["game_seconds"].get<double>(), c.timeoutSeconds, 0.5) << line.dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, Theme1Level, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// The whole theme in one run, continuing from each complete screen: ten lines, the balance growing by each
// level's reward, and the last level ending the theme without pay.
TEST(Theme1Autoplay, WholeThemeCarefulRunCompletesAllTenLevelsInOrder) {
    auto dir = TempDataDir("whole");
    auto r = RunProcess(
        {COASTER_BINARY, "--headless", "--autoplay", "--theme", "1", "--level", "1-10", "--data-dir", dir});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = AutoplayJsonLines(r.output);
    ASSERT_EQ(lines.size(), 10u) << r.output;
    const int rewards[] = {1000, 1200, 1400, 1500, 1800, 2100, 2500, 2600, 2800, 0};
    int total = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[i]["theme"], 1);
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["result"], "complete") << lines[i].dump();
        EXPECT_EQ(lines[i]["reward"], rewards[i]) << lines[i].dump();
        total += rewards[i];
        EXPECT_EQ(lines[i]["totalMoney"], total) << lines[i].dump();
    }
}

}  // namespace
