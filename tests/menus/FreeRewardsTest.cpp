// The free rewards page: each link opens its page on every press and pays 1000 coins on the first; the
// video button asks the ad facade for a coins video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/FakeAdController.h"
#include "menus/MarlowindFreeRewardController.h"
#include "menus/MenuPagesFixture.h"
#include "platform/ui/Text.h"

namespace {

// Checks the free rewards page and the link set behind it. A link press hands its address to the
// opener and, unless the link's flag already reads "true", pays 1000 coins and sets the flag. The
// payment goes into the page's own counter, which is written to the Coins pref, and into the
// stored balance. The fixture records the opened addresses in place of a browser. The last tests
// cover RewardLinks alone: parsing its JSON, falling back to defaults, and reading the file from
// the data folder.
class FreeRewardsTest : public MenuPagesFixture {
protected:
    MarlowindFreeRewardController* Page() {
        GameObject* page = OpenPage("freerewardspage");
        return page ? page->GetComponent<MarlowindFreeRewardController>() : nullptr;
    }
};

// The last field is a pointer to a member, so a row names which address to use and the test reads
// its value from the current links at run time.
struct LinkCase {
    const char* button;
    const char* key;
    std::string RewardLinks::*link;
};

class FreeRewardLinkTest : public FreeRewardsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FreeRewardLinkTest, FirstPressOpensAndPaysLaterPressesOnlyOpen) {
    const LinkCase c = GetParam();
    const std::string url = RewardLinks::Current().*c.link;
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 40);
    ASSERT_NE(Page(), nullptr);
    Tap(c.button);
    EXPECT_EQ(opened(), std::vector<std::string>{url}) << "opened once, on the first press too";
    EXPECT_EQ(PlayerPrefs::GetString(c.key), "true");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1040);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 1000);

    // The flag now holds "true", so this press opens the link again but leaves the balance at
    // 1040.
    Tap(c.button);
    EXPECT_EQ(opened().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1040) << "paid once only";
}

TEST_F(FreeRewardsTest, ALinkRewardOnABalanceNearTheLargestStoredValueSaturates) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 2147483000);
    MarlowindFreeRewardController* page = Page();
    ASSERT_NE(page, nullptr);
    // The page's counter does not start from the Coins pref, so it is set directly, after the page
    // has opened. Adding 1000 gives 2147484000, which is 353 over the limit, for both the counter
    // and the balance.
    page->coinscore = 2147483000;
    Tap("OpenFacebookUrl");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 2147483647);
    EXPECT_EQ(page->totalCoinsTxt->text, "2147483647");
}

// The flag names are written out as text here, so renaming a stored key breaks these rows. Players
// who were already paid under the old name would otherwise be paid again.
INSTANTIATE_TEST_SUITE_P(Links, FreeRewardLinkTest,
                         ::testing::Values(LinkCase{"OpenFacebookUrl", "fbreward", &RewardLinks::social},
                                           LinkCase{"OpenYoutubeUrl", "ytreward", &RewardLinks::video},
                                           LinkCase{"AddGift", "Isfreegift", &RewardLinks::photos},
                                           LinkCase{"OpenShare", "sharereward", &RewardLinks::microblog}));

// The counter goes 0, 1000, 2000 and the stored 750 is lost. The balance gains 1000 for each link,
// 5 to 2005, and not the counter's running total as on the daily bonus page.
TEST_F(FreeRewardsTest, TwoLinksInOneVisitLeaveTheCounterAtTwoThousand) {
    PlayerPrefs::SetInt(PrefKeys::Coins, 750);  // whatever the daily bonus left there
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 5);
    MarlowindFreeRewardController* page = Page();
    ASSERT_NE(page, nullptr);
    Tap("OpenYoutubeUrl");
    Tap("OpenFacebookUrl");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 2000) << "the page's own counter overwrites it";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 2005);
    EXPECT_EQ(page->totalCoinsTxt->text, "2005");
}

// The comparison is case sensitive: "TRUE" does not count as paid, and the payment rewrites it as
// "true".
TEST_F(FreeRewardsTest, AFlagHoldingAnythingButTheExactWordStillPays) {
    PlayerPrefs::SetString(PrefKeys::ytreward, "TRUE");
    ASSERT_NE(Page(), nullptr);
    Tap("OpenYoutubeUrl");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::ytreward), "true");
}

TEST_F(FreeRewardsTest, ALinkThatCannotBeOpenedIsLoggedAndStillPays) {
    // Makes the fixture's opener report failure. The payment must not wait for its result.
    openerWorks() = false;
    LogCapture log;
    ASSERT_NE(Page(), nullptr);
    Tap("OpenShare");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    EXPECT_TRUE(log.Contains("Could not open link"));
}

TEST_F(FreeRewardsTest, ALinkThatIsNotAWebAddressIsNeverHandedOver) {
    RewardLinks bad;
    bad.social = "file:///etc/passwd";
    // The links are replaced before the page opens, so the tap already meets the bad address.
    RewardLinks::Set(bad);
    LogCapture log;
    ASSERT_NE(Page(), nullptr);
    Tap("OpenFacebookUrl");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "not http(s)"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000) << "the reward does not depend on the page";
}

TEST_F(FreeRewardsTest, VideoButtonAsksForACoinsVideoAndPaysNothingItself) {
    GameObject* adsObj = GameObject::Create("Ads");
    // Keeps the facade alive if opening the page loads another scene.
    DontDestroyOnLoad(adsObj);
    auto* ads = adsObj->AddComponent<FakeAdController>();
    ASSERT_NE(Page(), nullptr);
    Tap("OpenVideoLink");
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowRewardAd(1)"});
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0) << "the reward callback pays, not the page";
}

TEST_F(FreeRewardsTest, VideoButtonWithoutTheAdFacadeDoesNothing) {
    ASSERT_NE(Page(), nullptr);
    Tap("OpenVideoLink");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(FreeRewardsTest, BackHidesThePageAndCallsTheMenusBackOn) {
    ASSERT_NE(Page(), nullptr);
    Tap("FreeRewardsBack");
    EXPECT_FALSE(FindPage("freerewardspage")->activeSelf());
    EXPECT_EQ(backOns, 1);
}

// The pages have to exist while inactive, so FindPage must also find objects that are switched
// off.
TEST_F(FreeRewardsTest, PagesBuildHiddenSoTheMenuOpensThem) {
    Open("PagesHost");
    for (const char* name : {"dailybonuspage", "freerewardspage"}) {
        GameObject* page = FindPage(name);
        ASSERT_NE(page, nullptr) << name;
        EXPECT_FALSE(page->activeSelf()) << name;
    }
}

// Entries are judged one at a time: the number given for photos is dropped without losing the
// video address beside it.
TEST(RewardLinksTest, FileEntriesOverrideTheDefaultsOneByOne) {
    const RewardLinks defaults;
    RewardLinks r = RewardLinks::FromJson(R"({"video": "https://example.org/v", "photos": 7})");
    EXPECT_EQ(r.video, "https://example.org/v");
    EXPECT_EQ(r.photos, defaults.photos) << "not a text: the default stays";
    EXPECT_EQ(r.social, defaults.social);
    EXPECT_EQ(r.microblog, defaults.microblog);
}

TEST(RewardLinksTest, BrokenFileKeepsTheDefaults) {
    // 100000 nested arrays would exhaust the stack of a parser that recurses without a limit. The
    // valid social entry in front must be dropped too, since a file that fails to parse counts for
    // nothing.
    const std::string deep = R"({"social": "https://example.org/s", "x": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    // The three texts fail in different ways: bad syntax, too much depth, and a number beyond the
    // range of a double. Each must end in one warning and no exception.
    for (const std::string& text : {std::string("{ not json"), deep, std::string(R"({"social": 1e999})")}) {
        LogCapture log;
        RewardLinks r = RewardLinks::FromJson(text);
        EXPECT_EQ(r.social, RewardLinks{}.social) << text.substr(0, 20);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << text.substr(0, 20);
    }
}

TEST(RewardLinksTest, TheDataFoldersFileIsReadOnFirstUse) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("coaster-links-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "links.json") << R"({"social": "https://example.org/s"})"; }
    const auto saved = Application::persistentDataPath;
    Application::persistentDataPath = dir;
    // Drops the links already loaded, so the next Current() reads the file. The path has to be
    // changed before that read.
    RewardLinks::Reset();
    // These are EXPECTs so that a failure still reaches the lines below, which put the path back.
    EXPECT_EQ(RewardLinks::Current().social, "https://example.org/s");
    EXPECT_EQ(RewardLinks::Current().video, RewardLinks{}.video);
    Application::persistentDataPath = saved;
    // Without this second reset, later tests would still see the address from the temporary file.
    RewardLinks::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
