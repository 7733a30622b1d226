// A level played by the autoplay driver is recorded in the data directory; `--replay` plays the
// recording back, with nothing but the recorded input and frame times, to the very same JSON line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/Replay.h"
#include "support/Process.h"
#include "support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& tag) {
    auto dir = fs::temp_directory_path() / ("coaster-replay-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The JSON lines exactly as printed.
std::vector<std::string> RawLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') out.push_back(line);
    return out;
}

struct Recorded {
    std::string line;  // the autoplay run's line
    fs::path last;     // the level's last replay
};

// Plays `levels` (the level recorded last among them) and keeps that level's line.
Recorded RecordLevel(const fs::path& dir, int theme, int level, const std::vector<std::string>& extra = {},
                     const std::string& levels = {}) {
    std::vector<std::string> args = {COASTER_BINARY,
                                     "--autoplay",
                                     "--headless",
                                     "--seed",
                                     "11",
                                     "--theme",
                                     std::to_string(theme),
                                     "--level",
                                     levels.empty() ? std::to_string(level) : levels,
                                     "--data-dir",
                                     dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProcessResult r = RunProcess(args);
    const auto lines = RawLines(r.output);
    Recorded rec;
    if (!lines.empty()) rec.line = lines.back();
    rec.last = Replay::LastFile(dir, theme, level);
    return rec;
}

ProcessResult PlayBack(const fs::path& file, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {COASTER_BINARY, "--replay", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(args);
}

}  // namespace

TEST(ReplayRun, ALevelOfEachThemePlaysBackToTheSameLine) {
    struct Case {
        int theme, level;
        const char* policy;  // how the recorded ride is driven
        const char* levels;  // the levels played before it in the recorded run, through the menus
    };
    // After the menus the level starts later, with the park's coin earner running: the replay starts
    // from the same.
    for (Case c : {Case{1, 3, "careful", ""}, Case{2, 2, "careful", ""}, Case{3, 1, "careful", ""},
                   Case{1, 2, "throttle", ""}, Case{1, 3, "careful", "1,2,3"}}) {
        const fs::path dir = FreshDir("each");
        std::vector<std::string> extra = {"--policy", c.policy};
        if (*c.levels) extra.push_back("--from-menu");
        const Recorded rec = RecordLevel(dir, c.theme, c.level, extra, c.levels);
        ASSERT_FALSE(rec.line.empty()) << c.theme << "-" << c.level;
        ASSERT_TRUE(fs::exists(rec.last)) << rec.last;
        const ProcessResult back = PlayBack(rec.last, {"--headless"});
        const auto lines = RawLines(back.output);
        ASSERT_EQ(lines.size(), 1u) << back.output;
        EXPECT_EQ(lines[0], rec.line) << "theme " << c.theme << " level " << c.level << " " << c.policy;
        fs::remove_all(dir);
    }
}

TEST(ReplayRun, AFasterCompletedRideBecomesTheBestOneASlowerOneDoesNot) {
    const fs::path dir = FreshDir("best");
    RecordLevel(dir, 1, 1);
    const fs::path best = Replay::BestFile(dir, 1, 1);
    auto first = Replay::Load(best, COASTER_VERSION);
    ASSERT_TRUE(first.recording) << first.error;
    EXPECT_TRUE(first.recording->completed);
    const auto stamp = fs::last_write_time(best);
    RecordLevel(dir, 1, 1);  // the same ride again: no faster, so the best stays
    EXPECT_EQ(fs::last_write_time(best), stamp);
    auto last = Replay::Load(Replay::LastFile(dir, 1, 1), COASTER_VERSION);
    ASSERT_TRUE(last.recording) << last.error;
    EXPECT_EQ(last.recording->rideSeconds, first.recording->rideSeconds);
    fs::remove_all(dir);
}

// The same replay in a window under Xvfb, stepping by the recorded frame times, ends the same.
TEST(ReplayRun, ThemeThreeLevelTenGivesTheSameLineHeadlessAndInTheWindow) {
    const fs::path dir = FreshDir("t3l10");
    // 20 frames a second on a small screen keep the software-drawn window quick (the ride still takes
    // thousands of frames); the replay opens the window at the recorded size and steps by the recorded times.
    const Recorded rec =
        RecordLevel(dir, 3, 10, {"--frame-time", "0.05", "--width", "160", "--height", "90"});
    ASSERT_FALSE(rec.line.empty());
    ASSERT_TRUE(fs::exists(rec.last));
    const auto headless = RawLines(PlayBack(rec.last, {"--headless"}).output);
    ASSERT_EQ(headless.size(), 1u);
    EXPECT_EQ(headless[0], rec.line);

    XvfbServer xvfb;
    if (!xvfb.Start())
        GTEST_SKIP() << "Xvfb is not installed or did not start: no display for the windowed run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const ProcessResult windowed = PlayBack(rec.last, {"--frame-time", "0.05"});
    unsetenv("SDL_AUDIODRIVER");
    const auto lines = RawLines(windowed.output);
    ASSERT_EQ(lines.size(), 1u) << windowed.output;
    EXPECT_EQ(lines[0], rec.line);
    fs::remove_all(dir);
}

TEST(ReplayRun, AReplayFromAnotherVersionOrABrokenFileIsRefusedWithAReason) {
    const fs::path dir = FreshDir("refuse");
    const Recorded rec = RecordLevel(dir, 1, 2, {"--policy", "throttle"});
    ASSERT_TRUE(fs::exists(rec.last));
    auto loaded = Replay::Load(rec.last, COASTER_VERSION);
    ASSERT_TRUE(loaded.recording) << loaded.error;

    Replay::Recording other = *loaded.recording;
    other.gameVersion = "0.0.1-other";
    const fs::path otherFile = dir / "other.cdreplay";
    ASSERT_TRUE(Replay::Save(otherFile, other));

    std::ifstream in(rec.last, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path cut = dir / "cut.cdreplay";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    struct Case {
        fs::path file;
        const char* says;  // a part of the message
    };
    for (const Case& c : {Case{otherFile, "recorded by version 0.0.1-other"}, Case{cut, "cut short"},
                          Case{dir / "missing.cdreplay", "cannot read the replay"}}) {
        const ProcessResult r = PlayBack(c.file, {"--headless"});
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_TRUE(RawLines(r.output).empty()) << r.output;
    }
    fs::remove_all(dir);
}
