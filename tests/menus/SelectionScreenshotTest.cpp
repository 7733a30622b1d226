// The selection screens drawn in a real window: unlocked tiles show their theme colour, locked ones sit
// behind a dark cover, and the coaster showroom draws its model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "level/PrefKeys.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/ModeSelection.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "scenes/FlowScenes.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"

namespace {

// Draws the level and coaster selection scenes in a real window and checks colours in the captured
// images. SetUp needs the private X server running before the platform opens its window, and skips
// the test if either fails; TearDown undoes them in reverse and clears the remembered coaster
// choice. The level test finds its sample points by projecting tile positions through the current
// camera, so the camera must not have moved since the shot was taken. The showroom test only
// counts distinct colours, before and after stepping to the next model.
class SelectionScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindCoasterSlection::ForgetChoice();
        xvfb = std::make_unique<XvfbServer>();
        if (!xvfb->Start()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, 960, 540});
        if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
        RegisterFlowScenes();
    }
    void TearDown() override {
        // A skip in SetUp can leave platform null, and TearDown runs all the same.
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        MarlowindCoasterSlection::ForgetChoice();
    }
    void Frames(int n) { platform->engine().RunFrames(n); }
    PngImage Shot(const std::string& name) {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) / ("coaster_sel_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        // Frames must be drawn between the request and the load for the image file to exist.
        Frames(2);
        return PngImage::LoadKept(path, name);
    }
    // The screenshot pixel where a point of the world is drawn.
    static const uint8_t* PixelAt(const PngImage& img, const Vector3& world) {
        const Vector3 s = Camera::current()->WorldToScreenPoint(world);
        // The point is scaled from screen units to image pixels, so the two sizes need not be
        // equal.
        const int x = static_cast<int>(s.x * img.width / Screen::width);
        // Screen y grows upwards while image rows count down from the top. With both 540 high, y =
        // 0 gives row 539 and y = 135 gives row 404; y = 540 would give row -1, so the point must
        // lie below the top edge.
        const int y = img.height - 1 - static_cast<int>(s.y * img.height / Screen::height);
        return img.At(x, y);
    }
    static void Click(const char* name) {
        GameObject* b = GameObject::Find(name);
        // Invoking the button directly bypasses pointer input. A missing button fails the test but
        // only returns from this helper, so the caller carries on.
        ASSERT_NE(b, nullptr) << name;
        b->GetComponent<Button>()->onClick.Invoke();
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
};

TEST_F(SelectionScreenshot, EachThemesTilesShowItsColourAndTheirLocks) {
    struct ThemeCase {
        const char* button;
        int unlockedKey;  // index into the unlock keys below
        int channel;      // the colour channel that leads on the theme's tiles: 0 red, 1 green, 2 blue
    };
    const ThemeCase themes[] = {{"ClassicBtn", 0, 0}, {"MountainBtn", 1, 2}, {"ParkBtn", 2, 1}};
    // Two unlocked levels in each theme make level 1 an open tile and level 3 a locked one for the
    // samples below.
    for (const char* key :
         {PrefKeys::unlockLevels, PrefKeys::unlockLevelsMountain, PrefKeys::unlockLevelspark})
        PlayerPrefs::SetInt(key, 2);
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 3);
    SceneManager::LoadScene("LevelSelection");
    Frames(30);
    PngImage cards = Shot("themes.png");
    ASSERT_FALSE(cards.empty());
    EXPECT_GT(cards.DistinctColours(0, 0, cards.width, cards.height), 150);
    for (const ThemeCase& t : themes) {
        Click(t.button);
        // Gives the screen time to change over from the theme cards to the tiles before the shot.
        Frames(40);
        PngImage tiles = Shot(std::string(t.button) + ".png");
        ASSERT_FALSE(tiles.empty());
        // A spot on a tile's face away from its number.
        auto face = [&](int level) {
            GameObject* tile = GameObject::Find("Level" + std::to_string(level));
            // The tile is looked up again for each theme, since its name depends only on the level
            // number. The offset moves the sample left and up from the tile's centre.
            return PixelAt(tiles, tile->transform()->position() + Vector3(-1.0f, 0.6f, -0.35f));
        };
        const uint8_t* open = face(1);
        const uint8_t* locked = face(3);
        for (int c = 0; c < 3; ++c)
            if (c != t.channel) {
                // The bytes are promoted to int before the addition, so a channel near 255 does
                // not wrap around.
                EXPECT_GT(open[t.channel], open[c] + 40) << t.button << " channel " << c;
            }
        // The sum of three channels runs up to 765, so the margin of 120 asks for an average
        // difference of more than 40 per channel.
        EXPECT_GT(open[0] + open[1] + open[2], locked[0] + locked[1] + locked[2] + 120)
            << t.button << ": a locked tile is dimmed";
        // The next round clicks a theme card, so the screen has to be back at the cards first.
        Click("LevelBack");
        Frames(40);
    }
}

TEST_F(SelectionScreenshot, TheShowroomDrawsTheModelAndThePanels) {
    SceneManager::LoadScene("CoasterSelection");
    Frames(30);
    PngImage shot = Shot("coasters.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(shot.DistinctColours(0, 0, shot.width, shot.height), 150);
    Click("nextBtn");
    // Steps of 0.05 s cover the change to the next model in about 24 frames, where drawing at a
    // normal frame rate would need many more.
    platform->engine().RunSeconds(1.2f, 0.05f);
    PngImage second = Shot("coasters2.png");
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second.DistinctColours(0, 0, second.width, second.height), 150);
}

}  // namespace
