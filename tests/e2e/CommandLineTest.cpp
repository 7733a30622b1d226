#include <gtest/gtest.h>

#include <filesystem>

#include "support/Process.h"

namespace {
std::string TempDataDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("coaster-e2e-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
}  // namespace

TEST(CommandLine, HelpListsEveryFlag) {
    auto r = RunProcess({COASTER_BINARY, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag :
         {"--headless", "--autoplay", "--data-dir", "--seed", "--screenshot", "--frames", "--scene",
          "--skip-splash", "--frame-time", "--width", "--height", "--fullscreen", "--ads-fill", "--from-menu"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, HeadlessRunsFramesAndExitsCleanly) {
    auto dir = TempDataDir("frames");
    auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "120", "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Ran 120 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, AdsWithNoFillStillRunCleanly) {
    auto dir = TempDataDir("nofill");
    auto r =
        RunProcess({COASTER_BINARY, "--headless", "--frames", "120", "--ads-fill", "0", "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No fill."), std::string::npos) << "the first scene's ad loads go unfilled";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadFlagsAndUnknownSceneFail) {
    auto dir = TempDataDir("bad");
    EXPECT_NE(RunProcess({COASTER_BINARY, "--no-such-flag"}).exitCode, 0);
    EXPECT_NE(RunProcess({COASTER_BINARY, "--frames", "-3"}).exitCode, 0);
    EXPECT_NE(RunProcess({COASTER_BINARY, "--width", "0"}).exitCode, 0);
    EXPECT_NE(RunProcess({COASTER_BINARY, "--height", "tall"}).exitCode, 0);
    EXPECT_NE(RunProcess({COASTER_BINARY, "--ads-fill", "1.5"}).exitCode, 0);
    auto r =
        RunProcess({COASTER_BINARY, "--headless", "--frames", "1", "--scene", "Nowhere", "--data-dir", dir});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("Nowhere"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, HeadlessScreenshotFailsWithAClearMessage) {
    auto dir = TempDataDir("shot");
    const std::string shot = dir + "/never.png";
    auto r = RunProcess({COASTER_BINARY, "--headless", "--screenshot", shot, "--data-dir", dir});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("screenshots need a window"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, AutoplayRejectsBadArgumentsWithExitCodeTwo) {
    auto dir = TempDataDir("autoplay");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c :
         {Case{{"--theme", "4", "--level", "1"}, "--theme"}, Case{{"--level", "0"}, "--level"},
          Case{{"--level", "1,11"}, "--level"}, Case{{"--policy", "reckless"}, "policy"}}) {
        std::vector<std::string> args = {COASTER_BINARY, "--headless", "--autoplay", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, NoDisplayFallsBackToHeadlessWithOneLine) {
    auto dir = TempDataDir("nodisplay");
    // The child inherits this process's environment; take the display away for it alone.
    std::vector<std::string> args = {"/usr/bin/env",    "-u", "DISPLAY",         "-u",
                                     "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", COASTER_BINARY,
                                     "--frames",        "5",  "--data-dir",      dir};
    auto r = RunProcess(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No display found: running headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Ran 5 frames"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}
