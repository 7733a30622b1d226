// The autoplay driver reaching its levels through the menus by taps, from the splash on, with nothing
// set up for it: a level or theme the player has not unlocked yet is reported, not waited for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/AutoplayLines.h"
#include "support/Process.h"

namespace {

// Returns a path that does not exist yet. The process id keeps test processes running side by side
// apart, and clearing first matters because a failed ASSERT skips a test's own cleanup, which
// could leave old unlocks behind.
std::string TempDataDir(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("coaster-frommenu-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Each call is a fresh process, so progress passes from one run to the next only through dir.
// Levels is a comma-separated list, such as "1,2".
ProcessResult FromMenu(const std::string& dir, const std::string& theme, const std::string& levels) {
    return RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--from-menu", "--theme", theme, "--level",
                       levels, "--data-dir", dir});
}

bool Says(const ProcessResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
}

// The three runs share one data directory and their order is the test: level 2 is refused on an
// empty store, level 1 is completed, then level 2 is playable.
TEST(AutoplayFromMenu, LevelTwoOpensOnlyOnceLevelOneIsPlayedThroughTheMenus) {
    const auto dir = TempDataDir("unlock");

    auto locked = FromMenu(dir, "1", "2");
    EXPECT_EQ(locked.exitCode, 3) << locked.output;
    auto lines = AutoplayJsonLines(locked.output);
    ASSERT_EQ(lines.size(), 1u) << locked.output;
    EXPECT_EQ(lines[0]["level"], 2);
    EXPECT_EQ(lines[0]["result"], "locked");
    EXPECT_EQ(lines[0]["cause"], "level 2 of theme 1 is not unlocked yet");
    EXPECT_TRUE(Says(locked, "Loaded scene Start")) << "it starts at the splash";
    // CoasterSelection does load on the way to level 1 below, so its absence here shows the driver
    // stopped at the tile.
    EXPECT_FALSE(Says(locked, "Loaded scene CoasterSelection")) << "a locked tile leads nowhere";

    auto first = FromMenu(dir, "1", "1");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    lines = AutoplayJsonLines(first.output);
    ASSERT_EQ(lines.size(), 1u) << first.output;
    EXPECT_EQ(lines[0]["result"], "complete") << lines[0].dump();
    EXPECT_EQ(lines[0]["reward"], 1000);
    for (const char* scene :
         {"Menu", "LevelSelection", "CoasterSelection", "Entro_00", "InGame1", "LevelComplete"})
        EXPECT_TRUE(Says(first, std::string("Loaded scene ") + scene)) << scene;

    auto second = FromMenu(dir, "1", "2");
    EXPECT_EQ(second.exitCode, 0) << second.output;
    lines = AutoplayJsonLines(second.output);
    ASSERT_EQ(lines.size(), 1u) << second.output;
    EXPECT_EQ(lines[0]["theme"], 1);
    EXPECT_EQ(lines[0]["level"], 2);
    EXPECT_EQ(lines[0]["result"], "complete") << lines[0].dump();
    EXPECT_EQ(lines[0]["reward"], 1200);
    // 1000 for level 1 plus 1200 for level 2; a lower bound, so further income does not break it.
    EXPECT_GE(lines[0]["totalMoney"].get<int>(), 2200) << "the first run's coins were kept";
    EXPECT_FALSE(Says(second, "Loaded scene Entro_00")) << "the theme's intro was seen on the first run";
    std::filesystem::remove_all(dir);
}

// Starts from an empty store in a single process, so level 2 can be played only because level 1
// was completed moments earlier in the same run.
TEST(AutoplayFromMenu, SeveralLevelsGoBackThroughTheMenusBetweenThem) {
    const auto dir = TempDataDir("several");
    auto r = FromMenu(dir, "1", "1,2");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = AutoplayJsonLines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["result"], "complete") << lines[i].dump();
    }
    std::filesystem::remove_all(dir);
}

// Steps on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa". The scene lines searched for here cannot overlap themselves.
size_t Count(const std::string& output, const std::string& text) {
    size_t n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

TEST(AutoplayFromMenu, FarTilesArePagedIntoViewAndContinueLeadsToTheNextLevel) {
    // A player who has opened the mountains and seen the first theme's intro.
    const auto dir = TempDataDir("mountain");
    std::filesystem::create_directories(dir);
    // The test writes the same store the game will open, so it has to be closed before the game
    // starts. Switching to memory only afterwards keeps later preference writes in this process
    // out of that directory.
    ASSERT_TRUE(PlayerPrefs::OpenDefault(dir));
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 2);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelsMountain, 10);
    // With the first theme's intro already marked as seen, the single Entro_00 counted below can
    // only belong to the mountains.
    PlayerPrefs::SetInt(PrefKeys::Intro, 1);
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();

    auto r = FromMenu(dir, "2", "7,8");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = AutoplayJsonLines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]["theme"], 2);
        EXPECT_EQ(lines[i]["level"], 7 + i);
        EXPECT_EQ(lines[i]["result"], "complete") << lines[i].dump();
    }
    EXPECT_EQ(Count(r.output, "Loaded scene Entro_00"), 1u) << "the mountains' intro plays once";
    // Going back through the menus between levels 7 and 8 would load LevelSelection a second time.
    EXPECT_EQ(Count(r.output, "Loaded scene LevelSelection"), 1u) << "the next level came through continue";
    std::filesystem::remove_all(dir);
}

TEST(AutoplayFromMenu, ALockedThemeOrLevelEndsWithExitCodeThreeAndSaysWhich) {
    struct Case {
        const char* theme;
        const char* levels;
        std::vector<std::string> causes;  // one per level listed
    };
    // A locked theme is reported ahead of its levels, even for level 1. The last row shows that
    // one locked level does not end the run: both are reported, in the order asked for and not
    // sorted.
    const Case cases[] = {
        {"2", "1", {"theme 2 is not unlocked yet"}},
        {"3", "4", {"theme 3 is not unlocked yet"}},
        {"1", "7,3", {"level 7 of theme 1 is not unlocked yet", "level 3 of theme 1 is not unlocked yet"}},
    };
    for (const Case& c : cases) {
        const auto dir = TempDataDir(std::string("locked") + c.theme);
        auto r = FromMenu(dir, c.theme, c.levels);
        EXPECT_EQ(r.exitCode, 3) << r.output;
        auto lines = AutoplayJsonLines(r.output);
        ASSERT_EQ(lines.size(), c.causes.size()) << r.output;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]["result"], "locked");
            EXPECT_EQ(lines[i]["cause"], c.causes[i]);
            // The cause appears twice in the output, in the JSON line for tools and as a plain
            // message for whoever runs the command.
            EXPECT_TRUE(Says(r, "coaster: autoplay: " + c.causes[i])) << r.output;
        }
        std::filesystem::remove_all(dir);
    }
}

// Exit code 2 marks a wrong command line, as distinct from 3 for a locked level, and the message
// has to name the flag that was left out.
TEST(AutoplayFromMenu, FromMenuWithoutAutoplayIsAUsageError) {
    const auto dir = TempDataDir("usage");
    auto r = RunProcess({COASTER_BINARY, "--headless", "--from-menu", "--frames", "1", "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(Says(r, "--autoplay")) << r.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
