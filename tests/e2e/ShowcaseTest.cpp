// The showcase scene as a player gets it: the real binary under a private X server writing a screenshot,
// a headless run, and the panel's button tapped through the scripted input in process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "support/PngImage.h"
#include "support/Process.h"
#include "support/XvfbServer.h"

namespace {

// The process id keeps test processes that run at the same time apart, and the wipe drops whatever
// an earlier process with the same id left. The folder is created here because the tests put files
// straight into it.
std::filesystem::path TempDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("coaster-showcase-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Averages the first three bytes of each pixel in a half-open box: column x1 and row y1 are not
// read. A pixel of 30, 60, 90 counts as 60, and an empty box gives 0 instead of dividing by zero.
double MeanBrightness(const PngImage& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = img.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return n ? sum / n : 0.0;
}

}  // namespace

TEST(Showcase, ScreenshotUnderXvfbShowsTheParkAndThePanel) {
    XvfbServer xvfb;
    if (!xvfb.Start())
        GTEST_SKIP() << "Xvfb is not installed or did not start: no display for the screenshot run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto dir = TempDir("shot");
    const std::string shot = (dir / "showcase.png").string();
    auto r = RunProcess({COASTER_BINARY, "--scene", "Showcase", "--frames", "60", "--screenshot", shot,
                         "--width", "960", "--height", "540", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    PngImage img = PngImage::Load(shot);
    ASSERT_FALSE(img.empty()) << "no readable PNG at " << shot << "\n" << r.output;
    // The boxes below are fixed pixel positions for a 960 × 540 picture, so a wrong size has to
    // end the test before they are read.
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);

    // The panel hangs from the top-left corner (20..290 × 20..500 px at this size), the park fills the rest.
    EXPECT_GT(img.DistinctColours(0, 0, img.width, img.height), 200) << "not a uniform picture";
    EXPECT_GT(img.DistinctColours(320, 0, 960, 270), 100)
        << "the 3D view above the horizon is lit and shaded";
    EXPECT_GT(img.DistinctColours(20, 20, 290, 500), 12)
        << "the panel holds text, a dial, a slider and a button";
    EXPECT_GT(img.Share(24, 24, 286, 86, 0xE63946, 32), 0.4)
        << "the panel's red header is drawn over the park";
    EXPECT_GT(img.Share(60, 340, 250, 390, 0xFFC93C, 32), 0.5) << "the gold button is drawn";
    // Compares two strips of the same picture, so the check does not hang on an absolute
    // brightness: with a sky mean of 200, the panel strip has to stay below 120.
    EXPECT_LT(MeanBrightness(img, 22, 130, 44, 440), 0.6 * MeanBrightness(img, 320, 0, 960, 120))
        << "the panel's dark backing sits in front of the bright sky";

    // With no frames run yet the app draws one more so the file still gets written.
    const std::string early = (dir / "early.png").string();
    r = RunProcess({COASTER_BINARY, "--scene", "Showcase", "--frames", "0", "--screenshot", early, "--width",
                    "320", "--height", "200", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    PngImage first = PngImage::Load(early);
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(first.height, 200);

    // A file that cannot be written is an error, not a silent success: here its folder is a file.
    const auto blocker = dir / "not-a-folder";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // game starts. A path below a regular file cannot be opened whatever the user's permissions
    // are.
    std::ofstream(blocker) << "x";
    r = RunProcess({COASTER_BINARY, "--scene", "Showcase", "--frames", "1", "--screenshot",
                    (blocker / "x.png").string(), "--width", "320", "--height", "200", "--data-dir",
                    (dir / "data").string()});
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("could not write the screenshot"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(Showcase, HeadlessRunOfTheShowcaseExitsCleanly) {
    auto dir = TempDir("headless");
    auto r = RunProcess(
        {COASTER_BINARY, "--scene", "Showcase", "--headless", "--frames", "120", "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Ran 120 frames"), std::string::npos) << r.output;
    // Errors that are only logged fail the test too, even when the exit code is 0.
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

// Runs the engine inside the test process, so a test can step frames and read scene objects
// between them, which a run of the binary does not allow. Each test gets its own Platform with the
// scene loaded anew.
class ShowcaseInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        platform = std::make_unique<Platform>(PlatformOptions{true, 960, 540, "test"});
        RegisterGameScenes();
        SceneManager::LoadScene("Showcase");
        // Lets the scene go through two updates before a test body looks up its objects.
        Frames(2);
    }
    // The step is fixed, so 60 frames are one second of game time however fast the machine is.
    void Frames(int n) { platform->engine().RunFrames(n, 1.0f / 60.0f); }
    Text* Counter() {
        GameObject* go = GameObject::Find("Counter");
        return go ? go->GetComponent<Text>() : nullptr;
    }
    // Degrees the Ferris wheel turns over n frames.
    float WheelTurn(int n) {
        Transform* rotor = GameObject::Find("Ferriswheel")->transform()->Find("Rotor");
        Quaternion before = rotor->localRotation;
        Frames(n);
        // The angle between two orientations cannot exceed 180 degrees, so n has to be small
        // enough for the wheel to turn less than that.
        return Quaternion::Angle(before, rotor->localRotation);
    }

    std::unique_ptr<Platform> platform;
};

TEST_F(ShowcaseInProcess, ButtonTapCountsPlaysTheClipAndPunchesTheButton) {
    ASSERT_NE(platform->scripted(), nullptr);
    Text* counter = Counter();
    ASSERT_NE(counter, nullptr);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the rest of the label is free to change.
    EXPECT_EQ(counter->text.rfind("Taps 0", 0), 0u) << counter->text;
    GameObject* button = GameObject::Find("PlayButton");
    ASSERT_NE(button, nullptr);

    ASSERT_TRUE(platform->scripted()->Tap("PlayButton"));
    Frames(1);
    EXPECT_EQ(counter->text.rfind("Taps 1", 0), 0u) << counter->text;
    EXPECT_NE(GameObject::Find("Clip at point"), nullptr) << "the click sound plays where the camera is";
    // Six frames after the tap, 0.1 s, the scale has to be visibly away from 1; the absolute value
    // accepts growing as well as shrinking.
    Frames(5);
    EXPECT_GT(std::abs(button->transform()->localScale.x - 1.0f), 0.01f) << "the button punches";

    // By now 66 frames, 1.1 s, have passed since the tap, enough for both the scale and the sound
    // object to be done.
    Frames(60);
    EXPECT_NEAR(button->transform()->localScale.x, 1.0f, 1e-4f) << "and settles back";
    EXPECT_EQ(GameObject::Find("Clip at point"), nullptr) << "the one-shot cleans up after itself";
    // A second tap shows that the button still answers after its animation and that the count adds
    // up.
    ASSERT_TRUE(platform->scripted()->Tap("PlayButton"));
    Frames(1);
    EXPECT_EQ(counter->text.rfind("Taps 2", 0), 0u) << counter->text;
}

TEST_F(ShowcaseInProcess, MusicLoopsAndTheSliderSetsTheRideSpeed) {
    GameObject* music = GameObject::Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());

    auto* slider = GameObject::Find("Speed")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    const float normal = WheelTurn(10);
    // Without this floor a wheel that never turns would pass the comparisons below, since twice
    // zero is still zero.
    EXPECT_GT(normal, 0.1f);
    slider->SetValue(2.0f);  // twice the normal speed
    // The speed is judged against the turn just measured, over the same number of frames: if that
    // was 3 degrees, 5.85 to 6.15 passes.
    EXPECT_NEAR(WheelTurn(10), 2.0f * normal, 0.05f * normal);
    slider->SetValue(0.0f);
    EXPECT_NEAR(WheelTurn(10), 0.0f, 1e-3f);
}

// Hides every display setting from this process, asks for a window and expects a headless platform
// of the requested size, with scripted input available.
TEST(PlatformSetup, WindowedRequestWithoutADisplayRunsHeadless) {
    const char* display = std::getenv("DISPLAY");
    // Copied at once, because the pointer from getenv may stop being valid when the environment
    // changes.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    // The screenshot test may have set this to x11 earlier in the same process.
    unsetenv("SDL_VIDEODRIVER");
    {
        // Has to exist before the platform, because the fallback is decided and logged while the
        // platform is constructed. The inner block ends both before the environment is put back.
        LogCapture log;
        Platform platform(PlatformOptions{false, 800, 600, "test"});
        EXPECT_TRUE(platform.headless());
        EXPECT_TRUE(platform.engine().headless());
        EXPECT_EQ(platform.window(), nullptr);
        ASSERT_NE(platform.renderer(), nullptr);
        EXPECT_TRUE(platform.renderer()->headless());
        EXPECT_NE(platform.scripted(), nullptr);
        EXPECT_EQ(Screen::width, 800);
        EXPECT_EQ(Screen::height, 600);
        // Falling back is reported exactly once, as a warning, and does not count as an error.
        EXPECT_EQ(log.Count(LogLevel::Warning, "headless"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // An empty copy stands for a variable that was unset or empty before, and such a variable
    // stays unset.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    if (!savedDriver.empty()) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}
