/*
 * Checks how ResolveDataDir picks the data directory: an explicit override first, then
 * XDG_DATA_HOME, then HOME, creating the one it picks. EnvOverride sets the variables for one
 * scope, with paths under the fixture's dir, so the tests leave the process environment as they
 * found it. The last test opens the preferences store in the resolved directory.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/prefs/DataDir.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

// Sets or unsets one environment variable for a scope, restoring what was there.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the variable changes, because setenv and
        // unsetenv may invalidate the pointer from getenv.
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after a later override had set it.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty means the variable was unset, which is distinct from set to an empty string.
    std::optional<std::string> old_;
};

using DataDirTest = PrefsDirTest;

TEST_F(DataDirTest, OverrideWinsAndIsCreated) {
    EnvOverride xdg("XDG_DATA_HOME", (dir / "xdg").string());
    const auto wanted = dir / "given" / "nested";
    EXPECT_EQ(ResolveDataDir(wanted.string()), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    // The losing candidate must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
}

TEST_F(DataDirTest, XdgDataHomeIsUsedWhenSet) {
    EnvOverride xdg("XDG_DATA_HOME", (dir / "xdg").string());
    EnvOverride home("HOME", (dir / "home").string());
    EXPECT_EQ(ResolveDataDir(""), dir / "xdg" / "coaster-drive");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "coaster-drive"));
    EXPECT_FALSE(std::filesystem::exists(dir / "home"));
}

TEST_F(DataDirTest, HomeIsUsedWhenXdgIsUnsetEmptyOrRelative) {
    EnvOverride home("HOME", (dir / "home").string());
    const auto expected = dir / "home" / ".local" / "share" / "coaster-drive";
    for (std::optional<std::string> xdgValue : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                std::optional<std::string>{"relative/x"}}) {
        SCOPED_TRACE(xdgValue ? "'" + *xdgValue + "'" : "unset");
        // Scoped to the loop body, so the earlier value is back before the next case starts.
        EnvOverride xdg("XDG_DATA_HOME", xdgValue);
        EXPECT_EQ(ResolveDataDir(""), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(DataDirTest, ResolvedDirHoldsTheStore) {
    EnvOverride xdg("XDG_DATA_HOME", dir.string());
    ASSERT_TRUE(PlayerPrefs::OpenDefault(ResolveDataDir("")));
    PlayerPrefs::SetInt("Unlock_Theme", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "coaster-drive" / "prefs.sqlite"));
}

}  // namespace
