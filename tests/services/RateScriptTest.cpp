/*
 * Opens screens that carry the rating prompt, taps its buttons and checks when it appears, what it
 * opens, which banner calls it makes and how it waits behind other dialogs. Whether it appears
 * depends on the static RateScript::rateCount, which goes up with each opened screen, so tests
 * either open a screen twice or set the count to 1 beforehand. Store addresses end up in g_opened
 * through RecordUrl instead of reaching the system. Ad calls are recorded only if AddAds ran
 * before the screen was opened.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/FakeAdController.h"
#include "level/FlowSceneFixture.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/UIFactory.h"
#include "services/RateScript.h"
#include "services/RatingPrompt.h"

namespace {

// Kept at file scope because RecordUrl is a plain function and has no object to store into. SetUp
// empties it for each test.
std::vector<std::string> g_opened;
bool RecordUrl(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

class RateScriptTest : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        g_opened.clear();
        Application::SetUrlOpener(&RecordUrl);
        SceneManager::RegisterScene("RateScreen", -1, [](Scene&) {
            Canvas* canvas = UIFactory::CreateCanvas("ScreenCanvas");
            BuildRatingPrompt(canvas->transform());
        });
    }
    void TearDown() override {
        // Clears the opener so that later tests do not record into this list.
        Application::SetUrlOpener(nullptr);
        FlowSceneFixture::TearDown();
    }
    // Opens a prompt-carrying screen; true when its prompt came up.
    bool OpenScreen() {
        Open("RateScreen");
        Frames(40);  // the slide-in
        RateScript* r = RateScript::instance;
        // The pointer checks come first because a screen without a prompt may leave them null.
        // Both the panel and its background must be visible for the prompt to count as up.
        return r && r->ratePopUp && r->ratePopUp->activeInHierarchy() && r->rateBg->activeInHierarchy();
    }
    // A star is lit when its object is active. Needs a live prompt, since instance is not checked
    // here.
    int LitStars() const {
        int n = 0;
        for (auto& s : RateScript::instance->stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // The object survives scene loads, so its recorded calls add up over all screens a test opens.
    FakeAdController* AddAds() {
        GameObject* obj = GameObject::Create("Ads");
        DontDestroyOnLoad(obj);
        return obj->AddComponent<FakeAdController>();
    }
    static int Count(const FakeAdController& ads, const std::string& call) {
        return static_cast<int>(std::count(ads.calls.begin(), ads.calls.end(), call));
    }
};

// The ninth start is odd and shows nothing, yet the count ends at 9: openings without a prompt are
// counted too.
TEST_F(RateScriptTest, NineStartsShowThePromptOnTheEvenOnesUpToTheEighth) {
    std::vector<int> shownOn;
    for (int start = 1; start <= 9; ++start)
        if (OpenScreen()) shownOn.push_back(start);
    EXPECT_EQ(shownOn, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(RateScript::rateCount, 9);
}

TEST_F(RateScriptTest, ARestartedAppCountsFromZero) {
    RateScript::rateCount = 0;  // what a new process starts with
    EXPECT_FALSE(OpenScreen());
    EXPECT_TRUE(OpenScreen());
}

TEST_F(RateScriptTest, ThePanelSlidesUpFromBelowIntoItsPlace) {
    // Uses up the first, odd start. The next screen is opened with Open rather than OpenScreen,
    // whose 40 frames would let the slide finish before its beginning could be checked.
    OpenScreen();
    Open("RateScreen");
    GameObject* panel = RateScript::instance->ratePopUp.get();
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_LT(panel->transform()->localPosition.y, -500.0f) << "starts 1500 below";
    Frames(40);
    EXPECT_NEAR(panel->transform()->localPosition.y, 0.0f, 1.0f);
}

TEST_F(RateScriptTest, StarButtonsLightThatManyStars) {
    OpenScreen();
    ASSERT_TRUE(OpenScreen());
    ASSERT_TRUE(input().Tap("Star5"));
    Frames(1);
    EXPECT_EQ(LitStars(), 5);
    // Going down from five to two shows that a tap also switches off the stars above it. Buttons
    // count from 1 and the array from 0, so Star2 leaves stars[0] and stars[1] lit.
    ASSERT_TRUE(input().Tap("Star2"));
    Frames(1);
    EXPECT_EQ(LitStars(), 2);
    EXPECT_EQ(RateScript::instance->rating, 2);
    EXPECT_TRUE(RateScript::instance->stars[0]->activeSelf());
    EXPECT_TRUE(RateScript::instance->stars[1]->activeSelf());
    EXPECT_FALSE(RateScript::instance->stars[2]->activeSelf());
}

struct SubmitCase {
    const char* star;  // none: submit without a star
    bool opensStore;
};

TEST_F(RateScriptTest, SubmitOpensTheStoreFromFourStarsAndAlwaysCloses) {
    // clang-format off
    const SubmitCase cases[] = {
        // star      opens the store
        {nullptr,    false},
        {"Star1",    false},
        {"Star3",    false},
        {"Star4",    true},
        {"Star5",    true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The opening raises the count to 2, an even start, so the prompt is due in each row.
        // Without this the first row would open on start 1 and see no prompt.
        RateScript::rateCount = 1;
        g_opened.clear();
        ASSERT_TRUE(OpenScreen());
        if (c.star) {
            ASSERT_TRUE(input().Tap(c.star));
            Frames(1);
        }
        ASSERT_TRUE(input().Tap("SubmitRatingBtn"));
        Frames(1);
        const char* what = c.star ? c.star : "no star";
        EXPECT_EQ(g_opened.size(), c.opensStore ? 1u : 0u) << what;
        if (c.opensStore) {
            EXPECT_EQ(g_opened[0], ServiceSettings::current().storeUrl) << what;
        }
        EXPECT_FALSE(RateScript::instance->ratePopUp->activeSelf()) << what;
        EXPECT_FALSE(RateScript::instance->rateBg->activeSelf()) << what;
    }
}

TEST_F(RateScriptTest, RateNowOpensTheStoreAndCloseOnlyCloses) {
    FakeAdController* ads = AddAds();
    OpenScreen();
    ASSERT_TRUE(OpenScreen());
    EXPECT_EQ(Count(*ads, "ShowMediumBannerAd"), 1) << "the banner shows while the prompt is open";
    ASSERT_TRUE(input().Tap("RateNowBtn"));
    Frames(1);
    EXPECT_EQ(g_opened.size(), 1u);
    EXPECT_FALSE(RateScript::instance->ratePopUp->activeSelf());
    // Only a lower bound, as the banner may be hidden on other occasions too. The second half
    // therefore compares with a count taken just before the tap.
    EXPECT_GE(Count(*ads, "HideMediumBannerAd"), 1);

    // These are starts 3 and 4, so the prompt is due again on the second of them.
    OpenScreen();
    ASSERT_TRUE(OpenScreen());
    int hides = Count(*ads, "HideMediumBannerAd");
    ASSERT_TRUE(input().Tap("CloseRateBtn"));
    Frames(1);
    EXPECT_EQ(g_opened.size(), 1u);
    EXPECT_FALSE(RateScript::instance->ratePopUp->activeSelf());
    EXPECT_GT(Count(*ads, "HideMediumBannerAd"), hides);
}

TEST_F(RateScriptTest, WhileOpenThePromptTakesTheTapsMeantForTheScreen) {
    SceneManager::RegisterScene("RateOverButton", -1, [](Scene&) {
        Canvas* canvas = UIFactory::CreateCanvas("ScreenCanvas");
        // The button is built before the prompt, so the prompt lies over it.
        UIFactory::CreateButton("ScreenBtn", canvas->transform(), {0.5f, 0.5f}, {-700, -400}, {200, 100});
        BuildRatingPrompt(canvas->transform());
    });
    RateScript::rateCount = 1;
    Open("RateOverButton");
    Frames(40);
    int clicks = 0;
    GameObject::Find("ScreenBtn")->GetComponent<Button>()->onClick.AddPersistentListener([&] { ++clicks; });
    // Tap succeeds because the button exists at that spot; the click count below tells whether the
    // press got through to it.
    ASSERT_TRUE(input().Tap("ScreenBtn"));
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(RateScriptTest, TheLevelCompleteScreenCarriesThePrompt) {
    RateScript::rateCount = 1;
    // Opens the game's own screen rather than one registered here, so this checks that
    // LevelComplete really includes the prompt.
    Open("LevelComplete");
    Frames(40);
    ASSERT_NE(RateScript::instance, nullptr);
    EXPECT_TRUE(RateScript::instance->ratePopUp->activeInHierarchy());
    ASSERT_TRUE(input().Tap("CloseRateBtn"));
    Frames(1);
    EXPECT_FALSE(RateScript::instance->ratePopUp->activeInHierarchy());
}

}  // namespace

namespace {

// Another dialog up when the prompt's turn comes (the update prompt, the consent form): the rating waits,
// its medium banner is asked for as before, and it opens once that dialog is answered. Leaving the
// screen with the prompt still waiting hands the turn on.
TEST_F(RateScriptTest, ThePromptWaitsForADialogAlreadyUpAndLeavingTheScreenFreesItsTurn) {
    FakeAdController* ads = AddAds();
    Frames(1);
    RateScript::rateCount = 1;
    // The slot holds the turn until Release is called. The count reaches 2 on the next opening, so
    // only this dialog keeps the prompt back.
    ModalQueue::Slot other = ModalQueue::Show("AppUpdatePopup", {});
    EXPECT_FALSE(OpenScreen());
    EXPECT_EQ(Count(*ads, "ShowMediumBannerAd"), 1) << "the request keeps its time";
    other.Release();
    Frames(40);
    RateScript* r = RateScript::instance;
    ASSERT_TRUE(r && r->ratePopUp->activeInHierarchy() && r->rateBg->activeInHierarchy());
    EXPECT_EQ(ModalQueue::Get()->current(), "RatePrompt");
    ASSERT_TRUE(input().Tap("CloseRateBtn"));
    Frames(2);
    EXPECT_EQ(ModalQueue::Get()->current(), "");

    // Waiting again behind another dialog, then the screen goes: nothing is left holding a turn.
    RateScript::rateCount = 3;
    // The count goes from 3 to 4 on the next opening, so the prompt is due and waits again.
    other = ModalQueue::Show("AppUpdatePopup", {});
    EXPECT_FALSE(OpenScreen());
    SceneManager::RegisterScene("Plain", -1, [](Scene&) { GameObject::Create("Thing"); });
    Open("Plain");
    // Released only after the screen has gone: an entry left in the queue would become current now
    // and show up in the checks below.
    other.Release();
    Frames(2);
    EXPECT_EQ(ModalQueue::Get()->current(), "");
    EXPECT_TRUE(ModalQueue::Get()->waiting().empty());
}

}  // namespace
