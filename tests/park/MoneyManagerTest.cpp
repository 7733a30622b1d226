// Park income: one earner for the run, paying "MoneyIncrement" per 60 s of game time once the park was
// visited, nothing while the game is paused.
#include <gtest/gtest.h>

#include "park/MoneyManager.h"
#include "park/ParkFixture.h"
#include "scenes/SceneRegistry.h"

namespace {

class MoneyManagerTest : public ParkFixture {
protected:
    // CreatePersistent returns the existing earner if there is one. The frame matters on the first
    // call: the tests read the default rate straight afterwards, and it is written during
    // start-up.
    MoneyManager* Earner() {
        MoneyManager* m = MoneyManager::CreatePersistent();
        Frames(1);  // Awake and Start
        return m;
    }
};

TEST_F(MoneyManagerTest, FreshInstallWritesTheDefaultRateAndPaysNothingBeforeTheFirstVisit) {
    Earner();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), 5);
    // Three full periods pass here, yet none may pay while StartGenerating is unset.
    Seconds(200.0f);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(MoneyManagerTest, AnExistingRateIsKept) {
    PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 180);
    Earner();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), 180);
}

TEST_F(MoneyManagerTest, AfterTheFirstParkVisitPaysTheRateEverySixtySecondsOfGameTime) {
    Earner();
    Seconds(70.0f);
    EXPECT_EQ(Coins(), 0);
    Open("Build");  // the first visit switches income on
    ASSERT_EQ(PlayerPrefs::GetInt(PrefKeys::StartGenerating), 1);
    EXPECT_EQ(Coins(), 5) << "the period that passed before the switch pays at once";
    Open("Menu");
    // Only one payment was made for the 70 s, and the 10 s left over are not carried on: otherwise
    // the next would arrive after 50 s, inside this wait.
    Seconds(59.0f);
    EXPECT_EQ(Coins(), 5);
    Seconds(1.5f);
    EXPECT_EQ(Coins(), 10);
    Seconds(60.0f);
    EXPECT_EQ(Coins(), 15);
}

TEST_F(MoneyManagerTest, IncomeOnABalanceNearTheLargestStoredValueSaturates) {
    PlayerPrefs::SetInt(PrefKeys::StartGenerating, 1);
    PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 180);
    // This is 47 below the largest 32-bit value, so the first payment of 180 would already
    // overflow. The 130 s hold two periods, so the second payment starts from the limit itself.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 2147483600);
    Earner();
    Seconds(130.0f);
    EXPECT_EQ(Coins(), 2147483647);
}

TEST_F(MoneyManagerTest, PaysTheLatestRate) {
    PlayerPrefs::SetInt(PrefKeys::StartGenerating, 1);
    Earner();
    // The rate changes after the earner has started, so it has to be read when paying rather than
    // remembered from Start.
    PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 180);
    Seconds(60.2f);
    EXPECT_EQ(Coins(), 180);
}

TEST_F(MoneyManagerTest, NothingAccumulatesWhileTimeScaleIsZero) {
    PlayerPrefs::SetInt(PrefKeys::StartGenerating, 1);
    MoneyManager* m = Earner();
    Seconds(30.0f);
    Time::timeScale = 0.0f;
    Seconds(300.0f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_NEAR(m->timeElapsed, 30.0f, 0.1f);
    Time::timeScale = 1.0f;
    // The 30 s from before the pause count: 30 + 30.2 passes 60 s and pays once.
    Seconds(30.2f);
    EXPECT_EQ(Coins(), 5);
}

TEST_F(MoneyManagerTest, OneEarnerSurvivesManySceneLoads) {
    PlayerPrefs::SetInt(PrefKeys::StartGenerating, 1);
    MoneyManager* first = Earner();
    EXPECT_EQ(MoneyManager::CreatePersistent(), first) << "a second call hands back the same earner";
    for (const char* scene :
         {"Menu", "Build", "Loading", "LevelComplete", "Menu", "Build", "LevelFailed", "Menu"}) {
        Open(scene);
        EXPECT_EQ(MoneyManager::CreatePersistent(), first);
    }
    Visited();
    Open("Menu");
    EXPECT_EQ(FindObjectsOfType<MoneyManager>(true).size(), 1u);
    // Income may already have arrived during the scene loads, so only the difference counts. Two
    // earners would add 10 instead of 5.
    const int start = Coins();
    Seconds(60.5f);
    EXPECT_EQ(Coins(), start + 5) << "paid once per period, by one earner";
}

TEST_F(MoneyManagerTest, TheFirstSceneCreatesTheEarnerOnceAcrossItsReloads) {
    RegisterGameScenes();
    for (int k = 0; k < 3; ++k) {
        // Scene 0 is loaded three times, and each load runs its set-up again, so it has to find
        // the living earner instead of adding another.
        SceneManager::LoadScene(0);
        Frames(3);
    }
    EXPECT_EQ(FindObjectsOfType<MoneyManager>(true).size(), 1u);
    EXPECT_NE(MoneyManager::instance, nullptr);
}

}  // namespace
