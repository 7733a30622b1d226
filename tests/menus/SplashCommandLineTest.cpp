// The game starts at the splash; --skip-splash goes straight on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/Process.h"

namespace {

std::filesystem::path DataDir(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("coaster-splash-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

struct SplashRun {
    bool skip;
    bool reachesLoading;  // within the frames run
};
class SplashCommandLineTest : public ::testing::TestWithParam<SplashRun> {};

TEST_P(SplashCommandLineTest, FirstSceneIsTheSplashUnlessSkipped) {
    const auto dir = DataDir(GetParam().skip ? "skip" : "play");
    std::vector<std::string> args = {COASTER_BINARY, "--headless", "--frames",
                                     "30",           "--data-dir", dir.string()};
    if (GetParam().skip) args.push_back("--skip-splash");
    const auto r = RunProcess(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Loaded scene Start"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Loaded scene Loading") != std::string::npos, GetParam().reachesLoading)
        << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

// Half a second of frames: far less than the 6.75 s the splash plays.
INSTANTIATE_TEST_SUITE_P(Flags, SplashCommandLineTest,
                         ::testing::Values(SplashRun{false, false}, SplashRun{true, true}));

}  // namespace
