#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Process.h"

// The park theme's ten levels played by the real game, headless, through its own inputs: a careful
// driver finishes each with time to spare, a driver who only holds the accelerator wrecks each, and one
// who does nothing runs out of time.
namespace {

struct ParkLevel {
    int level;
    int reward;        // coins paid (the last level parks into the menu and pays nothing)
    int limitSeconds;  // time limit shown at the hand-over
    int zeroSeconds;   // from the hand-over to the tick that shows 0:00
};

// The first tick comes with the hand-over, except in level 6, whose 3:00 is set just after it.
// level, reward, limit, zero
const ParkLevel kLevels[] = {
    {1, 1000, 150, 149}, {2, 1200, 150, 149}, {3, 1400, 130, 129}, {4, 1500, 140, 139}, {5, 1800, 205, 204},
    {6, 2100, 180, 180}, {7, 2500, 170, 169}, {8, 2600, 200, 199}, {9, 2800, 230, 229}, {10, 0, 260, 259},
};

constexpr double kOpeningSeconds = 6.0;  // before the countdown starts
constexpr double kSpare = 0.2;           // share of the limit a careful ride leaves unused

std::string TempDataDir(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("coaster-theme3-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Plays one level with one policy and returns its result line.
nlohmann::json Play(int level, const std::string& policy, int* exitCode) {
    const std::string tag = policy + std::to_string(level);
    auto dir = TempDataDir(tag);
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "3", "--level",
                         std::to_string(level), "--policy", policy, "--data-dir", dir});
    std::filesystem::remove_all(dir);
    if (exitCode) *exitCode = r.exitCode;
    std::istringstream in(r.output);
    nlohmann::json found;
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') {
            found = nlohmann::json::parse(line);
            ++lines;
        }
    EXPECT_EQ(lines, 1) << r.output;
    return found;
}

class Theme3Autoplay : public ::testing::TestWithParam<ParkLevel> {};

TEST_P(Theme3Autoplay, CarefulRideCompletesWithTimeToSpare) {
    const ParkLevel& p = GetParam();
    int code = -1;
    auto line = Play(p.level, "careful", &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(line.value("result", ""), "complete") << line.dump();
    EXPECT_EQ(line["level"], p.level);
    EXPECT_EQ(line["reward"], p.reward);
    // The report counts from the level scene's start; the countdown starts after the opening.
    const double ride = line["game_seconds"].get<double>() - kOpeningSeconds;
    EXPECT_LE(ride, (1.0 - kSpare) * p.limitSeconds) << line.dump();
}

TEST_P(Theme3Autoplay, HoldingTheAcceleratorWrecksTheTrain) {
    const ParkLevel& p = GetParam();
    int code = -1;
    auto line = Play(p.level, "throttle", &code);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(line.value("result", ""), "failed") << line.dump();
    EXPECT_EQ(line.value("cause", ""), "crash") << line.dump();
    EXPECT_EQ(line["reward"], 0);
}

TEST_P(Theme3Autoplay, StandingStillNeverReachesThePark) {
    const ParkLevel& p = GetParam();
    auto line = Play(p.level, "idle", nullptr);
    EXPECT_NE(line.value("result", ""), "complete") << line.dump();
    if (p.level == 1) {
        // The first level waits for the accelerate lesson with its countdown hidden: nothing ends it.
        EXPECT_EQ(line.value("result", ""), "stuck") << line.dump();
        return;
    }
    EXPECT_EQ(line.value("result", ""), "failed") << line.dump();
    EXPECT_EQ(line.value("cause", ""), "timeout") << line.dump();
    // The failed screen follows the tick that shows 0:00, two seconds after it.
    EXPECT_NEAR(line["game_seconds"].get<double>(), kOpeningSeconds + p.zeroSeconds + 2, 0.5) << line.dump();
}

INSTANTIATE_TEST_SUITE_P(ParkLevels, Theme3Autoplay, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<ParkLevel>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
