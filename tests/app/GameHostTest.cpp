// The host runs the game one frame per Tick, whoever owns the loop, and Stop ends the run once.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Host.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Runs a GameHost by hand, without a window, and checks when Tick turns false, what framesRun
// counts and what Stop returns. The options are read from options_ as the host is built, so a test
// changes them before constructing it.
class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart; the seed can repeat between
        // runs, so leftovers are removed before use.
        dir_ = std::filesystem::temp_directory_path() /
               ("coaster-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        options_.headless = true;
        options_.dataDir = dir_.string();
        options_.scene = "Empty";
    }
    void TearDown() override {
        // The quit request is static, so without this it could reach the next test's host.
        Application::ClearQuitRequest();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    AppOptions options_;
};

TEST_F(GameHostTest, TicksUntilTheFrameBudgetIsSpentThenStopsOnce) {
    options_.frames = 5;
    GameHost host(options_);
    int ticks = 0;
    while (host.Tick()) ++ticks;
    // Five calls return true; the sixth returns false and ends the loop uncounted.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(host.framesRun(), 5);
    EXPECT_FALSE(host.Tick()) << "a finished run stays finished";
    EXPECT_TRUE(PlayerPrefs::IsPersistent()) << "the store stays open until Stop";
    EXPECT_EQ(host.Stop(), 0);
    EXPECT_FALSE(PlayerPrefs::IsPersistent()) << "Stop closes the store after the game";
    EXPECT_EQ(host.Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.sqlite"));
}

TEST_F(GameHostTest, AQuitEndsTheRunAtTheNextTick) {
    GameHost host(options_);
    ASSERT_TRUE(host.Tick());
    Application::Quit();
    EXPECT_FALSE(host.Tick());
    EXPECT_EQ(host.framesRun(), 1);
    EXPECT_EQ(host.Stop(), 0);
}

TEST_F(GameHostTest, AnUnknownSceneRunsNoFrameAndExitsWithAUsageError) {
    options_.scene = "NoSuchScene";
    GameHost host(options_);
    EXPECT_FALSE(host.Tick());
    EXPECT_EQ(host.framesRun(), 0);
    EXPECT_EQ(host.Stop(), 2);
}

}  // namespace
