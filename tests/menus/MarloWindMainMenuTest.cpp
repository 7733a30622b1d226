// The main menu: entry rules, the pages, the buttons' destinations, music and the back key.
#include <gtest/gtest.h>

#include <optional>

#include "level/PrefKeys.h"
#include "menus/MarlowindGame_Settings.h"
#include "menus/MenuMusic.h"
#include "menus/MenuTestFixture.h"
#include "menus/NavigateBack.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Shared access to the open menu. Both helpers go through the menu's static instance, so they may
// only be used after the Menu scene has been opened.
class MainMenuTest : public MenuTestFixture {
protected:
    MarloWindMainMenu* menu() const { return MarloWindMainMenu::instance; }
    // The first 3D object stands for the whole background in most checks. at() throws if the list
    // is empty, where [] would be undefined behaviour.
    GameObject* Backdrop() const { return menu()->objects3d.at(0).get(); }
};

// Unlock rule when the menu opens. -1 leaves a key absent.
struct UnlockCase {
    int unlockLevels, unlockLevelsMountain, selectTheme, unlockTheme;
    int expected;  // -1: still absent
};
class MenuUnlockTest : public MainMenuTest, public ::testing::WithParamInterface<UnlockCase> {};

// The rows fit two steps run in order. If theme 1 has a count of at least 3 and the current theme
// is not below the unlocked one, the unlock becomes 2. If the same holds for the mountain theme,
// it becomes 3. The second step sees the result of the first: with 3, 3, 3, 3 the value goes from
// 3 to 2 and back to 3.
TEST_P(MenuUnlockTest, EntryAppliesTheThemeUnlockRule) {
    const UnlockCase& c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, c.unlockLevels);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelsMountain, c.unlockLevelsMountain);
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, c.selectTheme);
    // Only this key can be left out. The other three are written in every row, even when their
    // value is 0.
    if (c.unlockTheme >= 0) PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, c.unlockTheme);
    Open("Menu");
    ASSERT_NE(menu(), nullptr);
    // Checking the value alone would not do here, since an absent key and a stored 0 both read as
    // 0.
    if (c.expected < 0)
        EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Unlock_Theme));
    else
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Unlock_Theme), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, MenuUnlockTest,
    ::testing::Values(
        //        levels mountain theme unlock -> expected
        UnlockCase{3, 0, 1, 1, 2},    // two theme-1 levels done: theme 2 opens
        UnlockCase{2, 0, 1, 1, 1},    // one done: nothing yet
        UnlockCase{3, 5, 1, 2, 2},    // current theme below the unlocked one: nothing moves
        UnlockCase{3, 3, 2, 2, 3},    // playing theme 2 with three of its levels open: theme 3
        UnlockCase{3, 3, 3, 3, 3},    // lowered to 2, raised back to 3 in the same pass
        UnlockCase{3, 0, 3, 3, 2},    // theme 3 current but theme 2 short of three: lowered to 2
        UnlockCase{0, 3, 1, 1, 3},    // the second rule alone
        UnlockCase{3, 0, 0, -1, 2},   // fresh store: absent reads 0, so theme 0 qualifies
        UnlockCase{0, 0, 1, -1, -1})  // nothing qualifies: the key is not created
);

TEST_F(MainMenuTest, EntrySetsTheFrameRateAndSlidesTheTitleIn) {
    // Set to another value first, so that the number read after opening must come from the menu.
    Application::targetFrameRate = -1;
    Open("Menu");
    EXPECT_EQ(Application::targetFrameRate, 600);
    GameObject* title = menu()->title.get();
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->transform()->position().y, -100.0f) << "the title starts low";
    // Halfway through the half-second slide the title must be on its way, neither back at the
    // start nor already at its place.
    Seconds(0.25f);
    const float mid = title->transform()->position().y;
    EXPECT_GT(mid, -152.0f);
    EXPECT_LT(mid, 0.0f);
    // Together with the first wait this makes 0.55 s, just past the end of the slide.
    Seconds(0.3f);
    EXPECT_NEAR(title->transform()->position().y, 0.0f, 1e-3f) << "back at its place after 0.5 s";
}

TEST_F(MainMenuTest, ShowsTheCoinBalanceEveryFrame) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 12345);
    Open("Menu");
    ASSERT_NE(menu()->totalCoinsTxt.get(), nullptr);
    EXPECT_EQ(menu()->totalCoinsTxt->text, "12345");
    // Changed behind the menu's back, with no call to it. One frame is enough for the new text, so
    // the menu reads the store again while it is open.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 70);
    Frames(1);
    EXPECT_EQ(menu()->totalCoinsTxt->text, "70");
    EXPECT_NE(GameObject::Find("CoinIcon"), nullptr);
}

TEST_F(MainMenuTest, ANegativeStoredBalanceShowsAsZero) {
    // The stored number is far below zero, yet the label must read 0 and show no minus sign.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, -2147483296);
    Open("Menu");
    ASSERT_NE(menu()->totalCoinsTxt.get(), nullptr);
    EXPECT_EQ(menu()->totalCoinsTxt->text, "0");
}

TEST_F(MainMenuTest, QuitPageOpensByScaleAndClosesAgain) {
    Open("Menu");
    Image* quit = menu()->quitPage.get();
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->gameObject()->activeInHierarchy()) << "not visible when the menu opens";
    Seconds(1.0f);  // the buttons have dropped in
    ASSERT_TRUE(input().Tap("OnExitButtonClicked"));
    Frames(1);
    EXPECT_TRUE(quit->gameObject()->activeInHierarchy());
    // The page is shown and hidden through its scale: 1 when open and 0 when closed. Being active
    // is therefore not enough to tell whether the player can see it.
    EXPECT_FLOAT_EQ(quit->transform()->localScale.x, 1.0f);
    EXPECT_FALSE(Backdrop()->activeSelf()) << "the 3D background hides behind the page";
    ASSERT_TRUE(input().Tap("QuitNo"));
    Frames(1);
    EXPECT_FLOAT_EQ(quit->transform()->localScale.x, 0.0f);
    EXPECT_TRUE(Backdrop()->activeSelf());
    EXPECT_FALSE(Application::quitRequested());

    // The second round shows that closing leaves the page usable: its scale must return from 0 to
    // 1 and its buttons must take taps again.
    ASSERT_TRUE(input().Tap("OnExitButtonClicked"));
    Frames(1);
    EXPECT_FLOAT_EQ(quit->transform()->localScale.x, 1.0f);
    ASSERT_TRUE(input().Tap("QuitYes"));
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuTest, QuitPageTakesTapsAwayFromTheMenuBehind) {
    Open("Menu");
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap("OnExitButtonClicked"));
    Frames(1);
    // The Play button is under the page's dimmer.
    auto point = ScriptedInputBackend::ScreenPointOf("LoadOnPlay");
    ASSERT_TRUE(point.has_value());
    // The tap is given by position and not by the button's name, so whatever lies on top at that
    // spot receives it.
    input().TapAt(*point);
    // Leaves time for a scene change to show, in case the tap did reach the Play button.
    Seconds(0.3f);
    EXPECT_EQ(Active(), "Menu");
}

// The button string is used as the name of the menu method to call, and the page string as the
// name of the object that must become active.
struct PageCase {
    const char* button;
    const char* page;
};
class MenuPageTest : public MainMenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuPageTest, OpeningHidesTheBackgroundAndBackOnRestoresIt) {
    Open("Menu");
    Seconds(1.0f);
    // Calls the method by name without a tap. The result says whether anything handled the name,
    // so a misspelt row fails here and not in a later check.
    ASSERT_TRUE(menu()->SendMessage(GetParam().button));
    Frames(1);
    EXPECT_FALSE(Backdrop()->activeSelf());
    EXPECT_TRUE(IsActive(GetParam().page));
    menu()->BackON();
    Frames(1);
    // Opening is checked on the first background object only, but BackON must restore every one of
    // them.
    for (auto& o : menu()->objects3d) EXPECT_TRUE(o->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Pages, MenuPageTest,
                         ::testing::Values(PageCase{"DailyBonus", "dailybonuspage"},
                                           PageCase{"FreeRewards", "freerewardspage"},
                                           PageCase{"AboutUs", "aboutuspage"}));

TEST_F(MainMenuTest, AboutPageCloseHidesItAndBringsTheBackgroundBack) {
    Open("Menu");
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap("AboutUs"));
    Seconds(0.6f);  // the panel pops in
    ASSERT_TRUE(IsActive("aboutuspage"));
    ASSERT_TRUE(input().Tap("AboutClose"));
    Frames(1);
    EXPECT_FALSE(IsActive("aboutuspage"));
    EXPECT_TRUE(Backdrop()->activeSelf());
}

// Every operation that clicks, by name.
class MenuClickTest : public MainMenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuClickTest, ClicksOnlyWhileSoundIsOn) {
    Open("Menu");
    // A click left over from earlier would make the next check pass for nothing, so silence is
    // confirmed first in both halves.
    ASSERT_FALSE(ClickPlaying());
    ASSERT_TRUE(menu()->SendMessage(GetParam()));
    EXPECT_TRUE(ClickPlaying()) << "sound on";

    // A soundKey of 1 means sound off; 0 or an absent key means on. The menu is opened again so
    // that the second half starts without the click of the first.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Open("Menu");
    ASSERT_FALSE(ClickPlaying());
    ASSERT_TRUE(menu()->SendMessage(GetParam()));
    EXPECT_FALSE(ClickPlaying()) << "sound off";
}

INSTANTIATE_TEST_SUITE_P(Operations, MenuClickTest,
                         ::testing::Values("LoadOnPlay", "LoadOnSettings", "DailyBonus", "FreeRewards",
                                           "AboutUs", "MoreGames", "Rate_US", "Achievement", "LeaderBoard"));

struct DestinationCase {
    const char* button;
    const char* scene;
    float notBefore;  // s the load waits
};
class MenuDestinationTest : public MainMenuTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(MenuDestinationTest, ButtonLeadsToItsScene) {
    Open("Menu");
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap(GetParam().button));
    Frames(2);  // the tap, and the frame a load at once happens in
    // notBefore is not measured exactly. It only selects the rows in which the menu must still be
    // showing two frames after the tap; Build, with 0, may already have loaded.
    if (GetParam().notBefore > 0.05f) {
        EXPECT_EQ(Active(), "Menu") << "the fade plays first";
    }
    EXPECT_TRUE(RunUntilScene(GetParam().scene, 30));
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuDestinationTest,
                         ::testing::Values(DestinationCase{"LoadOnPlay", "LevelSelection", 0.1f},
                                           DestinationCase{"LoadOnSettings", "Settings", 0.1f},
                                           DestinationCase{"BuildEnvironment", "Build", 0.0f}));

TEST_F(MainMenuTest, StoreButtonsOpenTheConfiguredPages) {
    // The links are replaced before the menu opens, so the test does not depend on when the menu
    // reads them.
    StoreLinks::current().gamePage = "https://example.test/game";
    StoreLinks::current().developerPage = "https://example.test/dev";
    Open("Menu");
    Seconds(2.5f);  // the small row slides in last
    ASSERT_TRUE(input().Tap("Rate_US"));
    ASSERT_TRUE(input().Tap("MoreGames"));
    Frames(1);
    // Comparing the whole list checks three things at once: the order of the taps, the right page
    // for each button, and no page opened twice.
    EXPECT_EQ(openedUrls(),
              (std::vector<std::string>{"https://example.test/game", "https://example.test/dev"}));
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(MainMenuTest, FillAmountHandsALevelSelectionLoadOverOnlyWhenFull) {
    Open("Menu");
    menu()->FillAmountValue(0.5f);
    // These frames give a load the chance to start, so staying on the menu shows that a half-full
    // bar does not trigger one.
    Frames(3);
    EXPECT_FLOAT_EQ(menu()->loadingBg->fillAmount(), 0.5f);
    EXPECT_EQ(Active(), "Menu");
    menu()->FillAmountValue(1.0f);
    EXPECT_FLOAT_EQ(menu()->loadingBg->fillAmount(), 1.0f);
    EXPECT_TRUE(RunUntilScene("LevelSelection", 60));
}

TEST_F(MainMenuTest, FadeButtonsMakesTheirGroupsOpaque) {
    Open("Menu");
    // With an empty list both loops would do nothing and the test would pass without checking a
    // single button.
    ASSERT_FALSE(menu()->fadeButtons.empty());
    // Made nearly transparent first, so that an alpha of 1 afterwards can only come from
    // FadeButtons.
    for (auto& b : menu()->fadeButtons) b->GetComponent<CanvasGroup>()->alpha = 0.2f;
    menu()->FadeButtons();
    for (auto& b : menu()->fadeButtons) EXPECT_FLOAT_EQ(b->GetComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(MainMenuTest, BackKeyDoesNothingOnTheMenu) {
    Open("Menu");
    Seconds(1.0f);
    input().TapKey(KeyCode::Escape);
    Frames(30);
    auto* back = FindObjectOfType<NavigateBack>();
    ASSERT_NE(back, nullptr);
    // Without this count the test would also pass if the key had never arrived, since everything
    // after it checks that nothing changed.
    EXPECT_EQ(back->backPresses, 1) << "the key reached the screen";
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(menu()->quitPage->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Backdrop()->activeSelf());
}

TEST_F(MainMenuTest, MusicPlaysLoopedAndStartsMutedWhenSoundIsOff) {
    Open("Menu");
    GameObject* music = GameObject::Find("MenuSoundBg");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->mute);
    // Loading does not keep the music, unlike Settings, so the object must be gone one frame after
    // the change.
    Open("Loading");
    Frames(1);
    EXPECT_EQ(GameObject::Find("MenuSoundBg"), nullptr) << "the music ends when the menus are left";

    // The key is set before the menu opens, so this covers the muting done at the start, not a
    // change made while the music plays.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Open("Menu");
    music = GameObject::Find("MenuSoundBg");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->mute);
}

TEST_F(MainMenuTest, MusicCarriesOnFromTheMenuIntoSettingsAndBack) {
    Open("Menu");
    GameObject* music = GameObject::Find("MenuSoundBg");
    ASSERT_NE(music, nullptr);
    // The instance id identifies the object itself. A newly created MenuSoundBg would have the
    // same name but a different id.
    const int id = music->GetInstanceID();
    Seconds(1.0f);
    const float played = music->GetComponent<AudioSource>()->time();
    Open("Settings");
    Frames(2);
    GameObject* again = GameObject::Find("MenuSoundBg");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), id) << "the same music, not a new start";
    // The playing time must not fall back either, which would mean that the same object had
    // started its track again.
    EXPECT_GE(again->GetComponent<AudioSource>()->time(), played);
    Open("Menu");
    Frames(2);
    ASSERT_NE(GameObject::Find("MenuSoundBg"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuSoundBg")->GetInstanceID(), id);
    // Going back to the menu must not leave a second music object beside the one that was carried
    // over.
    EXPECT_EQ(FindObjectsOfType<MenuMusic>(true).size(), 1u);
}

TEST_F(MainMenuTest, ButtonsDropInOneAfterAnother) {
    Open("Menu");
    EXPECT_FALSE(IsActive("LoadOnPlay")) << "hidden until the column's start delay";
    // Play is the first to appear, and 0.2 s is already past its start delay. The later wait
    // covers the whole column, after which each button must rest at local y 0.
    Seconds(0.2f);
    EXPECT_TRUE(IsActive("LoadOnPlay"));
    Seconds(1.0f);
    for (const char* name :
         {"LoadOnPlay", "LoadOnSettings", "BuildEnvironment", "DailyBonus", "FreeRewards"}) {
        GameObject* b = GameObject::Find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_NEAR(b->transform()->localPosition.y, 0.0f, 1e-3f) << name;
    }
}

}  // namespace
