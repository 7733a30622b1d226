// The screens that show the medium rectangle, drawn in a real window: the ad in its corner and every
// button the player needs drawn in full beside it. The first launch: the splash, then one dialog at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/services/OnlineServices.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "services/AdController.h"
#include "services/AdServices.h"
#include "services/AdmobManager.h"
#include "services/RateScript.h"
#include "support/PngImage.h"
#include "support/ScreenLayout.h"
#include "support/XvfbServer.h"

namespace {

// Packs a colour as 0xRRGGBB so that a scene's Image colour can be looked for in a screenshot.
// Each channel is clamped first, so it cannot spill into its neighbour, then rounded: 0.5 becomes
// 127.5 and so 128. Alpha is dropped.
uint32_t Hex(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

// Fixture for tests that look at real pixels. A test calls Open first, loads a scene, lets it come
// to rest with Settle, then takes a Shot and measures colours in it with ShareIn. Open resets the
// game's static state on the way in, and TearDown resets part of it again.
class AdLayoutScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        // Open may have given up before the platform was made, and TearDown still runs after a
        // skip, so the pointer can be null here. The window is a client of the X server, so the
        // platform has to go before xvfb.
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
        RateScript::rateCount = 0;
    }

    // A window of this size with the game's scenes and, unless `firstRun`, the ad services as the first
    // scene makes them (consent given in an earlier run).
    bool Open(int w, int h, bool firstRun = false) {
        PlayerPrefs::UseMemoryOnly();
        // These statics belong to the process, not to the platform, so values left by an earlier
        // test would otherwise show up in this one.
        MarlowindLoading::nextlevel.clear();
        GameManager::levelScore = 0;
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel =
            LevelthemPark::selectedLevel = 0;
        VideoController::skipSplash = false;
        Time::timeScale = 1.0f;
        RateScript::rateCount = 0;  // no rating prompt
        // The system's notification prompt is another test's subject.
        ServiceSettings::current().notificationPermission = "granted";
        xvfb = std::make_unique<XvfbServer>();
        if (!xvfb->Start("1920x1080x24")) return false;
        // SDL picks its video driver when video starts, so this has to be set before the Platform
        // is built. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, w, h});
        // A platform that came up headless has no window to take pictures of, so the caller skips
        // the test instead of failing it.
        if (platform->headless()) return false;
        net = &AdsModule::Get()->network();
        // Latency counted in frames makes an ad arrive at the same point of each run, however
        // slowly the software renderer draws.
        net->settings.latencyInFrames = true;
        net->settings.latencyFrames = 2;
        net->settings.interstitialSeconds = 0.5f;
        RegisterGameScenes();
        if (!firstRun) {
            // The choice is stored before the services are created, so they start with consent
            // already answered. A first run leaves out both steps.
            PlayerPrefs::SetInt(LocalAdNetwork::kConsentChoiceKey, 1);
            CreateAdServices();
            // Ten frames are well past the two-frame latency set above.
            Frames(10);
        }
        return true;
    }
    // Long frames keep the software-rendered run short.
    void Frames(int n) { platform->engine().RunFrames(n, 0.05f); }
    // Simulated time, not wall time: at 0.05 s a frame, two seconds take about 40 frames.
    void Seconds(float s) { platform->engine().RunSeconds(s, 0.05f); }
    // The entrance plays out; a full-screen ad it opened is closed like a player would.
    void Settle() {
        // Four rounds of 0.8 s give about 3.2 s of game time. The check comes after each round, so
        // an ad that opens late, or after another was closed, is still caught by a later round.
        for (int i = 0; i < 4; ++i) {
            Seconds(0.8f);
            if (net->IsShowingFullScreen()) net->CloseFullScreen();
        }
        Frames(4);
    }
    // Takes a picture of the current screen and loads it. The folder carries the process id, so
    // test processes running side by side do not overwrite each other's files. Callers check the
    // result with empty().
    PngImage Shot(const std::string& name) {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) / ("coaster_adlayout_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        // The request is made between frames, so frames have to be drawn before there is a file to
        // load.
        Frames(2);
        return PngImage::LoadKept(path, name);
    }
    // Share of the middle of a screen rect (pixels from the bottom-left) drawn in this colour.
    static double ShareIn(const PngImage& img, const Rect& r, uint32_t hex, float inset = 0.25f) {
        const float dx = r.width * inset, dy = r.height * inset;
        const int x0 = static_cast<int>(r.xMin() + dx), x1 = static_cast<int>(r.xMax() - dx);
        // Layout counts y upwards from the bottom while image rows count down from the top, so the
        // rect's top edge gives the first row. In a 720-high image a rect from y 100 to 200 with
        // the default inset covers y 125 to 175, which is rows 545 to 595.
        const int y0 = img.height - static_cast<int>(r.yMax() - dy),
                  y1 = img.height - static_cast<int>(r.yMin() + dy);
        // Clamped to the image, so for a rect partly outside the window just the visible part is
        // measured.
        return img.Share(std::max(0, x0), std::max(0, y0), std::min(img.width, x1), std::min(img.height, y1),
                         hex, 40);
    }
    // An unknown name gives a default Rect and no failure, so a caller that depends on the object
    // has to check for it separately.
    static Rect RectOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<RectTransform>()->GetWorldRect() : Rect();
    }
    // The medium rectangle in its corner, and each named button drawn in its own colour, not the ad's.
    void ExpectAdBesideButtons(const PngImage& img, const std::vector<const char*>& buttons) {
        ASSERT_FALSE(img.empty());
        auto* m = Adsetup2023::AdmobManager::instance;
        ASSERT_TRUE(m && m->_mediumBannerView);
        // Pixels per unit of the 300 x 250 creative. A view 500 pixels high gives k = 2 and a rect
        // of 600 x 500 with its corner at the window's bottom left.
        const float k = m->_mediumBannerView->GetHeightInPixels() / 250.0f;
        const Rect medium(0, 0, 300 * k, 250 * k);
        EXPECT_GT(ShareIn(img, medium, 0xE76F51, 0.1f), 0.4) << "the medium rectangle, bottom left";
        for (const char* name : buttons) {
            GameObject* go = GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            const Rect r = RectOf(name);
            EXPECT_FALSE(r.Overlaps(medium)) << name;
            // Pill buttons draw a "Face" over a clear hit area.
            Transform* face = go->transform()->Find("Face");
            const Image* drawn = (face ? face->gameObject() : go)->GetComponent<Image>();
            // The expected colour is read from the live Image, so recolouring a button in the
            // scene does not break the test. Asking for 0.4 and not the whole area leaves room for
            // a label or icon on top.
            EXPECT_GT(ShareIn(img, r, Hex(drawn->color)), 0.4) << name << " drawn in full";
        }
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
    // Borrowed from the ads module, not owned. Open sets it, so it must not be used before a
    // successful Open.
    LocalAdNetwork* net = nullptr;
};

// A macro because GTEST_SKIP returns from the function it is written in, which has to be the test
// body itself. The variable arguments let a test leave out firstRun.
#define OPEN_OR_SKIP(...) \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no X server or no GL window on it"

TEST_F(AdLayoutScreenshotTest, LevelCompleteAt1280x720) {
    OPEN_OR_SKIP(1280, 720);
    // Set after Open, which zeroes the score, and before the scene loads.
    GameManager::levelScore = 1400;
    SceneManager::LoadScene("LevelComplete");
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_complete_1280x720.png"),
                          {"homeBtn", "ReteyBtn", "continueBtn", "watchVideoBtn"});
}

TEST_F(AdLayoutScreenshotTest, LevelFailedAt800x600) {
    OPEN_OR_SKIP(800, 600);
    SceneManager::LoadScene("LevelFailed");
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_failed_800x600.png"), {"homeBtn", "retryBtn", "watchVideoBtn"});
}

TEST_F(AdLayoutScreenshotTest, SettingsWithBothBannersAt1024x768) {
    OPEN_OR_SKIP(1024, 768);
    SceneManager::LoadScene("Settings");
    Settle();
    const PngImage img = Shot("adlayout_settings_1024x768.png");
    ExpectAdBesideButtons(img, {"LoadBack", "LoadHome", "music_Off", "OnLow", "OnMedium", "OnHigh"});
    // The same scaling for the 320 x 50 banner. A view 100 pixels high gives k = 2, so in this
    // window the rect is 640 x 100 with its left edge at (1024 - 640) / 2 = 192 and its bottom at
    // 768 - 100 = 668.
    const float k = Adsetup2023::AdmobManager::instance->_bannerView->GetHeightInPixels() / 50.0f;
    const Rect banner((img.width - 320 * k) * 0.5f, img.height - 50 * k, 320 * k, 50 * k);
    EXPECT_GT(ShareIn(img, banner, 0x2A9D8F, 0.1f), 0.4) << "the standard banner, top centre";
}

TEST_F(AdLayoutScreenshotTest, QuitPageAt1920x1080) {
    OPEN_OR_SKIP(1920, 1080);
    SceneManager::LoadScene("Menu");
    Settle();
    ASSERT_NE(MarloWindMainMenu::instance, nullptr);
    // Calls the handler directly, so this test does not depend on the exit button being reachable.
    // The second Settle lets the quit page finish opening.
    MarloWindMainMenu::instance->OnExitButtonClicked();
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_quit_1920x1080.png"), {"QuitYes", "QuitNo"});
}

TEST_F(AdLayoutScreenshotTest, PausePageAt1024x768) {
    OPEN_OR_SKIP(1024, 768);
    // The choice of theme and level lives in the prefs and in a static, and Open has cleared both,
    // so they are filled in before the level loads.
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    MarlowindLevelSelection::selectedLevel = 2;
    SceneManager::LoadScene("InGame1");
    // Waits at most 400 frames, which is 20 s of game time. The loop also ends on a timeout, so
    // the assertion after it tells the two apart.
    for (int i = 0; i < 400 && !GameManager::gameIsActive; ++i) Frames(1);
    ASSERT_TRUE(GameManager::gameIsActive);
    ASSERT_TRUE(GameManager::_instance);
    GameManager::_instance->PauseGame();
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_pause_1024x768.png"),
                          {"playBtn", "retryBtn", "homeBtn", "closePause", "SOUNDON"});
}

TEST_F(AdLayoutScreenshotTest, LoadingAt1920x1080) {
    OPEN_OR_SKIP(1920, 1080);
    MarlowindLoading::nextlevel = "LevelSelection";
    SceneManager::LoadScene("Loading");
    // The load operation may not exist on the first frame. It has to be caught before it finishes,
    // or the next scene would replace the screen under test.
    for (int i = 0; i < 10 && !(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
         ++i)
        Frames(1);
    ASSERT_TRUE(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
    MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;  // hold the screen
    // Longer than the ad latency, so the medium rectangle has time to arrive while the screen is
    // held.
    Frames(8);
    const PngImage img = Shot("adlayout_loading_1920x1080.png");
    // No buttons on this screen, so the empty list leaves just the ad's own colour to check.
    ExpectAdBesideButtons(img, {});
    const float k = Adsetup2023::AdmobManager::instance->_mediumBannerView->GetHeightInPixels() / 250.0f;
    const Rect bar = RectOf("fillBar");
    EXPECT_FALSE(bar.Overlaps(Rect(0, 0, 300 * k, 250 * k)));
    EXPECT_GT(ShareIn(img, bar, 0xF4C542, 0.1f), 0.5) << "the progress bar fills in gold";
}

// The first launch as the player sees it: the title sequence with nothing over it, then the dialog asked
// for first, then, once it is answered, the next one.
TEST_F(AdLayoutScreenshotTest, FirstLaunchShowsTheSplashThenOneDialogThenTheNext) {
    OPEN_OR_SKIP(1280, 720, true);
    // Puts the setting back on every way out of the test, including the early return of a failed
    // ASSERT.
    struct Restore {
        std::string was = ServiceSettings::current().notificationPermission;
        ~Restore() { ServiceSettings::current().notificationPermission = was; }
    } restore;
    // Open has just set this to "granted", so the change has to come after it and before the first
    // scene loads.
    ServiceSettings::current().notificationPermission = "ask";
    ASSERT_NE(OnlineServices::Current(), nullptr);
    OnlineServices::Current()->device().mode = AndroidDevice::PromptMode::Ask;
    SceneManager::LoadScene(0);
    // The form is waiting once the network has it ready, which is not the same as being shown.
    // Reaching this state first proves that the splash is really holding it back.
    for (int i = 0; i < 60 && !net->IsConsentFormWaiting(); ++i) Frames(1);
    ASSERT_TRUE(net->IsConsentFormWaiting());
    Seconds(2.0f);  // the splash's logo is up by now
    const PngImage splash = Shot("firstlaunch_1_splash.png");
    ASSERT_FALSE(splash.empty());
    // No frames run between the screenshot and these checks, so they describe the same moment as
    // the picture.
    EXPECT_EQ(GameObject::Find("PermissionDialog"), nullptr);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(GameObject::Find("PermissionPanel"), nullptr) << "nothing over the title sequence";

    // Up to 20 s of game time for the title sequence to end and the first dialog to appear. The
    // extra second afterwards lets the dialog finish coming in.
    for (int i = 0; i < 400 && !GameObject::Find("PermissionPanel"); ++i) Frames(1);
    Seconds(1.0f);
    const PngImage first = Shot("firstlaunch_2_permission.png");
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(net->IsConsentFormShown()) << "one dialog at a time";
    EXPECT_GT(ShareIn(first, RectOf("PermissionPanel"), 0xF5F5F7, 0.3f), 0.6) << "the dialog's panel";
    EXPECT_GT(ShareIn(first, RectOf("PermissionAllow"), 0x3BB273), 0.5) << "its allow button";

    GameObject* allow = GameObject::Find("PermissionAllow");
    ASSERT_NE(allow, nullptr);
    // Answers the first dialog without a pointer tap. The consent form is expected within the next
    // three frames.
    allow->GetComponent<Button>()->onClick.Invoke();
    Frames(3);
    ASSERT_TRUE(net->IsConsentFormShown());
    const PngImage second = Shot("firstlaunch_3_consent.png");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(GameObject::Find("PermissionPanel"), nullptr);
    EXPECT_GT(ShareIn(second, RectOf("ConsentPanel"), 0xF8F9FA, 0.3f), 0.6) << "the consent panel, unobscured";
    EXPECT_GT(ShareIn(second, RectOf("ConsentAccept"), 0x1A73E8), 0.5) << "its consent button";
}

// Each screen drawn in a real window of a phone's shape, with the ads a player meets on the way, passes
// the layout check there too (the screenshots are what the player sees).
struct Shape {
    int width, height;  // window pixels
};

// Declared early because the two types need each other: a screen's open function takes the
// fixture, and the fixture's parameter contains a screen.
class WindowedScreens;
struct WindowedScreen {
    // Goes into both the test name and the screenshot's file name, so it has to be unique and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(WindowedScreens&)> open;
};

// Runs one screen at one window shape. The helpers are made public because the table's lambdas are
// not members and could not call them otherwise.
class WindowedScreens : public AdLayoutScreenshotTest,
                        public ::testing::WithParamInterface<std::tuple<WindowedScreen, Shape>> {
public:
    using AdLayoutScreenshotTest::Frames;
    using AdLayoutScreenshotTest::Seconds;
    using AdLayoutScreenshotTest::Settle;
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
        Settle();
    }
    // Visits the menu first, so the screen is reached with whatever the menu has left up, as it is
    // for a player.
    void FromMenu(const std::string& scene) {
        Load("Menu");
        Load(scene);
    }
    // Starts a level and waits for play to begin. It does not fail on a timeout, so the screen is
    // then checked in whatever state it reached.
    void Ride() {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
        MarlowindLevelSelection::selectedLevel = 2;
        SceneManager::LoadScene("InGame1");
        for (int i = 0; i < 400 && !GameManager::gameIsActive; ++i) Frames(1);
        Frames(4);
    }
    bool OpenWindow(int w, int h) { return Open(w, h); }
};

// googletest finds this by argument type and prints the name in place of the raw bytes of the
// parameter. It has to stay in the type's namespace.
void PrintTo(const WindowedScreen& s, std::ostream* os) {
    *os << s.name;
}

// Each entry brings its screen up after OpenWindow has reset the game's state, so anything it
// needs, such as a score or a theme, is set before its scene loads.
const WindowedScreen kWindowed[] = {
    {"splash",
     [](WindowedScreens& t) {
         SceneManager::LoadScene(0);
         // No Settle here: it would run past the moment wanted, with the title sequence still up.
         t.Seconds(2.0f);
     }},
    {"menu", [](WindowedScreens& t) { t.Load("Menu"); }},
    {"dailybonus",
     [](WindowedScreens& t) {
         t.Load("Menu");
         MarloWindMainMenu::instance->DailyBonus();
         t.Settle();
     }},
    {"settings", [](WindowedScreens& t) { t.FromMenu("Settings"); }},
    {"intro",
     [](WindowedScreens& t) {
         PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
         t.Load("Entro_00");
     }},
    {"worlds", [](WindowedScreens& t) { t.FromMenu("LevelSelection"); }},
    {"levels",
     [](WindowedScreens& t) {
         t.FromMenu("LevelSelection");
         GameObject::Find("ClassicBtn")->GetComponent<Button>()->onClick.Invoke();
         t.Settle();
     }},
    {"coasters",
     [](WindowedScreens& t) {
         PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
         t.FromMenu("CoasterSelection");
     }},
    {"park", [](WindowedScreens& t) { t.FromMenu("Build"); }},
    {"ride", [](WindowedScreens& t) { t.Ride(); }},
    {"pause",
     [](WindowedScreens& t) {
         t.Ride();
         if (GameManager* gm = GameManager::_instance) gm->PauseGame();
         t.Settle();
     }},
    {"complete",
     [](WindowedScreens& t) {
         GameManager::levelScore = 1400;
         t.Load("LevelComplete");
     }},
    {"rating",
     [](WindowedScreens& t) {
         // Open leaves this at 0, which keeps the prompt away; 1 lets it come up over the screen.
         RateScript::rateCount = 1;
         t.Load("LevelFailed");
     }},
    {"failed", [](WindowedScreens& t) { t.Load("LevelFailed"); }},
    {"loading",
     [](WindowedScreens& t) {
         MarlowindLoading::nextlevel = "LevelSelection";
         SceneManager::LoadScene("Loading");
         for (int i = 0; i < 10 && !(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
              ++i)
             t.Frames(1);
         if (MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj)
             MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;
         t.Frames(8);
     }},
};

TEST_P(WindowedScreens, DrawnInAPhoneShapedWindowPassesTheLayoutCheck) {
    const auto& [screen, shape] = GetParam();
    if (!OpenWindow(shape.width, shape.height)) GTEST_SKIP() << "no X server or no GL window on it";
    screen.open(*this);
    const std::string file = std::string("screen_") + screen.name + "_" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ".png";
    // EXPECT and not ASSERT, so a failed screenshot does not stop the layout check, which reads
    // the live scene and not the picture.
    EXPECT_FALSE(Shot(file).empty());
    const auto problems = ScreenLayout::Problems(ScreenLayout::Take());
    EXPECT_TRUE(problems.empty()) << ScreenLayout::Join(problems);
}

// An empty list selects the whole table. Otherwise entries are matched by name and keep the
// table's order, and a name that matches nothing is dropped without an error.
std::vector<WindowedScreen> Windowed(std::initializer_list<const char*> names) {
    std::vector<WindowedScreen> out;
    for (const WindowedScreen& s : kWindowed)
        if (names.size() == 0 || std::find_if(names.begin(), names.end(), [&](const char* n) {
                                     // Made into a string so that the text is compared; two char
                                     // pointers would compare addresses.
                                     return std::string(n) == s.name;
                                 }) != names.end())
            out.push_back(s);
    return out;
}

// Gives names such as menu_720x1280. googletest needs them unique within the suite and without
// characters such as dashes or spaces.
std::string WindowedName(const ::testing::TestParamInfo<std::tuple<WindowedScreen, Shape>>& info) {
    const Shape& s = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(s.width) + "x" +
           std::to_string(s.height);
}

INSTANTIATE_TEST_SUITE_P(Portrait, WindowedScreens,
                         ::testing::Combine(::testing::ValuesIn(Windowed({})),
                                            ::testing::Values(Shape{720, 1280})),
                         WindowedName);
// The screens whose layout changed, as a wide window shows them.
INSTANTIATE_TEST_SUITE_P(Landscape, WindowedScreens,
                         ::testing::Combine(::testing::ValuesIn(Windowed({"menu", "dailybonus", "worlds", "levels",
                                                                          "coasters", "park"})),
                                            ::testing::Values(Shape{1280, 720})),
                         WindowedName);

}  // namespace
