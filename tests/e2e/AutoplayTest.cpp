/*
 * Runs the built game as a child process with a scripted driver, then reads the JSON lines it
 * prints, one per level played, and checks results, rewards and exit code. Each run gets its own
 * data directory, so money starts from nothing and the totals can be predicted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/AutoplayLines.h"
#include "support/Process.h"

namespace {
// Only clears the path and hands it back; the directory is not created here. The process id keeps
// test processes running at once apart.
std::string TempDataDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("coaster-autoplay-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

}  // namespace

// The real game, headless, played through its own inputs from the first scene's hand-off on.
TEST(Autoplay, CarefulPlayCompletesTheFirstThreeLevelsAndPaysTheirRewards) {
    auto dir = TempDataDir("careful");
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "1", "--level", "1,2,3",
                         "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = AutoplayJsonLines(r.output);
    // Asserted, since the loop below indexes three entries.
    ASSERT_EQ(lines.size(), 3u) << r.output;
    // totalMoney is a running sum, so the lines should read 1000, 2200 and 3600.
    const int rewards[] = {1000, 1200, 1400};
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["theme"], 1);
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["result"], "complete") << lines[i].dump();
        EXPECT_EQ(lines[i]["reward"], rewards[i]);
        total += rewards[i];
        EXPECT_EQ(lines[i]["totalMoney"], total);
        EXPECT_GT(lines[i]["game_seconds"].get<double>(), 6.0);
    }
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, ThrottleOnlyCrashesAndIdleRunsOutOfTimeOnLevelTwo) {
    struct Case {
        const char* policy;
        const char* cause;
    };
    for (Case c : {Case{"throttle", "crash"}, Case{"idle", "timeout"}}) {
        auto dir = TempDataDir(c.policy);
        auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "1", "--level", "2", "--policy",
                             c.policy, "--data-dir", dir});
        // 3 marks a run that was played but failed its level; refused arguments give 2.
        EXPECT_EQ(r.exitCode, 3) << c.policy << ": " << r.output;
        auto lines = AutoplayJsonLines(r.output);
        ASSERT_EQ(lines.size(), 1u) << r.output;
        EXPECT_EQ(lines[0]["result"], "failed") << c.policy;
        EXPECT_EQ(lines[0]["cause"], c.cause) << c.policy;
        EXPECT_EQ(lines[0]["reward"], 0);
        std::filesystem::remove_all(dir);
    }
}
