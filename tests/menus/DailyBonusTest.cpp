// The daily bonus page with the day of the month under control: which card can be claimed, what a claim
// pays, and the week starting over when the game quits after day 7.
#include <gtest/gtest.h>

#include <climits>

#include "menus/MarlowindDailyBonous.h"
#include "menus/MenuPagesFixture.h"
#include "platform/ui/Text.h"

namespace {

// Drives the daily bonus page through stored prefs and a day of the month that the test sets. A
// test writes the card states, the last claim date and the coin counters, sets today, and then
// opens the page, which works out the card to offer. Claims are made by tapping, and the results
// are read from the page's objects and from the prefs. In the prefs 0 is an unclaimed card and 2 a
// claimed one. The quit tests shut the engine down and check which of these values survive.
class DailyBonusTest : public MenuPagesFixture {
protected:
    // Gives null when the page could not be opened, so callers assert on it first. A second call
    // opens the page again, and tests then use the new pointer.
    MarlowindDailyBonous* Page() {
        GameObject* page = OpenPage("dailybonuspage");
        return page ? page->GetComponent<MarlowindDailyBonous>() : nullptr;
    }
    // Fills the states from day 1 on and leaves the later days as they were: Days({2, 2}) marks
    // days 1 and 2 as claimed. There must be no more states than keys.
    static void Days(std::initializer_list<int> states) {
        int k = 0;
        for (int s : states) PlayerPrefs::SetInt(PrefKeys::days[static_cast<size_t>(k++)], s);
    }
    // Takes the day number from 1, so StoredDay(7) reads days[6].
    static int StoredDay(int k) { return PlayerPrefs::GetInt(PrefKeys::days[static_cast<size_t>(k - 1)]); }
    // An object that is not set counts as hidden, so Look() cannot tell the two apart.
    static bool On(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // The card's four objects (OFF_, ACTIVE_, CHECK_, Backobj) as shown.
    static std::array<bool, 4> Look(const MarlowindDailyBonous& p, int k) {
        const size_t i = static_cast<size_t>(k - 1);
        return {On(p.OFF_[i]), On(p.ACTIVE_[i]), On(p.CHECK_[i]), On(p.Backobj[i])};
    }
    // The flags follow the order in Look(). A claimed card shows its check alone: Backobj, which
    // stays on in the other two looks, goes off as well.
    static constexpr std::array<bool, 4> kLockedLook{true, false, false, true};
    static constexpr std::array<bool, 4> kClaimableLook{false, true, false, true};
    static constexpr std::array<bool, 4> kClaimedLook{false, false, true, false};
};

TEST_F(DailyBonusTest, FreshInstallMakesDayOneClaimableAndItsClaimPaysFifty) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 300);
    today = 9;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Day_1, MarlowindDailyBonous::kClaimable);
    EXPECT_EQ(Look(*page, 1), kClaimableLook);
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(Look(*page, k), kLockedLook) << "day " << k;
    EXPECT_EQ(StoredDay(1), 0) << "the claimable state is never stored";

    Tap("GetReward_1");
    EXPECT_EQ(StoredDay(1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LastDate), 9);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 50);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 350);
    EXPECT_EQ(Look(*page, 1), kClaimedLook);
    EXPECT_EQ(page->totalCoinTxt->text, "350");
}

// Day 1 adds 50 to a counter that is 10 short of the limit, which would pass it by 40. The claim
// then pays the counter's total into a balance 20 short of the limit, so a plain int sum would
// overflow there too.
TEST_F(DailyBonusTest, AClaimOnABalanceNearTheLargestStoredValueSaturates) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, INT_MAX - 20);
    PlayerPrefs::SetInt(PrefKeys::Coins, INT_MAX - 10);
    today = 9;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    Tap("GetReward_1");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), INT_MAX);
    EXPECT_EQ(page->totalCoinTxt->text, "2147483647");
}

TEST_F(DailyBonusTest, SameDayAgainOffersNothing) {
    Days({2});
    // The last claim date equals today, and that alone keeps day 2 locked although day 1 is
    // claimed.
    PlayerPrefs::SetInt(PrefKeys::LastDate, 14);
    today = 14;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    for (int k = 1; k <= 7; ++k) EXPECT_NE(page->Day(k), MarlowindDailyBonous::kClaimable) << "day " << k;
    EXPECT_EQ(Look(*page, 1), kClaimedLook);
    EXPECT_EQ(Look(*page, 2), kLockedLook);
    EXPECT_EQ(input().ScreenPointOf("GetReward_2"), std::nullopt) << "no claim control on a locked card";
}

struct ClaimCase {
    int claimedBefore;  // days 1..n already claimed
    int coinsBefore;    // the bonus counter
    int coinsAfter;     // counter after claiming day n + 1
};

class DailyBonusClaimTest : public DailyBonusTest, public ::testing::WithParamInterface<ClaimCase> {};

// The payment is the whole counter after the claim, not the day's own amount. For day 2 the
// counter goes from 50 to 150 and the balance from 1000 to 1150, not 1100.
TEST_P(DailyBonusClaimTest, ClaimAddsTheDaysAmountToTheCounterAndPaysTheCountersTotal) {
    const ClaimCase c = GetParam();
    for (int k = 1; k <= c.claimedBefore; ++k)
        PlayerPrefs::SetInt(PrefKeys::days[static_cast<size_t>(k - 1)], 2);
    // Any date other than today's will do here; an equal one would leave the card locked.
    PlayerPrefs::SetInt(PrefKeys::LastDate, 3);
    PlayerPrefs::SetInt(PrefKeys::Coins, c.coinsBefore);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 1000);
    today = 4;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    const int day = c.claimedBefore + 1;
    ASSERT_EQ(page->Day(day), MarlowindDailyBonous::kClaimable);
    Tap("GetReward_" + std::to_string(day));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000 + c.coinsAfter);
    EXPECT_EQ(StoredDay(day), 2);
}

// Each row starts from the counter the row before it ended with, so the table walks one full week:
// 50, 100, 150, 200, 300, 500 and 1000 add up to 2300.
INSTANTIATE_TEST_SUITE_P(Table, DailyBonusClaimTest,
                         ::testing::Values(
                             // clang-format off
                             //        before  counter  after
                             ClaimCase{0,      0,       50},
                             ClaimCase{1,      50,      150},   // day 2: 50 + 100
                             ClaimCase{2,      150,     300},
                             ClaimCase{3,      300,     500},
                             ClaimCase{4,      500,     800},
                             ClaimCase{5,      800,     1300},
                             ClaimCase{6,      1300,    2300})); // day 7: + 1000
// clang-format on

TEST_F(DailyBonusTest, TheSameDayOfTheNextMonthIsNotANewDay) {
    // Only the day of the month is compared. The claim stores 5, so a later 5th looks like the
    // same day, and day 2 opens once today is 6.
    today = 5;
    ASSERT_NE(Page(), nullptr);
    Tap("GetReward_1");
    // A month later, on the 5th again.
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Day_2, MarlowindDailyBonous::kLocked);
    today = 6;
    page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Day_2, MarlowindDailyBonous::kClaimable);
}

TEST_F(DailyBonusTest, SkippedDaysDoNotResetTheWeekAndAnUnclaimedCardIsOfferedAgain) {
    Days({2, 2});
    // The gap from the 1st to the 20th shows that the dates need only differ; they need not be
    // neighbours.
    PlayerPrefs::SetInt(PrefKeys::LastDate, 1);
    today = 20;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Day_3, MarlowindDailyBonous::kClaimable);
    EXPECT_EQ(page->Day_4, MarlowindDailyBonous::kLocked) << "one card per start";
    // Not claimed: the next visit offers the same card, not the one after.
    page = Page();
    ASSERT_NE(page, nullptr);
    // Opening the page stores neither a claim nor a date, so the second visit starts from the same
    // prefs and comes to the same card.
    EXPECT_EQ(page->Day_3, MarlowindDailyBonous::kClaimable);
    EXPECT_EQ(page->Day_4, MarlowindDailyBonous::kLocked);
}

TEST_F(DailyBonusTest, QuittingAfterDaySevenStartsTheWeekOverEvenWithThePageClosed) {
    // Six days are claimed and the counter stands at 1300, so the tap on day 7 completes the week
    // and brings the counter to 2300.
    Days({2, 2, 2, 2, 2, 2});
    PlayerPrefs::SetInt(PrefKeys::LastDate, 10);
    PlayerPrefs::SetInt(PrefKeys::Coins, 1300);
    today = 11;
    ASSERT_NE(Page(), nullptr);
    Tap("GetReward_7");
    EXPECT_EQ(StoredDay(7), 2);
    Tap("DailyBonusBack");
    EXPECT_EQ(backOns, 1) << "closing calls the menu's BackON";
    EXPECT_FALSE(FindPage("dailybonuspage")->activeSelf());
    Open("Build");  // the player wanders off before quitting

    // The reset belongs to quitting, not to the page: by now the page is closed and another scene
    // is open. The prefs can still be read after the shutdown.
    engine().Shutdown();
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(StoredDay(k), 0) << "day " << k;
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LastDate), 11) << "kept";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 2300) << "kept";
}

TEST_F(DailyBonusTest, AfterTheResetTheNextStartOffersDayOne) {
    Days({2, 2, 2, 2, 2, 2, 2});
    PlayerPrefs::SetInt(PrefKeys::LastDate, 11);
    today = 11;
    ASSERT_NE(Page(), nullptr);
    // Quitting with day 7 claimed clears the seven states but not the last date. Day 1 would
    // therefore stay locked on the 11th, which is why today moves to 12 before the page opens.
    NextRun();
    ASSERT_EQ(StoredDay(7), 0);
    ASSERT_EQ(PlayerPrefs::GetInt(PrefKeys::LastDate), 11);
    today = 12;
    MarlowindDailyBonous* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Day_1, MarlowindDailyBonous::kClaimable);
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(Look(*page, k), kLockedLook) << "day " << k;
}

// A claimed day 7 is what triggers the reset, so quitting after day 4 must leave the four stored
// claims alone.
TEST_F(DailyBonusTest, QuittingMidWeekKeepsTheClaimedCards) {
    Days({2, 2, 2});
    PlayerPrefs::SetInt(PrefKeys::LastDate, 2);
    today = 3;
    ASSERT_NE(Page(), nullptr);
    Tap("GetReward_4");
    engine().Shutdown();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(StoredDay(k), 2) << "day " << k;
}

}  // namespace


