// Every screen of the game at four phone-like window shapes: every control and every text inside the
// window, clear of every other one and of every ad on screen. The ads of each format are put up over
// a screen and checked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/Replay.h"
#include "level/ReplayModule.h"
#include "level/RideStats.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindCoasterSlection.h"
#include "platform/render/Camera.h"
#include "platform/services/OnlineServices.h"
#include "platform/services/ads/LocalAdViews.h"
#include "platform/ui/Button.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/RideStatsUI.h"
#include "scenes/SceneRegistry.h"
#include "services/AdServicesFixture.h"
#include "services/RateScript.h"
#include "services/UpdatePrompt.h"
#include "support/ScreenLayout.h"
#include "scenes/WindowShapeFixture.h"

namespace {

using Shape = WindowShape;

// Walks the game into one state after another and checks the geometry of what is then on screen. A
// table row pairs a name with an opener that drives the fixture to a screen; the test runs the
// opener, confirms the active scene, takes a layout snapshot and reports the problems found in it.
// Two further suites reuse the fixture, one for the train seen through the HUD and one for
// resizing the window under an open screen. Fatal assertions inside openers and helpers leave just
// that function, so callers have to ask HasFatalFailure before going on.
class ScreenLayoutTest;

// The table is built before a fixture exists, so a row stores a function that receives the running
// test as an argument. The forward declaration above is enough for that signature.
struct ScreenCase {
    const char* name;
    // Compared with the active scene once the opener is done, so it names where the opener ends:
    // LevelCompleteWithRideStats starts out in InGame1 but has LevelComplete here.
    const char* scene;  // the scene the screen is part of
    std::function<void(ScreenLayoutTest&)> open;
    bool adsOnly = false;  // only the ads themselves are checked: no screen of the game shows them
};

// GoogleTest finds this by argument type when it prints a parameter; without it a row would show
// up as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The using lines republish protected members of the bases, because the openers in the table are
// lambdas outside the class and could not reach them otherwise. The parameter interface is added
// separately since the fixture base is already a test class.
class ScreenLayoutTest : public WindowShapeFixture,
                         public ::testing::WithParamInterface<std::tuple<ScreenCase, Shape>> {
public:
    using AdServicesFixture::facade;
    using AdServicesFixture::manager;
    using AdServicesFixture::net;
    using WindowShapeFixture::Settle;

    // GoogleTest sets the parameter before it constructs the fixture, so the shape can be read
    // here. The base needs it this early: it stores the screen size for the SetUp that follows.
    ScreenLayoutTest() : WindowShapeFixture(std::get<1>(GetParam())) {}

    // Runs from the base's SetUp, after the ad network is configured and before the ads start. It
    // replaces the base's smaller set of level scenes, since the table visits menus and selection
    // screens too.
    void RegisterScenes() override {
        MarlowindCoasterSlection::ForgetChoice();
        RegisterGameScenes();
    }
    // The coaster choice is static, so it is dropped at both ends of a test: one case cannot pass
    // its choice on to the next.
    void TearDown() override {
        MarlowindCoasterSlection::ForgetChoice();
        WindowShapeFixture::TearDown();
    }
    // Invokes the handler directly without a hit test, so a button reacts even when something lies
    // over it; overlap is left to the layout check. The two frames give the handler's changes time
    // to show.
    void Click(const char* name) {
        GameObject* b = GameObject::Find(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_NE(b->GetComponent<Button>(), nullptr) << name;
        b->GetComponent<Button>()->onClick.Invoke();
        Frames(2);
    }
    // The theme and level have to be stored before the scene opens. On a failed start the
    // assertion returns from this helper alone, so an opener that goes on to use the level must
    // check HasFatalFailure first.
    void OpenLevel(int level) {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        MarlowindLevelSelection::selectedLevel = level;
        Open("InGame1");
        // Stops at the first frame in which the game is active. The limit of 1500 frames turns a
        // level that never starts into a failed assertion instead of an endless loop.
        for (int i = 0; i < 1500 && !GameManager::gameIsActive; ++i) Frames(1);
        ASSERT_TRUE(GameManager::gameIsActive);
        Frames(kLatency + 3);
    }
    // A screen reached from the menu, with whatever banner the menu left up.
    void FromMenu(const std::string& scene) {
        // Settling on the menu first gives its banner time to load, so the next scene opens with
        // that banner already there.
        Open("Menu");
        Settle();
        Open(scene);
        Settle();
    }
    // A full-screen ad of this kind over the menu, its entrance played.
    void FullScreenAd(const std::function<void()>& show) {
        // Settle closes a full-screen ad it comes across, so it runs before the ad is shown and
        // must not be called afterwards. The show function may run frames of its own, for formats
        // that have to be loaded first.
        Open("Menu");
        Settle();
        show();
        for (int i = 0; i < 60 && !net->IsShowingFullScreen(); ++i) Frames(1);
        ASSERT_TRUE(net->IsShowingFullScreen());
        Frames(3);
    }
};

// Names become part of the test names, so they must be unique and made of letters, digits or
// underscores. The resize suite also looks rows up by name, and the ride suite borrows the first
// row as a filler.
const ScreenCase kScreens[] = {
    {"Splash", "Start", [](ScreenLayoutTest& t) {
         // Loads by index, not by name. The splash must still be the active scene when the two
         // seconds are over, because the test compares it with "Start".
         SceneManager::LoadScene(0);
         t.Seconds(2.0f);
     }},
    {"Menu", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
     }},
    {"MenuQuitPage", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         MarloWindMainMenu::instance->OnExitButtonClicked();
         t.Settle();
     }},
    {"MenuDailyBonus", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         MarloWindMainMenu::instance->DailyBonus();
         t.Settle();
     }},
    {"MenuFreeRewards", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         MarloWindMainMenu::instance->FreeRewards();
         t.Settle();
     }},
    {"MenuAbout", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         MarloWindMainMenu::instance->AboutUs();
         t.Settle();
     }},
    {"MenuRatePrompt", "Menu", [](ScreenLayoutTest& t) {
         // Set before the menu opens. The base's TearDown puts the count back to 0, so the prompt
         // does not leak into later cases.
         RateScript::rateCount = 1;
         t.Open("Menu");
         t.Settle();
     }},
    {"MenuUpdatePrompt", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         // The prompt has to be built before the facade can show it; the assertion ends the opener
         // if the build gives nothing.
         ASSERT_NE(BuildUpdatePrompt(*t.facade), nullptr);
         t.facade->ShowUpdatePopup();
         t.Frames(2);
     }},
    {"ConsentForm", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         // StartAds has already stored a consent choice, so the form is built directly here
         // instead of waiting for the start-up flow to ask.
         LocalAdViews::BuildConsentForm(*t.net, false);
         t.Frames(2);
     }},
    {"PermissionDialog", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         AndroidDevice& device = OnlineServices::Current()->device();
         // The mode must be Ask before the permission is requested. The assertion on the dialog
         // below proves that the request really put one up, or the plain menu would be measured in
         // its place.
         device.mode = AndroidDevice::PromptMode::Ask;
         device.RequestUserPermission("android.permission.POST_NOTIFICATIONS");
         t.Frames(2);
         ASSERT_NE(device.dialog(), nullptr);
     }},
    {"Settings", "Settings", [](ScreenLayoutTest& t) {
         t.Open("Settings");
         t.Settle();
     }},
    {"Intro", "Entro_00", [](ScreenLayoutTest& t) {
         PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
         t.Open("Entro_00");
         t.Seconds(10.5f);  // the skip control is up
         t.Frames(t.kLatency + 3);
     }},
    {"ThemeSelection", "LevelSelection", [](ScreenLayoutTest& t) {
         t.FromMenu("LevelSelection");
         t.Settle();
     }},
    {"LevelTiles", "LevelSelection", [](ScreenLayoutTest& t) {
         t.FromMenu("LevelSelection");
         t.Settle();
         // The tiles belong to the same scene as the theme choice, so the expected scene stays
         // LevelSelection after the click.
         t.Click("ClassicBtn");
         t.Settle();
     }},
    {"CoasterSelection", "CoasterSelection", [](ScreenLayoutTest& t) {
         PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
         t.FromMenu("CoasterSelection");
         t.Settle();
     }},
    {"Park", "Build", [](ScreenLayoutTest& t) {
         t.FromMenu("Build");
         t.Settle();
     }},
    {"LevelHud", "InGame1", [](ScreenLayoutTest& t) { t.OpenLevel(2); }},
    {"LevelPause", "InGame1", [](ScreenLayoutTest& t) {
         t.OpenLevel(2);
         // A fatal failure in OpenLevel returned from that helper only; without this check the
         // next line would use the game manager of a level that did not start.
         if (::testing::Test::HasFatalFailure()) return;
         GameManager::_instance->PauseGame();
         t.Settle();
     }},
    {"LevelComplete", "LevelComplete", [](ScreenLayoutTest& t) {
         GameManager::levelScore = 1400;
         t.Open("LevelComplete");
         t.Settle();
     }},
    {"LevelCompleteRatePrompt", "LevelComplete", [](ScreenLayoutTest& t) {
         RateScript::rateCount = 1;
         GameManager::levelScore = 1400;
         t.Open("LevelComplete");
         t.Settle();
     }},
    // The ride statistics' own panels: the G-meter on the HUD, the figures on both result screens and
    // the best times under the level tiles.
    {"LevelHudWithGMeter", "InGame1", [](ScreenLayoutTest& t) {
         // Stored before the level opens, so the setting is already there when the HUD is set up.
         PlayerPrefs::SetInt(RideStatsUI::kGMeterKey, 1);
         t.OpenLevel(2);
     }},
    {"LevelCompleteWithRideStats", "LevelComplete", [](ScreenLayoutTest& t) {
         t.OpenLevel(2);
         if (::testing::Test::HasFatalFailure()) return;
         t.Seconds(2.0f);
         // The end of the ride is reported to the recorder by hand after two seconds of riding, so
         // the case need not drive the whole track. The failed screen's case passes false instead.
         RideStatsRecorder::RideEnded(true);
         GameManager::levelScore = 1400;
         t.Open("LevelComplete");
         t.Settle();
         // The layout check alone would also pass with the panel missing, so its presence is
         // checked separately.
         EXPECT_NE(GameObject::Find("RideStatsPanel"), nullptr);
     }},
    // "Watch replay" takes a row of its own when the level's last ride was kept.
    {"LevelCompleteWithReplay", "LevelComplete", [](ScreenLayoutTest& t) {
         t.OpenLevel(2);
         if (::testing::Test::HasFatalFailure()) return;
         t.Seconds(2.0f);
         RideStatsRecorder::RideEnded(true);
         GameManager::levelScore = 1400;
         // The process id in the name keeps test processes running side by side out of each
         // other's folder.
         const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                           ("coaster-layout-replay-" + std::to_string(getpid()));
         Replay::Recording ride;
         ride.gameVersion = COASTER_VERSION;
         ride.frames.push_back({1.0f / 60.0f, 0, 0, 0});
         // Theme 1 and level 2 match what OpenLevel(2) stored, so the file is the last ride of the
         // level just played. One frame of 1/60 s is all the recording holds.
         ASSERT_TRUE(Replay::Save(Replay::LastFile(dir, 1, 2), ride));
         // The engine takes ownership and the returned pointer is just borrowed. The module must
         // be in place and pointed at the folder before the result screen opens.
         ReplayModule* replay = Engine::Current()->AddModule(std::make_unique<ReplayModule>());
         replay->dataDir = dir;
         t.Open("LevelComplete");
         t.Settle();
         EXPECT_NE(GameObject::Find("watchReplayBtn"), nullptr);
         EXPECT_NE(GameObject::Find("RideStatsPanel"), nullptr);
         // Removed last, after the screen has opened and the button has been looked for.
         std::filesystem::remove_all(dir);
     }},
    {"LevelFailedWithRideStats", "LevelFailed", [](ScreenLayoutTest& t) {
         t.OpenLevel(2);
         if (::testing::Test::HasFatalFailure()) return;
         t.Seconds(2.0f);
         RideStatsRecorder::RideEnded(false);
         t.Open("LevelFailed");
         t.Settle();
         EXPECT_NE(GameObject::Find("RideStatsPanel"), nullptr);
     }},
    {"LevelTilesWithBestTimes", "LevelSelection", [](ScreenLayoutTest& t) {
         for (int level = 1; level <= 3; ++level) {
             RideStats::Statistics s;
             // Gives the three levels different times: 51, 52 and 53 seconds.
             s.time = 50.0f + level;
             s.completed = true;
             RideStats::Keep(1, level, s);
         }
         PlayerPrefs::SetInt(PrefKeys::unlockLevels, 4);
         t.FromMenu("LevelSelection");
         t.Settle();
         t.Click("ClassicBtn");
         t.Settle();
         EXPECT_NE(GameObject::Find("BestTime1"), nullptr);
     }},
    {"LevelFailed", "LevelFailed", [](ScreenLayoutTest& t) {
         t.Open("LevelFailed");
         t.Settle();
     }},
    {"Loading", "Loading", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         MarlowindLoading::nextlevel = "LevelSelection";
         t.Open("Loading");
         // The loading operation appears some frames after the scene opens, so it is awaited for
         // up to 10 frames. It must be caught before it finishes, or the next scene would replace
         // the screen under test.
         for (int i = 0; i < 10 && !MarlowindLoading::instance->AsyncOperationObj; ++i) t.Frames(1);
         ASSERT_TRUE(MarlowindLoading::instance->AsyncOperationObj);
         MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;  // hold the screen
         t.Frames(t.kLatency + 3);
     }},
    // The banners no screen of the flow puts up, over the menu's own.
    {"TopRightAndCollapsibleBanners", "Menu", [](ScreenLayoutTest& t) {
         t.Open("Menu");
         t.Settle();
         t.facade->ShowTopRightBannerAd();
         t.facade->LoadCollapsibleBannerAd();
         // With a latency of 2 this is 9 frames, enough for both banner requests to be answered
         // before the snapshot.
         t.Frames(3 * t.kLatency + 3);
     },
     true},
    {"Interstitial", "Menu", [](ScreenLayoutTest& t) {
         t.FullScreenAd([&] { t.facade->ShowInterstitialAd(); });
     }},
    {"Rewarded", "Menu", [](ScreenLayoutTest& t) {
         t.FullScreenAd([&] { t.facade->ShowRewardAd(1); });
     }},
    {"RewardedInterstitial", "Menu", [](ScreenLayoutTest& t) {
         t.FullScreenAd([&] {
             // StartAds waits for the interstitial and rewarded loads, but not for this format, so
             // it is loaded here and given 2 * 2 + 3 = 7 frames to answer before it is shown.
             t.facade->LoadRewardedInterstitialAd();
             t.Frames(2 * t.kLatency + 3);
             t.facade->ShowRewardedInterstitialAd();
         });
     }},
    {"AppOpen", "Menu", [](ScreenLayoutTest& t) {
         t.FullScreenAd([&] {
             t.manager->appOpenLoading = true;  // off by default; this format must still lay out
             t.facade->RequestAppOpen();
             t.Frames(2 * t.kLatency + 3);
             t.facade->ShowAppOpenAd();
         });
     }},
};

TEST_P(ScreenLayoutTest, EveryControlAndTextInTheWindowAndClearOfEachOtherAndOfTheAds) {
    const ScreenCase& screen = std::get<0>(GetParam());
    screen.open(*this);
    // Stops when the opener gave up half way; the snapshot would otherwise describe some other
    // screen.
    if (HasFatalFailure()) return;
    ASSERT_EQ(Active(), screen.scene);
    const ScreenLayout::Snapshot shot = ScreenLayout::Take();
    if (screen.adsOnly) {
        // Guards the loop over the ads below, which would pass without checking anything if no ad
        // had come up.
        EXPECT_GE(shot.ads.size(), 2u);
    } else {
        // A blank screen has no overlaps and would pass the problem check, so an empty snapshot
        // counts as a failure.
        EXPECT_FALSE(shot.items.empty()) << "something to tap or read";
        const auto problems = ScreenLayout::Problems(shot);
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << ScreenLayout::Join(problems);
    }
    // Runs for both kinds of row. One pixel of slack absorbs rounding: in a 1280 pixel wide window
    // a right edge at 1281 still passes.
    for (const auto& [name, r] : shot.ads)
        EXPECT_TRUE(r.xMin() >= -1 && r.yMin() >= -1 && r.xMax() <= Screen::width + 1 &&
                    r.yMax() <= Screen::height + 1)
            << "the ad " << name << " leaves the window: " << ScreenLayout::Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Shape{1280, 720}, Shape{2400, 1080},
                                                              Shape{720, 1280}, Shape{1080, 2400})),
                         [](const auto& info) {
                             // The shape is part of the name because each row runs once per shape,
                             // giving names such as Menu_1280x720 and Menu_720x1280.
                             const Shape& s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

// In a ride the follow camera frames the train for the window's shape: the lead car in the window, and
// no car in view under a control of the HUD (the throttle least of all).
class ScreenLayoutRideTest : public ScreenLayoutTest {};

TEST_P(ScreenLayoutRideTest, TheTrainIsInViewAndNoControlCoversIt) {
    OpenLevel(2);
    if (HasFatalFailure()) return;
    Seconds(1.0f);
    Camera* cam = Camera::current();
    ASSERT_NE(cam, nullptr);
    const ScreenLayout::Snapshot shot = ScreenLayout::Take();
    int cars = 0;
    // Trains differ in length, so a number without a car is skipped, not failed.
    for (int i = 1; i <= 8; ++i) {
        GameObject* car = GameObject::Find("Cart" + std::to_string(i));
        if (!car) continue;
        ++cars;
        // Projects the car's position, a single point, so the test says nothing about the edges of
        // its body. A z of 0 or less means the point is not in front of the camera, where x and y
        // would mislead.
        const Vector3 p = cam->WorldToScreenPoint(car->transform()->position());
        const bool inWindow = p.z > 0 && p.x > 0 && p.y > 0 && p.x < Screen::width && p.y < Screen::height;
        // The chase camera rides above the last cars; the lead car is what the player steers by.
        if (i == 1) {
            EXPECT_TRUE(inWindow) << "the lead car in the window at " << p.x << ", " << p.y;
        }
        // Cars behind the camera or outside the window cannot be covered by a control.
        if (!inWindow) continue;
        for (const auto& it : shot.items) {
            if (it.control) {
                EXPECT_FALSE(it.rect.Contains(Vector2(p.x, p.y)))
                    << car->name << " under " << it.name << " at " << p.x << ", " << p.y;
            }
        }
    }
    // Without a single car found the loop would have checked nothing and still passed.
    EXPECT_GT(cars, 0);
}

// The row is a filler: the parameter type is inherited from the screen tests, but this test opens
// level 2 itself and never calls the row's opener. With one row, the shape alone makes the names
// unique.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutRideTest,
                         ::testing::Combine(::testing::Values(kScreens[0]),
                                            ::testing::Values(Shape{1280, 720}, Shape{2400, 1080},
                                                              Shape{720, 1280}, Shape{1080, 2400})),
                         [](const auto& info) {
                             const Shape& s = std::get<1>(info.param);
                             return std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

// Copies rows in the order of the names given. A name that matches no row adds nothing and raises
// no error, so the spelling must follow the table.
std::vector<ScreenCase> Pick(std::initializer_list<const char*> names) {
    std::vector<ScreenCase> out;
    for (const char* n : names)
        for (const ScreenCase& c : kScreens)
            if (std::string(c.name) == n) out.push_back(c);
    return out;
}

// The window turned or resized while a screen is up: the screen lays itself out again for each shape.
class ScreenLayoutResizeTest : public ScreenLayoutTest {};

TEST_P(ScreenLayoutResizeTest, FollowsTheWindowThroughEveryShape) {
    const ScreenCase& screen = std::get<0>(GetParam());
    screen.open(*this);
    if (HasFatalFailure()) return;
    // Starting from 1280x720, each step swaps between portrait and landscape, and the last returns
    // to the starting shape, so a layout that does not recover is noticed too.
    for (const Shape& s : {Shape{720, 1280}, Shape{2400, 1080}, Shape{1080, 2400}, Shape{1280, 720}}) {
        Screen::width = s.width;
        Screen::height = s.height;
        // Five frames for the new layout, without a full Settle: the entrance has already played.
        Frames(kLatency + 3);
        const auto problems = ScreenLayout::Problems(ScreenLayout::Take());
        EXPECT_TRUE(problems.empty()) << "after a resize to " << s.width << "x" << s.height << ":\n"
                                      << ScreenLayout::Join(problems);
    }
}

// One starting shape is enough, since the test walks through the others itself, and the screen's
// name alone keeps the test names unique.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutResizeTest,
                         ::testing::Combine(::testing::ValuesIn(Pick({"Menu", "Settings", "ThemeSelection",
                                                                      "LevelTiles", "CoasterSelection", "Park",
                                                                      "LevelHud", "LevelComplete"})),
                                            ::testing::Values(Shape{1280, 720})),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name); });

}  // namespace
