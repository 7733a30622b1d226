// "Watch replay" on the complete screen plays the level's last ride again, on the save it was recorded
// on, whatever the player presses meanwhile, and leads back to the complete screen with the player's own
// save in place and the kept replay untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Host.h"
#include "level/Replay.h"
#include "level/ReplayModule.h"
#include "level/RideStats.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/Process.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(WatchReplay, PlaysTheLastRideAgainIgnoringThePlayerAndReturnsToTheCompleteScreen) {
    const auto dir = std::filesystem::temp_directory_path() / ("coaster-watch-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const ProcessResult played = RunProcess({COASTER_BINARY, "--autoplay", "--headless", "--theme", "1",
                                             "--level", "1", "--data-dir", dir.string()});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto last = Replay::LastFile(dir, 1, 1);
    const Replay::ParseResult recorded = Replay::Load(last, COASTER_VERSION);
    ASSERT_TRUE(recorded.recording) << recorded.error;
    const std::string lastBytes = Bytes(last);

    AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.scene = "LevelComplete";
    {
        GameHost host(options);
        auto* replay = host.platform()->engine().GetModule<ReplayModule>();
        ASSERT_NE(replay, nullptr);
        for (int i = 0; i < 240; ++i) ASSERT_TRUE(host.Tick());
        ASSERT_NE(GameObject::Find("watchReplayBtn"), nullptr);
        PlayerPrefs::SetString("cd.test.afterTheRide", "kept");

        ScriptedInputBackend* input = InputModule::Get()->scripted();
        ASSERT_TRUE(input->Tap("watchReplayBtn"));
        for (int i = 0; i < 1200 && !replay->watching(); ++i) ASSERT_TRUE(host.Tick());
        ASSERT_TRUE(replay->watching());
        EXPECT_FALSE(PlayerPrefs::HasKey("cd.test.afterTheRide")) << "the ride plays on the recorded save";

        // The player leans on the brake and taps about: the ride is the recorded one all the same.
        input->PressKey(KeyCode::DownArrow);
        int frames = 0;
        for (; frames < 30000 && replay->watching(); ++frames) {
            if (frames % 97 == 0) input->TapAt(Vector2(Screen::width * 0.5f, Screen::height * 0.3f));
            ASSERT_TRUE(host.Tick());
        }
        input->ReleaseKey(KeyCode::DownArrow);
        ASSERT_FALSE(replay->watching()) << "the ride did not end";
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(host.Tick());
        EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelComplete");
        const auto& ride = RideStatsRecorder::Finished();
        ASSERT_TRUE(ride.has_value());
        EXPECT_TRUE(ride->stats.completed);
        // The same ride to the step; the clock it started at differs, so float sums may in the last bits.
        EXPECT_NEAR(ride->stats.time, recorded.recording->rideSeconds, 0.005f);
        EXPECT_EQ(PlayerPrefs::GetString("cd.test.afterTheRide"), "kept") << "the player's own save is back";
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        host.Stop();
    }
    EXPECT_EQ(Bytes(last), lastBytes) << "watching records nothing over the kept ride";
    std::filesystem::remove_all(dir);
}
