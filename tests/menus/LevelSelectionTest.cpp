// Theme and level selection: theme locks, level tiles by unlock count, tile taps and paging.
#include <gtest/gtest.h>

#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/LoadCurrentLevel.h"
#include "menus/LoadCurrentLevelTheme.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/SelectionFixture.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Shared steps for the selection scene: opening a theme's level panel the way a player does, and
// telling whether a tile accepts taps.
class LevelSelectionTest : public SelectionFixture {
protected:
    ModeSelection* Modes() const { return FindObjectOfType<ModeSelection>(true); }
    // Opens the scene and the level panel of `theme` through its button.
    ThemeLevelScreen* OpenTheme(int theme) {
        Open("LevelSelection");
        // Themes count from 1 and the array from 0, so theme 2 taps MountainBtn. Callers must pass
        // 1 to 3.
        const char* buttons[] = {"ClassicBtn", "MountainBtn", "ParkBtn"};
        // EXPECT is used because a fatal ASSERT only compiles in a function returning void. After
        // a failed tap the helper carries on, so callers check the returned pointer before using
        // it.
        EXPECT_TRUE(input().Tap(buttons[theme - 1]));
        Frames(2);
        GameObject* panel = Modes()->PanelOf(theme);
        return panel ? panel->GetComponent<ThemeLevelScreen>() : nullptr;
    }
    static bool Tappable(ThemeLevelScreen* s, int level) {
        // Levels count from 1 while the tile list counts from 0. Both the tap script and the
        // collider must be enabled for a tile to count as tappable.
        GameObject* tile = s->levels[level - 1].get();
        return tile->GetComponent<LoadCurrentLevel>()->enabled() &&
               tile->GetComponent<BoxCollider>()->enabled();
    }
};

TEST_F(LevelSelectionTest, FirstVisitCreatesTheThemeUnlockAndOnlyThemeOneIsOpen) {
    // Shows that the 1 read after opening was written by the scene and was not in the store
    // before.
    ASSERT_FALSE(PlayerPrefs::HasKey(PrefKeys::Unlock_Theme));
    Open("LevelSelection");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Unlock_Theme), 1);
    ModeSelection* m = Modes();
    ASSERT_EQ(m->lockimages.size(), 3u);
    EXPECT_FALSE(Shown(m->lockimages[0]));
    EXPECT_TRUE(Shown(m->lockimages[1]));
    EXPECT_TRUE(Shown(m->lockimages[2]));
}

TEST_F(LevelSelectionTest, AnExistingThemeUnlockIsKept) {
    // 3 differs from the 1 that a first visit writes, so an overwrite would show up. It also opens
    // all three themes, so no lock image may remain.
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 3);
    Open("LevelSelection");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Unlock_Theme), 3);
    for (auto& lock : Modes()->lockimages) EXPECT_FALSE(Shown(lock));
}

TEST_F(LevelSelectionTest, ALockedThemeIsIgnoredAndTheChosenThemeStays) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    Open("LevelSelection");
    TapNow("MountainBtn");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 1);
    EXPECT_FALSE(Shown(Modes()->mountaintheme));
    EXPECT_TRUE(Shown("modeselection"));
    // An absent key reads as 0. The refused tap therefore never got as far as the mountain panel's
    // first opening, which would have written 1.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevelsMountain), 0);
}

TEST_F(LevelSelectionTest, FirstOpenOfAThemeWritesItsUnlockCountAndOnlyTileOneIsTappable) {
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 2);
    ThemeLevelScreen* s = OpenTheme(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevelsMountain), 1);
    // The mountain screen's static must point to the very component that sits on the opened panel.
    EXPECT_EQ(LevelThemeMountain::_instance, s);
    EXPECT_FALSE(Shown("modeselection"));
    EXPECT_TRUE(Tappable(s, 1));
    for (int level = 2; level <= 10; ++level) EXPECT_FALSE(Tappable(s, level)) << level;
}

struct UnlockCase {
    int unlocked;  // the theme's unlock key before the screen opens
    int tappable;  // tiles 1..tappable are open
};
// Runs the tile check on theme 1 with different stored unlock counts.
class TilesByUnlockCount : public LevelSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(TilesByUnlockCount, TilesUpToTheCountOpenAndLoseTheirLocks) {
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, GetParam().unlocked);
    ThemeLevelScreen* s = OpenTheme(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->levels.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        // With a count of 4, tiles 1 to 4 are tappable and their locks inactive, and tiles 5 to 10
        // are the reverse. A count of 14 must give the same picture as 10, because there are only
        // ten tiles.
        const bool open = level <= GetParam().tappable;
        EXPECT_EQ(Tappable(s, level), open) << "tile " << level;
        EXPECT_EQ(s->levelsL[level - 1]->activeSelf(), !open) << "lock " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TilesByUnlockCount,
                         ::testing::Values(UnlockCase{0, 1},  // first open writes 1
                                           UnlockCase{4, 4}, UnlockCase{10, 10},
                                           UnlockCase{14, 10}));  // stops at the last tile

TEST_F(LevelSelectionTest, TappingLevelThreeOfThemeTwoRecordsItAndOpensCoasterSelection) {
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 2);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelsMountain, 3);
    // Each theme's screen class has its own selectedLevel static. These two get values other than
    // the tapped 3, so a write to the wrong theme's static would be noticed.
    MarlowindLevelSelection::selectedLevel = 7;
    LevelthemPark::selectedLevel = 5;
    ASSERT_NE(OpenTheme(2), nullptr);
    ASSERT_TRUE(input().Tap("Level3"));
    ASSERT_TRUE(RunUntilScene("CoasterSelection", 3)) << "loads at once, without the loading screen";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 3);
    EXPECT_EQ(LevelThemeMountain::selectedLevel, 3);
    EXPECT_EQ(MarlowindLevelSelection::selectedLevel, 7);
    EXPECT_EQ(LevelthemPark::selectedLevel, 5);
}

TEST_F(LevelSelectionTest, ALockedTileTakesNoTap) {
    ThemeLevelScreen* s = OpenTheme(1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(input().Tap("Level2")) << "a locked tile has no collider to find";
    // The tap by name fails as soon as no tile is found, which alone proves little about the
    // screen. Tapping the tile's position as well shows that nothing else there picks the level
    // up.
    auto point = LevelTileScreenPoint(2);
    ASSERT_TRUE(point.has_value());
    input().TapAt(*point);
    Frames(3);
    EXPECT_EQ(Active(), "LevelSelection");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 0);
}

TEST_F(LevelSelectionTest, PagingKeepsThePageWithinBoundsAndScrollsFarTilesIntoView) {
    // All ten tiles must be open, because Level9 is tapped after paging and a locked tile would
    // ignore it.
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 10);
    ThemeLevelScreen* s = OpenTheme(1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(LevelTileScreenPoint(9).has_value()) << "page 0 shows the first tiles only";
    // Repeated presses must not carry the page number past the last page; it stays at kLastPage.
    for (int i = 0; i < 7; ++i) TapNow("nextLevels");
    EXPECT_EQ(s->page, ThemeLevelScreen::kLastPage);
    // The page number changes with the tap, but the strip needs time to slide, so tile positions
    // are only asked for after this wait.
    Seconds(0.5f);
    EXPECT_TRUE(LevelTileScreenPoint(10).has_value());
    EXPECT_FALSE(LevelTileScreenPoint(1).has_value());
    ASSERT_TRUE(input().Tap("Level9"));
    ASSERT_TRUE(RunUntilScene("CoasterSelection", 3));
    EXPECT_EQ(MarlowindLevelSelection::selectedLevel, 9);
}

TEST_F(LevelSelectionTest, PagingBackStopsAtPageZero) {
    ThemeLevelScreen* s = OpenTheme(1);
    ASSERT_NE(s, nullptr);
    TapNow("nextLevels");
    // One page forward and four back would give page -3 without the lower stop.
    for (int i = 0; i < 4; ++i) TapNow("preLevels");
    EXPECT_EQ(s->page, 0);
    Seconds(0.5f);
    // The strip must also return to its starting position, not just the page number. The small
    // tolerance allows for float error in the slide.
    EXPECT_NEAR(s->allLevels->transform()->localPosition.x, s->stripOrigin.x, 1e-3f);
}

TEST_F(LevelSelectionTest, BackFromALevelPanelShowsTheThemesAgainAndBackFromThereGoesToTheMenu) {
    ThemeLevelScreen* s = OpenTheme(1);
    ASSERT_NE(s, nullptr);
    TapNow("LevelBack");
    // The panels are swapped by this point, while the fade may still be running. The overlay's
    // alpha is therefore checked only after a further 0.6 s.
    Seconds(0.2f);
    EXPECT_TRUE(Shown("modeselection"));
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(Active(), "LevelSelection");
    Seconds(0.6f);
    auto* fade = GameObject::Find("FadeBg")->GetComponent<Image>();
    EXPECT_LT(fade->color.a, 0.05f) << "the screen is not left faded out";
    TapNow("backBtn");
    EXPECT_TRUE(RunUntilScene("Menu", 3));
}

struct SelectCase {
    int unlocked, theme;
    int selectThemeAfter;  // "SelectTheme" starts at 0
    bool panelShown;
};
// Calls SelectLevel directly instead of tapping a theme button, so only the rule itself is tested.
class SelectLevelTable : public LevelSelectionTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectLevelTable, OnlyAnUnlockedThemeIsChosen) {
    const SelectCase c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, c.unlocked);
    Open("LevelSelection");
    ModeSelection* m = Modes();
    m->SelectLevel(c.theme);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), c.selectThemeAfter);
    GameObject* panel = m->PanelOf(c.theme);
    // A theme without a panel and a theme whose panel is inactive both count as not shown. The row
    // with unlock 5 and theme 4 relies on this: the choice is stored, yet no panel appears.
    EXPECT_EQ(panel != nullptr && panel->activeSelf(), c.panelShown);
    // Through a theme button the selection panel does get hidden, as the first-open test checks.
    // That step belongs to the button's path, not to SelectLevel.
    EXPECT_TRUE(m->modeselection->activeSelf()) << "the operation itself leaves the theme panel up";
}

INSTANTIATE_TEST_SUITE_P(Table, SelectLevelTable,
                         ::testing::Values(
                             //         unlocked theme after shown
                             SelectCase{1, 1, 1, true}, SelectCase{1, 2, 0, false},
                             SelectCase{2, 3, 0, false}, SelectCase{3, 3, 3, true},
                             SelectCase{5, 4, 4, false}));

TEST_F(LevelSelectionTest, LoadNextGoesToCoasterSelectionThroughLoading) {
    Open("LevelSelection");
    GameObject* tile = GameObject::Create("Tile");
    tile->AddComponent<LoadCurrentLevel>()->LoadNext();
    Frames(1);
    // The loading screen reads its target from this static, so it must be set before the Loading
    // scene takes over.
    EXPECT_EQ(MarlowindLoading::nextlevel, "CoasterSelection");
    EXPECT_TRUE(RunUntilScene("CoasterSelection", 60));
}

TEST_F(LevelSelectionTest, TheAlternativeTileSetsOnlyTheMountainStaticAndWaits) {
    Open("LevelSelection");
    auto* tile = GameObject::Create("Tile")->AddComponent<LoadCurrentLevelTheme>();
    tile->currentLevel = 6;
    Frames(1);
    tile->OnMouseDown();
    EXPECT_EQ(LevelThemeMountain::selectedLevel, 6);
    // The stored level stays at its default 0. This tile passes the level on through the mountain
    // static alone, unlike the normal tile, which also writes the key.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 0);
    Seconds(0.2f);
    EXPECT_EQ(Active(), "LevelSelection");
    // Nothing has happened after 0.2 s and the load has been requested after 0.4 s, so the tile's
    // delay must lie between the two.
    Seconds(0.2f);
    EXPECT_EQ(MarlowindLoading::nextlevel, "CoasterSelection");
    EXPECT_TRUE(RunUntilScene("CoasterSelection", 60));
}

TEST_F(LevelSelectionTest, CoinBalanceShows) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 4321);
    Open("LevelSelection");
    EXPECT_EQ(Modes()->totalCoinsTxt->text, "4321");
}

TEST_F(LevelSelectionTest, ThemeOneScreenSwapsTheBannersWhenTheFacadeExists) {
    GameObject* ads = GameObject::Create("Ads");
    auto* fake = ads->AddComponent<FakeAdController>();
    // Opening the selection scene replaces the current one. Without this the fake controller would
    // be destroyed before the theme screen could call it.
    DontDestroyOnLoad(ads);
    ASSERT_NE(OpenTheme(1), nullptr);
    // Fatal, because the next two lines index the list. Later calls are allowed; only the first
    // two and their order are fixed.
    ASSERT_GE(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[0], "HideMediumBannerAd");
    EXPECT_EQ(fake->calls[1], "ShowBannerAd");
}

}  // namespace
