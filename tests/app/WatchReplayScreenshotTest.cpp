// "Watch replay" in a real window, landscape and portrait: the complete screen's button starts the last
// ride, drawn through the free camera, and the picture is the ride's 3D scene. The pictures are kept in
// the test's temporary folder (watch_replay_WxH.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Host.h"
#include "level/Replay.h"
#include "level/ReplayModule.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "support/PngImage.h"
#include "support/Process.h"
#include "support/XvfbServer.h"

namespace {

// Records a ride in a child process, then runs a host in this process on the same data folder,
// starts the replay from the complete screen and checks a picture taken during the ride. The order
// matters: the child must have finished and the private display must be up before the host is
// built. One Shot sets the size of the recording, the display, the window and the expected
// picture.
struct Shot {
    const char* name;
    int width, height;  // window pixels
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name for a parameter
// instead of its raw bytes.
void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

class WatchReplayScreenshotTest : public ::testing::TestWithParam<Shot> {};

}  // namespace

TEST_P(WatchReplayScreenshotTest, TheButtonStartsTheRideSeenFromTheFreeCamera) {
    const Shot shot = GetParam();
    // The shot's name and the process id keep the two cases apart even when they run at the same
    // time.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("coaster-watchshot-" + std::string(shot.name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The ride is recorded at the window's size, as a player's would be.
    const ProcessResult played = RunProcess(
        {COASTER_BINARY, "--autoplay", "--headless", "--theme", "1", "--level", "3", "--width",
         std::to_string(shot.width), "--height", std::to_string(shot.height), "--data-dir", dir.string()});
    ASSERT_EQ(played.exitCode, 0) << played.output;

    XvfbServer xvfb;
    if (!xvfb.Start(std::to_string(shot.width) + "x" + std::to_string(shot.height) + "x24"))
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    // SDL reads these from the environment when it starts, so they are set before the host exists.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppOptions options;
    options.dataDir = dir.string();
    options.scene = "LevelComplete";
    options.width = shot.width;
    options.height = shot.height;
    options.frameTime = 1.0f / 60.0f;
    options.fixedFrameTime = true;
    const std::string png =
        (std::filesystem::path(::testing::TempDir()) /
         ("watch_replay_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png"))
            .string();
    {
        GameHost host(options);
        // A host without a window has no picture to take, so the case is skipped rather than
        // failed.
        if (host.platform()->headless()) GTEST_SKIP() << "no GL window on the private display";
        auto* replay = host.platform()->engine().GetModule<ReplayModule>();
        ASSERT_NE(replay, nullptr);
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(host.Tick());
        GameObject* button = GameObject::Find("watchReplayBtn");
        ASSERT_NE(button, nullptr);
        // Calling the handler directly makes the press independent of where the button lies in
        // either orientation.
        button->GetComponent<Button>()->onClick.Invoke();
        for (int i = 0; i < 1200 && !replay->watching(); ++i) ASSERT_TRUE(host.Tick());
        ASSERT_TRUE(replay->watching());
        EXPECT_TRUE(replay->freeCamera());
        // At 1/60 s a frame, 1100 frames are about 18 s of riding; the loop stops early if the
        // ride ends, and the next check then fails.
        for (int i = 0; i < 1100 && replay->watching(); ++i) ASSERT_TRUE(host.Tick());
        ASSERT_TRUE(replay->watching()) << "the ride is still on";
        ASSERT_TRUE(host.platform()->renderer()->RequestScreenshot(png));
        // The request comes before these ticks, which give the renderer frames to draw and save.
        ASSERT_TRUE(host.Tick());
        ASSERT_TRUE(host.Tick());
        host.Stop();
    }
    unsetenv("SDL_AUDIODRIVER");
    const PngImage img = PngImage::Load(png);
    ASSERT_EQ(img.width, shot.width);
    ASSERT_EQ(img.height, shot.height);
    // A blank or evenly coloured window would have far fewer than 200 colours.
    EXPECT_GT(img.DistinctColours(0, 0, img.width, img.height), 200) << "the ride's scene fills the window";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Windows, WatchReplayScreenshotTest,
                         ::testing::Values(Shot{"landscape", 1280, 720}, Shot{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });
