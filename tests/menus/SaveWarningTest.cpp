// The one notice a run that progress cannot be saved, over whatever screen is up.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "menus/SaveWarning.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/FolderMount.h"

namespace {

// Makes the preferences store fail by opening it in a read-only folder, then follows the warning
// panel as it appears, times out and stays away. Each test gets its own temporary folder.
class SaveWarningTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::UseMemoryOnly();
        std::string pattern = (std::filesystem::temp_directory_path() / "coaster-savewarn-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        PlayerPrefs::UseMemoryOnly();
        // The read-only mount has to be undone before the folder can be removed, and the store is
        // moved back to memory before either.
        mount.Undo();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineFixture::TearDown();
    }
    bool Shown() {
        // Reports false when the notice or its panel does not exist, so it can be asked at any
        // point.
        SaveWarning* w = SaveWarning::instance;
        return w && w->panel() && w->panel()->activeInHierarchy();
    }
    std::filesystem::path dir;
    FolderMount mount;
};

TEST_F(SaveWarningTest, AStoreThatCannotBeWrittenIsToldOnceForAWhileThenNeverAgain) {
    SaveWarning::CreatePersistent();
    Frames(5);
    EXPECT_FALSE(Shown()) << "a writable store says nothing";

    if (!mount.ReadOnly(dir)) GTEST_SKIP() << "cannot make a read-only folder here: " << mount.Unavailable();
    EXPECT_FALSE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    Frames(1);
    ASSERT_TRUE(Shown());
    auto* title = GameObject::Find("SaveWarningTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, SaveWarning::kTitle);

    Time::timeScale = 0.0f;  // a paused game still takes it down: real time counts
    // The two waits bracket the display time: half a second before its end the panel is still up,
    // and half a second after it the panel is gone.
    Seconds(SaveWarning::kShowSeconds - 0.5f);
    EXPECT_TRUE(Shown());
    Seconds(1.0f);
    Time::timeScale = 1.0f;
    EXPECT_FALSE(Shown());

    PlayerPrefs::SetInt("totalMoney", 10);  // another write that cannot reach the file
    PlayerPrefs::Save();
    Frames(5);
    EXPECT_FALSE(Shown()) << "told once a run";
}

}  // namespace
