// A store whose file cannot be written: the saved progress still shows, new writes stay in memory on top,
// the player is told once, and everything is written once the file can be written again. The limits are
// real: a read-only bind mount of the data folder, and a tmpfs data folder filled to the last byte.
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "support/FolderMount.h"

namespace {

// Each test saves through a normal folder, puts a mount over dir and then opens the store again.
// Where the mount cannot be made, the test is skipped.
class PlayerPrefsReadOnlyTest : public PrefsDirTest {
protected:
    // The order matters: the store lets go of its file before the mount under it is undone, and
    // the mount is gone before the base class deletes the folder. Deleting through a read-only
    // mount would fail, and the base class ignores that error, so the folder would stay behind.
    void TearDown() override {
        PlayerPrefs::UseMemoryOnly();
        mount.Undo();
        PrefsDirTest::TearDown();
    }
    // The progress of a player who finished three levels of the first theme.
    void SaveProgress() {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("totalMoney", 3600);
        PlayerPrefs::SetInt("unlockLevels", 4);
        PlayerPrefs::SetString("fbreward", "true");
        PlayerPrefs::Close();
        // Drops the cached values, so what a test reads after its own Open has come from the file.
        PlayerPrefs::UseMemoryOnly();
    }
    // A file that cannot be opened gives an empty string, not an error.
    std::string Bytes(const std::filesystem::path& f) const {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Plays on: the level pays, a setting goes, one more key comes.
    static void PlayOn() {
        PlayerPrefs::SetInt("totalMoney", 5100);
        PlayerPrefs::DeleteKey("fbreward");
        PlayerPrefs::SetString("coaster3", "unlock");
    }
    // PlayOn never touches unlockLevels, so its 4 has to come from SaveProgress. The check
    // therefore covers saved and new values together.
    static void ExpectPlayedOn() {
        EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 5100);
        EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 4);
        EXPECT_FALSE(PlayerPrefs::HasKey("fbreward"));
        EXPECT_EQ(PlayerPrefs::GetString("coaster3"), "unlock");
    }
    FolderMount mount;
};

TEST_F(PlayerPrefsReadOnlyTest, AReadOnlyFolderShowsTheSavedProgressAndSavesNewProgressOnceWritable) {
    SaveProgress();
    const std::string before = Bytes(file);
    if (!mount.ReadOnly(dir)) GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();

    // Capturing starts before Open, because the message counted below is logged while opening.
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(file)) << "the file cannot be written";
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 3600) << "the saved progress shows";
    EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("fbreward"), "true");
    EXPECT_EQ(log.Count(LogLevel::Error, "read-only"), 1) << "one line says why";

    EXPECT_TRUE(PlayerPrefs::TakeCannotSaveNotice()) << "the player is told";
    PlayOn();
    ExpectPlayedOn();
    PlayerPrefs::Save();  // still read-only: nothing can change on disk
    EXPECT_FALSE(PlayerPrefs::TakeCannotSaveNotice()) << "told once a run, not per write";
    EXPECT_EQ(Bytes(file), before);

    mount.Undo();  // the folder becomes writable during the run
    // Nothing is set again after the folder became writable, so Save has to carry over what was
    // kept in memory, including the deletion of fbreward.
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    ExpectPlayedOn();
    // Closing, clearing the cache and opening again makes the last check read the file instead of
    // memory.
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ExpectPlayedOn();
}

TEST_F(PlayerPrefsReadOnlyTest, ClosingAfterTheFolderBecameWritableSavesWhatWasKeptInMemory) {
    SaveProgress();
    if (!mount.ReadOnly(dir)) GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();
    EXPECT_FALSE(PlayerPrefs::Open(file));
    PlayOn();
    // No Save follows here, so the write is left to Close.
    mount.Undo();
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ExpectPlayedOn();
}

TEST_F(PlayerPrefsReadOnlyTest, AFolderThatStaysReadOnlyKeepsTheFileAsItWas) {
    SaveProgress();
    const std::string before = Bytes(file);
    if (!mount.ReadOnly(dir)) GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();
    EXPECT_FALSE(PlayerPrefs::Open(file));
    PlayOn();
    // Starts after Open, so the capture covers what Close logs and not the message from opening.
    LogCapture log;
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(LogLevel::Error, "is lost"), 1) << "the loss is told, once";
    // The Open below must succeed, which needs a writable folder again.
    mount.Undo();
    EXPECT_EQ(Bytes(file), before);
    PlayerPrefs::UseMemoryOnly();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 3600);
    EXPECT_EQ(PlayerPrefs::GetString("fbreward"), "true");
}

TEST_F(PlayerPrefsReadOnlyTest, AFolderWithNoSaveYetThatCannotBeWrittenRunsInMemoryAndSavesLater) {
    // There is no SaveProgress before this, so the folder is empty and Open has neither a file to
    // read nor a way to create one.
    if (!mount.ReadOnly(dir)) GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();
    EXPECT_FALSE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));
    EXPECT_TRUE(PlayerPrefs::TakeCannotSaveNotice());
    PlayerPrefs::SetInt("totalMoney", 1000);
    mount.Undo();
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 1000);
}

TEST_F(PlayerPrefsReadOnlyTest, ADiskFullAtStartShowsTheSavedProgressAndSavesOnceThereIsRoom) {
    SaveProgress();
    const std::string saved = Bytes(file);
    // A mount hides what the folder held before. The saved bytes are therefore carried over in
    // memory and written again on the tmpfs.
    std::filesystem::remove(file);
    if (!mount.Tmpfs(dir, 256 * 1024)) GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.Unavailable();
    // The temporary stream closes at the end of this statement, so the save is in place before the
    // filler takes the remaining room.
    std::ofstream(file, std::ios::binary) << saved;
    {
        // Fill the disk to the last byte.
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // 1024 blocks of 4096 bytes make 4 MiB, sixteen times the 256 KiB asked for, so the disk
        // fills before the loop runs out. Flushing each block brings a full disk to light at once,
        // and the next write then ends the loop.
        for (int i = 0; i < 1024 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }
    EXPECT_FALSE(PlayerPrefs::Open(file)) << "no room for the store's log";
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 3600) << "the saved progress shows";
    EXPECT_TRUE(PlayerPrefs::TakeCannotSaveNotice());
    PlayOn();
    ExpectPlayedOn();

    // Deleting the filler gives the room back while the store is still running from memory.
    std::filesystem::remove(dir / "filler");
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ExpectPlayedOn();
}

}  // namespace
