// The park as a player sees it: the real binary under a private X server, once with nothing built and
// once with five attractions built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/PngImage.h"
#include "support/Process.h"
#include "support/XvfbServer.h"

namespace {

std::filesystem::path FreshDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("coaster-park-shot-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A data folder whose store has the park visited, `built` attractions built and some coins.
std::filesystem::path ParkData(const std::string& tag, int built) {
    auto dir = FreshDir(tag);
    PlayerPrefs::Open(dir / "prefs.sqlite");
    PlayerPrefs::SetInt(PrefKeys::GameObjectEnabled, 1);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 12345);
    for (int i = 0; i < built; ++i) PlayerPrefs::SetInt(PrefKeys::attractions[static_cast<size_t>(i)], 1);
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    return dir;
}

PngImage Shoot(const std::filesystem::path& dir) {
    const std::string shot = (dir / "park.png").string();
    auto r = RunProcess({COASTER_BINARY, "--scene", "Build", "--frames", "30", "--screenshot", shot,
                         "--width", "960", "--height", "540", "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return PngImage::Load(shot);
}

}  // namespace

TEST(BuildSceneScreenshot, ShowsTheParkItsBuiltAttractionsAndTheSelectionButtons) {
    XvfbServer xvfb;
    if (!xvfb.Start())
        GTEST_SKIP() << "Xvfb is not installed or did not start: no display for the screenshot run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto emptyDir = ParkData("empty", 0), builtDir = ParkData("built", 5);
    PngImage empty = Shoot(emptyDir), built = Shoot(builtDir);
    ASSERT_FALSE(empty.empty());
    ASSERT_FALSE(built.empty());
    ASSERT_EQ(built.width, 960);
    ASSERT_EQ(built.height, 540);

    EXPECT_GT(built.DistinctColours(0, 60, 960, 440), 150) << "a lit, shaded park above the button bar";
    EXPECT_GT(built.Share(20, 465, 940, 520, 0x7B5EA7, 32), 0.45)
        << "eight purple selection buttons along the bottom";
    // Below the place the top banner takes (75 px at this size) when it is up.
    EXPECT_GT(built.Share(800, 100, 940, 140, 0xF4C542, 40), 0.05) << "the gold balance in the top right";
    // The Giant Wheel rises over the back of the park once built; unbuilt it is not there at all.
    const double wheelBuilt = built.Share(380, 40, 580, 220, 0xF4F4F0, 40);
    const double wheelEmpty = empty.Share(380, 40, 580, 220, 0xF4F4F0, 40);
    EXPECT_GT(wheelBuilt, wheelEmpty + 0.05) << "built " << wheelBuilt << ", empty " << wheelEmpty;

    std::filesystem::remove_all(emptyDir);
    std::filesystem::remove_all(builtDir);
}
