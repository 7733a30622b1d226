// The game on a data folder it cannot write: the saved progress counts, the run plays on, the file stays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/prefs/PlayerPrefs.h"
#include "support/FolderMount.h"
#include "support/Process.h"

namespace {

std::string Bytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadOnlyStore, AutoplayOnAReadOnlyDataFolderPaysOntoTheSavedCoins) {
    std::string pattern = (std::filesystem::temp_directory_path() / "coaster-rostore-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the path is taken from the pattern only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path save = dir / "prefs.sqlite";
    // Levels 1 to 3 of the first theme done: 1000 + 1200 + 1400 coins, level 4 open.
    ASSERT_TRUE(PlayerPrefs::Open(save));
    PlayerPrefs::SetInt("totalMoney", 3600);
    PlayerPrefs::SetInt("unlockLevels", 4);
    PlayerPrefs::SetInt("Unlock_Theme", 1);
    // Closing before the snapshot means the bytes compared later are those of a finished file, and
    // memory-only mode keeps this process off it from here on.
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    const std::string before = Bytes(save);

    FolderMount mount;
    if (!mount.ReadOnly(dir)) {
        // GTEST_SKIP returns from the test, so the folder has to be removed before it.
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();
    }
    auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--level", "4", "--data-dir", dir.string()});
    // Undone before the checks, so that the removal at the end works on a writable folder whatever
    // they find.
    mount.Undo();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(R"("level":4,"result":"complete","game_seconds")"), std::string::npos) << r.output;
    // 3600 saved coins plus the 1500 reward make 5100; a run that ignored the unwritable save and
    // began with no coins would report 1500.
    EXPECT_NE(r.output.find(R"("reward":1500,"totalMoney":5100)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Told the player: Progress cannot be saved"), std::string::npos) << r.output;
    EXPECT_EQ(Bytes(save), before) << "the saved file is left intact";
    std::filesystem::remove_all(dir);
}

}  // namespace
