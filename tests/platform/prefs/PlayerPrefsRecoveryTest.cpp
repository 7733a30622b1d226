/*
 * Puts the store in front of files it cannot use and checks that play can go on. Damaged or
 * wrongly shaped files go through ExpectRecovered, which wants the old bytes kept under a new name
 * and a fresh, working store in their place. The last two tests cover other trouble: a path where
 * no file can be created, and a file locked by another connection. Damage is written while the
 * store has no file open, so Open is the first to meet it.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

// A missing file reads as an empty string, so a comparison with expected bytes fails instead of
// throwing.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are in the file before the caller opens the store.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The caller passes the bytes it left in the file, since by the time they are compared the file
// has been moved and a new one stands in its place.
class PlayerPrefsRecovery : public PrefsDirTest {
protected:
    // Opens the damaged file and checks the store came up empty and working, with the old file kept aside.
    void ExpectRecovered(const std::string& originalBytes) {
        LogCapture capture;
        const bool opened = PlayerPrefs::Open(file);
        const int loggedErrors = capture.Count(LogLevel::Error);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_GT(loggedErrors, 0);
        EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));

        // The moved siblings are named prefs.sqlite-wal.corrupt- and prefs.sqlite-shm.corrupt-,
        // which do not start with this prefix, so one damaged store counts as one file.
        const auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The whole name must match: eight digits, a T, six digits and a Z. Anything added after
        // the Z would fail here.
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                     std::regex(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z)")))
            << aside[0];
        EXPECT_EQ(ReadAll(aside[0]), originalBytes);

        // Writing, closing and opening again shows that the new file really holds data and is not
        // itself taken for damaged.
        PlayerPrefs::SetInt("totalMoney", 12);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 12);
    }
};

TEST_F(PlayerPrefsRecovery, GarbageFileIsMovedAsideAndAFreshStoreMade) {
    std::string garbage;
    // Gives a fixed pattern that repeats after 251 bytes and starts 0, 138, 25, so it lacks the
    // text header of an SQLite file. The largest product, 4999 * 7919, is about 39.6 million and
    // fits an int.
    for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
    WriteAll(file, garbage);
    ExpectRecovered(garbage);
}

TEST_F(PlayerPrefsRecovery, WalAndShmSiblingsMoveWithTheFile) {
    WriteAll(file, std::string(4096, 'G'));
    WriteAll(dir / "prefs.sqlite-wal", "stale wal");
    WriteAll(dir / "prefs.sqlite-shm", "stale shm");
    ASSERT_TRUE(PlayerPrefs::Open(file));
    const auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // Cuts off the 12 characters of prefs.sqlite and keeps the rest, from .corrupt- on. All three
    // files must carry the same ending, so that a set kept aside can still be matched up.
    const std::string suffix = aside[0].filename().string().substr(std::string("prefs.sqlite").size());
    EXPECT_EQ(ReadAll(dir / ("prefs.sqlite-wal" + suffix)), "stale wal");
    // The shared-memory index is scratch space the library may rewrite while looking; it only has to move.
    EXPECT_TRUE(std::filesystem::exists(dir / ("prefs.sqlite-shm" + suffix)));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
}

// One table layout that SQLite accepts but the store must refuse. The name becomes part of the
// test name, so it may hold letters and digits but no spaces.
struct WrongShape {
    const char* name;
    const char* schema;
};

class PlayerPrefsWrongShape : public PlayerPrefsRecovery, public ::testing::WithParamInterface<WrongShape> {};

TEST_P(PlayerPrefsWrongShape, IsTreatedAsDamaged) {
    {
        // The inner scope closes this connection before the bytes are read and the store opens the
        // file.
        RawDb raw(file);
        raw.Exec(GetParam().schema);
    }
    ExpectRecovered(ReadAll(file));
}

// These files are valid databases, so it is the shape of prefs that has to give them away.
// TwoColumns also holds a totalMoney row, and ExpectRecovered checks that it does not show up in
// the new store. AView has the right column names but is not a table.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlayerPrefsWrongShape,
    ::testing::Values(
        // name               schema of the file found on disk
        WrongShape{"TwoColumns",
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                   "INSERT INTO prefs VALUES('totalMoney', 5)"},
        WrongShape{"KeyNotPrimary", "CREATE TABLE prefs(key TEXT, kind TEXT, value)"},
        WrongShape{"RenamedColumn", "CREATE TABLE prefs(name TEXT PRIMARY KEY, kind TEXT, value)"},
        WrongShape{"ExtraColumn", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value, extra)"},
        WrongShape{"IntegerKey", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, kind TEXT, value)"},
        WrongShape{"AView",
                   "CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x AS key, x AS kind, x AS value FROM t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsRecovery, FileFailingItsIntegrityCheckIsMovedAside) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // The values alone take 600 * 40 = 24000 bytes, well over the three pages of 4096 bytes that
    // the size check below asks for.
    for (int i = 0; i < 600; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    PlayerPrefs::Close();  // checkpoints everything into the main file
    PlayerPrefs::UseMemoryOnly();
    // Pages still waiting in the log could stand in for the ones wrecked below, so the log must be
    // gone or empty.
    ASSERT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal") &&
                 std::filesystem::file_size(dir / "prefs.sqlite-wal") > 0);

    // Keep the header valid, wreck the table's root page.
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // The second page covers bytes 4096 to 8191. Its first 8 bytes, which include the page type,
    // stay as they were, and 4104 to 8191 are overwritten.
    for (size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteAll(file, bytes);
    ExpectRecovered(bytes);
}

// The name kept aside is only exact to the second, and three damages in a row can fall within one.
// Different letters make the contents differ, so a copy that replaced another would be missing
// from the set.
TEST_F(PlayerPrefsRecovery, ASecondDamageInTheSameSecondKeepsBothCopies) {
    WriteAll(file, std::string(3000, 'A'));
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::Close();
    WriteAll(file, std::string(3000, 'B'));
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::Close();
    WriteAll(file, std::string(3000, 'C'));
    ASSERT_TRUE(PlayerPrefs::Open(file));

    std::set<std::string> contents;
    for (const auto& path : FilesStartingWith("prefs.sqlite.corrupt-")) contents.insert(ReadAll(path));
    EXPECT_EQ(contents, (std::set<std::string>{std::string(3000, 'A'), std::string(3000, 'B'),
                                               std::string(3000, 'C')}));
}

TEST_F(PlayerPrefsRecovery, UnusableDirectoryFallsBackToMemory) {
    // A regular file where a directory should be stops even root from creating the store.
    WriteAll(dir / "not-a-dir", "x");
    LogCapture capture;
    const bool opened = PlayerPrefs::Open(dir / "not-a-dir" / "prefs.sqlite");
    const int loggedErrors = capture.Count(LogLevel::Error);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_GT(loggedErrors, 0);

    PlayerPrefs::SetInt("totalMoney", 30);
    PlayerPrefs::SetString("coaster1", "unlock");
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 30);
    EXPECT_EQ(PlayerPrefs::GetString("coaster1"), "unlock");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_EQ(ReadAll(dir / "not-a-dir"), "x");
}

TEST_F(PlayerPrefsRecovery, FailedWritesKeepTheValueAndAreRetriedBySave) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("totalMoney", 100);
    PlayerPrefs::SetInt("Coins", 7);

    {
        // Another writer holding the lock makes our writes fail once the busy timeout runs out.
        RawDb blocker(file);
        // Takes the write lock at once instead of at the first write.
        blocker.Exec("BEGIN IMMEDIATE");
        LogCapture capture;
        PlayerPrefs::SetInt("totalMoney", 250);
        PlayerPrefs::DeleteKey("Coins");
        const int loggedErrors = capture.Count(LogLevel::Error);
        EXPECT_GT(loggedErrors, 0);
        EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 250);
        EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
        // The old 100 is still in the file, while the store already answers 250 from memory.
        EXPECT_EQ(blocker.Rows("SELECT value FROM prefs WHERE key = 'totalMoney'"),
                  (std::vector<std::vector<std::string>>{{"100"}}));
        // Gives the lock back, so the writes that follow can succeed.
        blocker.Exec("ROLLBACK");
    }

    // Writing the same value again must not be skipped as unchanged while the file still lacks it.
    PlayerPrefs::SetInt("totalMoney", 250);
    // The test does not delete Coins a second time, so its removal from the file depends on the
    // store having remembered the failed write.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 250);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

}  // namespace
