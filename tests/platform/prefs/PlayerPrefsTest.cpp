/*
 * Covers the everyday contract of the store in two groups. The PlayerPrefsBehaviour tests run
 * twice, once in memory and once with a file, and must give the same answers both times. The
 * PlayerPrefsFile tests look at the file itself: what survives a reopen, when a write reaches the
 * disk and how the rows are laid out. They check this by opening the store again or by reading the
 * file through a separate RawDb connection. The store is one static object shared by all tests, so
 * each starts from the memory-only state set by the base fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

// Memory needs no setup of its own, because the base fixture already leaves the store without a
// file.
enum class Backing { Memory, File };

// The same behaviour must hold whether or not a file sits behind the cache.
class PlayerPrefsBehaviour : public PrefsDirTest, public ::testing::WithParamInterface<Backing> {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the File variant
    // cannot quietly run in memory when Open fails.
    void SetUp() override {
        PrefsDirTest::SetUp();
        if (GetParam() == Backing::File) {
            ASSERT_TRUE(PlayerPrefs::Open(file));
        }
    }
};

// The function supplies the last part of the test name, so a failure reads as, for example,
// Backings/PlayerPrefsBehaviour.IntsRoundTrip/File.
INSTANTIATE_TEST_SUITE_P(Backings, PlayerPrefsBehaviour, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return info.param == Backing::Memory ? "Memory" : "File"; });

// Without a default from the caller, an absent int reads as 0 and an absent string as empty.
// Reading must not create the key, which the last line checks.
TEST_P(PlayerPrefsBehaviour, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("coaster1"), "");
    EXPECT_EQ(PlayerPrefs::GetString("coaster1", "lock"), "lock");
    EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));
}

TEST_P(PlayerPrefsBehaviour, IntsRoundTrip) {
    // Both ends of the int range are here, so storage that narrows or clips would show. The
    // default of 42 is not in the list, so a lost value cannot pass for a stored one.
    for (int value : {0, 1, -1, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        PlayerPrefs::SetInt("totalMoney", value);
        EXPECT_EQ(PlayerPrefs::GetInt("totalMoney", 42), value);
    }
}

TEST_P(PlayerPrefsBehaviour, StringsRoundTrip) {
    // The length 3 is needed for the text with a zero byte, since a plain literal would end at
    // that byte and leave just "a".
    for (const std::string& value :
         std::vector<std::string>{"unlock", "", "lock", std::string("a\0b", 3), std::string(10000, 'x')}) {
        PlayerPrefs::SetString("coaster2", value);
        EXPECT_EQ(PlayerPrefs::GetString("coaster2", "default"), value);
    }
}

// A key holds one value of one kind, and a write of the other kind replaces it. The text "2" is
// not turned into the number 2, so GetInt gives -7. The final 0 must be told apart from an absent
// key, which would give -7 too.
TEST_P(PlayerPrefsBehaviour, AKeyReadAsTheOtherKindGivesTheDefault) {
    PlayerPrefs::SetInt("Day_1", 2);
    EXPECT_EQ(PlayerPrefs::GetString("Day_1", "none"), "none");
    PlayerPrefs::SetString("Day_1", "2");
    EXPECT_EQ(PlayerPrefs::GetInt("Day_1", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetString("Day_1"), "2");
    PlayerPrefs::SetInt("Day_1", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Day_1", -7), 0);
}

TEST_P(PlayerPrefsBehaviour, KeysAreCaseSensitive) {
    PlayerPrefs::SetString("coaster1", "unlock");
    PlayerPrefs::SetInt("Coaster1", 3);
    EXPECT_EQ(PlayerPrefs::GetString("coaster1"), "unlock");
    EXPECT_EQ(PlayerPrefs::GetInt("Coaster1"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("COASTER1"));
    // Deleting a spelling that was never set must leave both other spellings alone.
    PlayerPrefs::DeleteKey("COASTER1");
    EXPECT_TRUE(PlayerPrefs::HasKey("coaster1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Coaster1"));
}

TEST_P(PlayerPrefsBehaviour, DeleteKeyRemovesOnlyThatKey) {
    PlayerPrefs::SetInt("MoneyIncrement", 5);
    PlayerPrefs::SetInt("StartGenerating", 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("MoneyIncrement"));
    PlayerPrefs::DeleteKey("MoneyIncrement");
    EXPECT_FALSE(PlayerPrefs::HasKey("MoneyIncrement"));
    EXPECT_EQ(PlayerPrefs::GetInt("MoneyIncrement", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("StartGenerating"), 1);
    PlayerPrefs::DeleteKey("neverSet");  // harmless
    EXPECT_FALSE(PlayerPrefs::HasKey("neverSet"));
}

TEST_P(PlayerPrefsBehaviour, DeleteAllEmptiesTheStore) {
    PlayerPrefs::SetInt("totalMoney", 10);
    PlayerPrefs::SetString("fbreward", "true");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));
    EXPECT_FALSE(PlayerPrefs::HasKey("fbreward"));
    // The store must still take new values after being emptied, even under a key that was just
    // removed.
    PlayerPrefs::SetInt("totalMoney", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 3);
}

// Whether a key exists is separate from its value. Zero and the empty string equal the defaults,
// but once written they count as set.
TEST_P(PlayerPrefsBehaviour, AKeyWrittenWithZeroExists) {
    PlayerPrefs::SetInt("Intro", 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("Intro"));
    PlayerPrefs::SetString("ytreward", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("ytreward"));
}

using PlayerPrefsFile = PrefsDirTest;

// Before closing, one key is overwritten, one changes from int to string and one is deleted. After
// the reopen the last state of each must show, and nothing older.
TEST_F(PlayerPrefsFile, ValuesSurviveCloseAndReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("totalMoney", 1500);
    PlayerPrefs::SetInt("totalMoney", 1750);
    PlayerPrefs::SetString("coaster1", "unlock");
    PlayerPrefs::SetInt("switched", 4);
    PlayerPrefs::SetString("switched", "now text");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();

    PlayerPrefs::UseMemoryOnly();  // nothing may come from a leftover cache
    EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 1750);
    EXPECT_EQ(PlayerPrefs::GetString("coaster1"), "unlock");
    EXPECT_EQ(PlayerPrefs::GetString("switched"), "now text");
    // The earlier int 4 must not linger beside the text, so reading it as an int falls back to -1.
    EXPECT_EQ(PlayerPrefs::GetInt("switched", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

TEST_F(PlayerPrefsFile, DeleteAllReachesTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteAll();
    // Written after DeleteAll, so the file must keep the order of the two: the older rows go and
    // this one stays.
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsFile, EachWriteIsOnDiskBeforeSaveOrClose) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("selectedLevel", 4);
    PlayerPrefs::SetString("Isfreegift", "true");
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::DeleteKey("old");
    // Still open, no Save: another connection must already see the committed rows.
    RawDb raw(file);
    EXPECT_EQ(raw.Rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"Isfreegift", "true"}, {"selectedLevel", "4"}}));
    // In write-ahead mode another connection can read while the store keeps the file open.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
}

TEST_F(PlayerPrefsFile, TheFileIsPlainRowsWithTheirKind) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("totalMoney", 250);
    PlayerPrefs::SetString("coaster3", "unlock");
    PlayerPrefs::SetInt("soundKey", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();

    RawDb raw(file);
    // The value column has no declared type, so SQLite keeps each value as it was bound. The
    // typeof column shows that ints are stored as integers, not as digits in text.
    EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"coaster3", "string", "text", "unlock"},
                                                     {"soundKey", "int", "integer", "1"},
                                                     {"totalMoney", "int", "integer", "250"}}));
    // SQLite keeps the text of the CREATE statement as written, so this is an exact comparison in
    // which even a changed space fails.
    const auto schema = raw.Rows("SELECT sql FROM sqlite_master WHERE name = 'prefs'");
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_EQ(schema[0][0],
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','string')), "
              "value)");
}

TEST_F(PlayerPrefsFile, RowsWrittenByHandAreRead) {
    {
        // Opening and closing once lets the store create the table that the rows below go into.
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::Close();
        RawDb raw(file);
        raw.Exec("INSERT INTO prefs VALUES('totalMoney', 'int', 99999), ('coaster5', 'string', 'unlock')");
        // Rows that do not fit their kind are skipped rather than misread.
        raw.Exec("INSERT INTO prefs VALUES('badInt', 'int', 'abc'), ('bigInt', 'int', 9999999999)");
    }
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 99999);
    EXPECT_EQ(PlayerPrefs::GetString("coaster5"), "unlock");
    EXPECT_FALSE(PlayerPrefs::HasKey("badInt"));
    // 9999999999 is a valid SQLite integer but lies above 2147483647, the largest value of a
    // 32-bit int.
    EXPECT_FALSE(PlayerPrefs::HasKey("bigInt"));
    // and such a row can still be overwritten or removed
    PlayerPrefs::SetInt("badInt", 3);
    // The store does not show this key, yet the delete must reach the file. Skipping deletes of
    // keys that HasKey denies would leave the row behind.
    PlayerPrefs::DeleteKey("bigInt");
    PlayerPrefs::Close();
    RawDb raw(file);
    // One row is left: badInt now holds 3 and bigInt is gone.
    EXPECT_EQ(raw.Rows("SELECT value FROM prefs WHERE key IN ('badInt', 'bigInt')"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(PlayerPrefsFile, KeysAndTextsWithSqlCharactersStayIntact) {
    // Each text is used both as a key and as a value. They would break SQL put together from
    // strings, or code that stops at a zero byte or trims spaces.
    const std::vector<std::string> awkward = {
        "it's",
        "a;b",
        "'); DROP TABLE prefs; --",
        "\"quoted\"",
        "Grüße 🎢 ジェットコースター",
        "",
        "trailing space ",
        std::string("nul\0inside", 10),
        "%s%n?1:key",
    };
    ASSERT_TRUE(PlayerPrefs::Open(file));
    for (size_t i = 0; i < awkward.size(); ++i) {
        // Pairs the list with its own reverse: with nine entries, entry 0 gets entry 8 as its
        // value and entry 4 gets itself.
        PlayerPrefs::SetString(awkward[i], awkward[awkward.size() - 1 - i]);
        // The prefix keeps these keys apart from the string keys, so neither set overwrites the
        // other.
        PlayerPrefs::SetInt("int:" + awkward[i], static_cast<int>(i));
    }
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file));
    for (size_t i = 0; i < awkward.size(); ++i) {
        SCOPED_TRACE(awkward[i]);
        EXPECT_EQ(PlayerPrefs::GetString(awkward[i], "missing"), awkward[awkward.size() - 1 - i]);
        EXPECT_EQ(PlayerPrefs::GetInt("int:" + awkward[i], -1), static_cast<int>(i));
    }
    PlayerPrefs::Close();
    RawDb raw(file);
    // Nine string keys and nine int keys make 18 rows. Fewer would mean that two keys had been
    // merged.
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM prefs"),
              (std::vector<std::vector<std::string>>{{std::to_string(2 * awkward.size())}}));
}

TEST_F(PlayerPrefsFile, OpenDefaultUsesPrefsSqliteInTheDataDir) {
    ASSERT_TRUE(PlayerPrefs::OpenDefault(dir));
    PlayerPrefs::SetInt("LastDate", 17);
    PlayerPrefs::Close();
    // Pins the file name, since saves are found again only under the same name.
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    EXPECT_EQ(PlayerPrefs::GetInt("LastDate"), 17);
}

TEST_F(PlayerPrefsFile, OpeningAnotherFileShowsOnlyItsKeys) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("first", 1);
    // The first file is not closed by hand, so Open itself has to let go of it and drop its keys
    // from memory.
    ASSERT_TRUE(PlayerPrefs::Open(dir / "other.sqlite"));
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("second", 2);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("second"));
}

TEST_F(PlayerPrefsFile, UseMemoryOnlyLeavesTheFileAlone) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("totalMoney", 5);
    PlayerPrefs::UseMemoryOnly();
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));
    // This 6 lives in memory alone. The 5 read after the reopen shows that it never reached the
    // file.
    PlayerPrefs::SetInt("totalMoney", 6);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 5);
}

}  // namespace
