/*
 * Starts the built game as a child process with different flags and judges it from outside, by
 * exit code, printed text and the files it leaves behind. Runs that get as far as playing frames
 * are pointed at a throwaway data directory, except the last test, which redirects the player's
 * default save location through the environment instead. That test also writes a save from this
 * process first, and has to close it before the child starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/prefs/PlayerPrefs.h"
#include "support/Process.h"

namespace {
// Clears what an earlier run with the same process id may have left and returns a path that does
// not exist yet. A test that needs the directory beforehand has to create it.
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
    // The path did not exist before the run, so the store found here was made during it.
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
    // These check only that the run fails; the exact code for a bad value, 2, is pinned in
    // EachBadNumberExitsTwoWithOneLineNamingItsFlag.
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
        // Text the output must contain, so that a refusal for some other reason does not pass.
        const char* says;
    };
    // One bad entry spoils a whole list: "1,11" is refused although level 1 on its own can be
    // played.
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
    // env replaces itself with the game, so the exit code and output are the game's own.
    // --headless is left out on purpose of the check: the fallback has to choose it.
    // SDL_VIDEODRIVER goes too, because SDL would otherwise use the driver it names whatever
    // displays exist.
    auto r = RunProcess(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No display found: running headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Ran 5 frames"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, EachBadNumberExitsTwoWithOneLineNamingItsFlag) {
    auto dir = TempDataDir("badnumbers");
    struct Case {
        std::vector<std::string> args;
        const char* flag;
    };
    // Used only for its length: 64512 entries of "1," plus a final "1" make 129025 characters.
    // Linux refuses a single argument of more than 128 KiB (131072 bytes), so a longer list would
    // fail at launch and never reach the game's own parser.
    const std::string hugeList(126 * 1024 / 2, ',');  // "1,1,1,...": 126 KB
    std::string levels;
    levels.reserve(hugeList.size() * 2);
    for (size_t i = 0; i < hugeList.size(); ++i) levels += "1,";
    levels += "1";
    // The values sit where simple parsing goes wrong. NaN compares false with every bound, so a
    // test such as x < 0 || x > 1 lets it through. C's strtoull accepts "-1" and wraps it round to
    // the largest value, and stops quietly at the x in "12x". 18446744073709551616 is 2^64, one
    // more than an unsigned 64-bit seed can hold.
    const Case cases[] = {
        {{"--frame-time", "nan"}, "--frame-time"},
        {{"--frame-time", "inf"}, "--frame-time"},
        {{"--ads-fill", "nan"}, "--ads-fill"},
        {{"--ads-fill", "+NaN"}, "--ads-fill"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed", std::string(100000, '7')}, "--seed"},
        {{"--autoplay", "--level", levels}, "--level"},
        {{"--autoplay", "--level", "1-9999"}, "--level"},
        {{"--width", "0"}, "--width"},
        {{"--no-such-flag"}, "--no-such-flag"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {COASTER_BINARY, "--headless", "--frames", "1", "--data-dir", dir};
        // The bad flag comes last, after arguments that are valid by themselves, so it alone can
        // cause the refusal.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(args);
        // Failure messages are cut short because some values here run to 100000 characters or
        // more.
        const std::string shown = c.args.back().substr(0, 24);
        EXPECT_EQ(r.exitCode, 2) << shown << ": " << r.output.substr(0, 300);
        EXPECT_NE(r.output.find(c.flag), std::string::npos) << shown << ": " << r.output.substr(0, 300);
        // One newline means one line of output: no usage text and no second error after the first.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << shown << ": " << r.output.substr(0, 300);
        EXPECT_LT(r.output.size(), 400u) << "the refusal does not echo a huge value";
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheLargestSeedIsTaken) {
    auto dir = TempDataDir("seed");
    // 2^64 - 1, just below the value refused above. Reading the seed as a signed 64-bit number
    // would reject it.
    auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "1", "--seed", "18446744073709551615",
                         "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, AutoplayWithoutADataDirLeavesThePlayersSaveUntouched) {
    namespace fs = std::filesystem;
    const fs::path home = TempDataDir("playerhome");
    // The child gets home/xdg as XDG_DATA_HOME, so this is where its default save would be.
    const fs::path save = home / "xdg" / "coaster-drive" / "prefs.sqlite";
    fs::create_directories(save.parent_path());
    // The player's own progress: 3600 coins after three levels.
    ASSERT_TRUE(PlayerPrefs::Open(save));
    PlayerPrefs::SetInt("totalMoney", 3600);
    PlayerPrefs::SetInt("unlockLevels", 4);
    // Closed before the bytes are read below: in SQLite's WAL mode, recent writes can stay in a
    // side file until the last connection closes.
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    // A file that cannot be opened reads as an empty string, so a deleted save would also differ
    // from the earlier copy.
    auto read = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = read(save);
    // No --data-dir here; the environment alone decides where a default save would be found.
    auto r = RunProcess({"/usr/bin/env", "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "xdg").string(),
                         COASTER_BINARY, "--headless", "--autoplay", "--level", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("fresh temporary store"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(R"("level":1,"result":"complete")"), std::string::npos) << r.output;
    // Level 1 pays 1000. Had the run started from the player's 3600, the total would be 4600.
    EXPECT_NE(r.output.find(R"("totalMoney":1000)"), std::string::npos) << "played on an empty store: " << r.output;
    EXPECT_EQ(read(save), before) << "the player's save is byte for byte as it was";
    // A side file left here would show that the save had been opened, even with its main file
    // unchanged.
    EXPECT_FALSE(fs::exists(save.string() + "-wal"));
    // With an error code, a directory that cannot be opened gives an empty loop rather than an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(save.parent_path(), ec))
        EXPECT_EQ(e.path().filename(), "prefs.sqlite") << "nothing else written beside the save";
    fs::remove_all(home);
}
