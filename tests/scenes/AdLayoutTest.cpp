// Screens that show the medium rectangle keep what the player taps and reads clear of it (and of the
// standard banner when that is up too), whatever the window's shape; so does the level under its
// full-width banner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"
#include "services/AdServicesFixture.h"
#include "services/RateScript.h"
#include "scenes/WindowShapeFixture.h"

namespace {

using Shape = WindowShape;

class AdLayoutTest;

// One row per screen: how to bring it up, which ads must then be showing, and what has to stay
// clear of them.
struct ScreenCase {
    const char* name;
    const char* scene;                        // the scene the screen is part of
    std::function<void(AdLayoutTest&)> open;  // leaves the screen up with its ads shown
    // Pointers to members, because the table is built before there is a manager. The test applies
    // them to the live one with manager->*view.
    std::vector<std::shared_ptr<BannerView> Adsetup2023::AdmobManager::*> ads;  // views up over the screen
    std::vector<const char*> taps;   // buttons the player must be able to reach
    std::vector<const char*> reads;  // other things that must stay in view
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class AdLayoutTest : public WindowShapeFixture,
                     public ::testing::WithParamInterface<std::tuple<ScreenCase, Shape>> {
public:
    using WindowShapeFixture::Settle;

    // googletest sets the parameter before it constructs the fixture, so GetParam can be used here
    // to choose the window's shape.
    AdLayoutTest() : WindowShapeFixture(std::get<1>(GetParam())) {}

    // Taps through the input system, so a covered button is not pressed as it would be by calling
    // its handler. Two frames let the tap take effect.
    bool TapName(const std::string& name) {
        const bool found = input().Tap(name);
        Frames(2);
        return found;
    }

    // Active creatives on the banner canvas, screen pixels.
    static std::vector<std::pair<std::string, Rect>> AdRects() {
        std::vector<std::pair<std::string, Rect>> out;
        GameObject* canvas = GameObject::Find("AdsBannerCanvas");
        if (!canvas) return out;
        for (Transform* t : canvas->transform()->children())
            if (t->gameObject()->activeSelf())
                if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
                    out.emplace_back(t->gameObject()->name, rt->GetWorldRect());
        return out;
    }

    // Buttons of the game's own screen a tap reaches when no ad is over them.
    static std::vector<Button*> ReachableButtons() {
        GameObject* adCanvas = GameObject::Find("AdsBannerCanvas");
        if (adCanvas) adCanvas->SetActive(false);
        std::vector<Button*> out;
        for (Button* b : FindObjectsOfType<Button>()) {
            if (!b->isActiveAndEnabled()) continue;
            auto* rt = b->GetComponent<RectTransform>();
            if (!rt) continue;
            // The button counts if a tap at its centre is handled by that same button. One behind
            // a dialog or another page resolves to something else and is left out.
            if (UIModule::HandlerFor(UIModule::Get()->Raycast(rt->GetWorldRect().center())) == b)
                out.push_back(b);
        }
        // The ads have to be back before the test goes on.
        if (adCanvas) adCanvas->SetActive(true);
        return out;
    }
};

// Returns quietly when the frames run out, so the caller has to check gameIsActive.
void WaitForPlay(AdLayoutTest& t, int maxFrames) {
    for (int i = 0; i < maxFrames && !GameManager::gameIsActive; ++i) t.Frames(1);
}

using Adsetup2023::AdmobManager;
const std::vector<std::shared_ptr<BannerView> AdmobManager::*> kMedium = {&AdmobManager::_mediumBannerView};
const std::vector<std::shared_ptr<BannerView> AdmobManager::*> kMediumAndBanner = {
    &AdmobManager::_mediumBannerView, &AdmobManager::_bannerView};

// A failed ASSERT returns from this function alone. Callers that go on to use the level have to
// check HasFatalFailure themselves.
void OpenLevel(AdLayoutTest& t) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    MarlowindLevelSelection::selectedLevel = 2;
    t.Open("InGame1");
    WaitForPlay(t, 900);
    ASSERT_TRUE(GameManager::gameIsActive);
}

// Each open function sets its statics before the scene loads and ends with enough frames for the
// ads to arrive.
const ScreenCase kScreens[] = {
    {"LevelComplete",
     "LevelComplete",
     [](AdLayoutTest& t) {
         GameManager::levelScore = 1400;
         t.Open("LevelComplete");
         t.Settle();
     },
     kMedium,
     {"homeBtn", "ReteyBtn", "continueBtn", "watchVideoBtn"},
     {"levelScoreTxt", "totalScoreTxt", "Stars", "Title"}},
    {"LevelFailed",
     "LevelFailed",
     [](AdLayoutTest& t) {
         t.Open("LevelFailed");
         t.Settle();
     },
     kMedium,
     {"homeBtn", "retryBtn", "watchVideoBtn"},
     {"totalScoreTxt", "totalCoinsTxt", "failCauseTxt", "Title"}},
    {"Settings",
     "Settings",
     [](AdLayoutTest& t) {
         t.Open("Settings");
         t.Settle();
     },
     kMediumAndBanner,
     {"LoadBack", "LoadHome", "music_Off", "OnLow", "OnMedium", "OnHigh"},
     {"SoundLabel", "QualityLabel", "Title"}},
    {"MenuQuitPage",
     "Menu",
     [](AdLayoutTest& t) {
         t.Open("Menu");
         t.Settle();  // the menu puts the standard banner up
         // Opens the page with a real tap, which also shows that the exit button is reachable with
         // the banner up.
         ASSERT_TRUE(t.TapName("OnExitButtonClicked"));
         t.Settle();
     },
     kMediumAndBanner,
     {"QuitYes", "QuitNo"},
     {"QuitTitle", "QuitText"}},
    {"Loading",
     "Loading",
     [](AdLayoutTest& t) {
         t.Open("Menu");  // the banner stays up from the menu
         t.Settle();
         MarlowindLoading::nextlevel = "LevelSelection";
         t.Open("Loading");
         for (int i = 0; i < 10 && !MarlowindLoading::instance->AsyncOperationObj; ++i) t.Frames(1);
         ASSERT_TRUE(MarlowindLoading::instance->AsyncOperationObj);
         MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;  // hold the screen
         // The ad's latency plus a few spare frames. Settle is not used, as the load is being
         // held.
         t.Frames(t.kLatency + 3);
     },
     kMediumAndBanner,
     {},
     {"fillBar", "progressTxt", "nextLevelTxt", "Title"}},
    {"LevelPausePage",
     "InGame1",
     [](AdLayoutTest& t) {
         OpenLevel(t);
         // If play never began there is nothing to pause, and tapping on would just add misleading
         // failures.
         if (::testing::Test::HasFatalFailure()) return;
         ASSERT_TRUE(t.TapName(LevelHud::pauseButton));
         t.Settle();
         ASSERT_TRUE(GameManager::gameIsPause);
     },
     kMedium,
     {"playBtn", "retryBtn", "homeBtn", "closePause", "SOUNDON"},
     {}},
    // The rating prompt shows the medium rectangle over the screen it comes up on.
    {"LevelCompleteRatePrompt",
     "LevelComplete",
     [](AdLayoutTest& t) {
         RateScript::rateCount = 1;
         t.Open("LevelComplete");
         t.Settle();
     },
     kMedium,
     {"SubmitRatingBtn", "RateNowBtn", "CloseRateBtn", "Star1", "Star5"},
     {"RateTitle", "RateText"}},
    {"MenuRatePrompt",
     "Menu",
     [](AdLayoutTest& t) {
         // Same prompt as in the row above, but here the menu's standard banner is up too, so both
         // ads have to be avoided.
         RateScript::rateCount = 1;
         t.Open("Menu");
         t.Settle();
     },
     kMediumAndBanner,
     {"SubmitRatingBtn", "RateNowBtn", "CloseRateBtn", "Star1", "Star5"},
     {"RateTitle", "RateText"}},
    // Not a medium rectangle screen: the full-width banner the level shows while the train runs.
    {"LevelHud",
     "InGame1",
     [](AdLayoutTest& t) {
         OpenLevel(t);
         t.Frames(t.kLatency + 3);
     },
     {&AdmobManager::_adaptiveBannerView},
     {"pauseBtn", "camBtn"},
     {"Timer"}},
};

TEST_P(AdLayoutTest, NothingToTapOrReadSitsUnderTheAds) {
    const ScreenCase& screen = std::get<0>(GetParam());
    screen.open(*this);
    // An ASSERT inside the open lambda leaves just the lambda, so its failure has to be picked up
    // here.
    if (HasFatalFailure()) return;
    ASSERT_EQ(Active(), screen.scene);

    // The ads this screen shows are up, where the network draws them.
    const auto ads = AdRects();
    // A view is matched to a drawn creative by size, within one pixel to allow for rounding. A
    // view that was never created counts as not shown.
    auto shown = [&](const std::shared_ptr<BannerView>& view) {
        if (!view) return false;
        for (const auto& [name, r] : ads)
            if (std::abs(r.width - view->GetWidthInPixels()) < 1.0f &&
                std::abs(r.height - view->GetHeightInPixels()) < 1.0f)
                return true;
        return false;
    };
    // This has to be an ASSERT: with no ads on screen the overlap checks below would pass without
    // testing anything.
    for (auto view : screen.ads) ASSERT_TRUE(shown(manager->*view)) << "the screen's banners are on screen";

    const auto reachable = ReachableButtons();
    for (const char* name : screen.taps) {
        bool found = false;
        // Compared by name over the whole list, since several buttons may share one.
        for (Button* b : reachable) found = found || b->gameObject()->name == name;
        EXPECT_TRUE(found) << name << " is on screen and takes taps";
    }
    // Covers each reachable button, not just those listed in the row, so a button added to a
    // screen later is checked as well.
    for (Button* b : reachable) {
        const Rect r = b->GetComponent<RectTransform>()->GetWorldRect();
        for (const auto& [ad, a] : ads)
            EXPECT_FALSE(r.Overlaps(a)) << b->gameObject()->name << " under " << ad;
    }
    // Texts and pictures take no taps, so they are looked up by name and judged by their rects
    // alone.
    for (const char* name : screen.reads) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        const Rect r = go->GetComponent<RectTransform>()->GetWorldRect();
        for (const auto& [ad, a] : ads) EXPECT_FALSE(r.Overlaps(a)) << name << " under " << ad;
        const Rect screenRect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
        // The lower-left corner goes through Contains, while the far edges are compared with <= so
        // that something ending exactly at the window's edge still passes.
        EXPECT_TRUE(screenRect.Contains(r.min()) && r.xMax() <= Screen::width && r.yMax() <= Screen::height)
            << name << " stays on screen: " << r;
    }
}

// Nine screens at four shapes make 36 tests, with names such as Settings_1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, AdLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Shape{1280, 720}, Shape{1920, 1080},
                                                              Shape{1024, 768}, Shape{800, 600})),
                         [](const auto& info) {
                             const Shape& s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
