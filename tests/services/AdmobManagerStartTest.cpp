// The ad services from the first scene: one of each for the whole run, consent asked once, the SDK
// initialised once with both full-screen ads loaded.
#include "platform/core/Log.h"
#include "platform/ui/UIFactory.h"
#include "services/AdServicesFixture.h"
#include "services/ShowConsentForm.h"

using Adsetup2023::AdmobManager;

// Has no SetUp of its own, because several tests must change the network or leave consent
// unanswered before the services start, and one runs without a manager. The start is left to the
// tests.
class AdmobManagerStartTest : public AdServicesFixture {};

TEST_F(AdmobManagerStartTest, StartInitialisesOnceAndLoadsBothFullScreenAds) {
    LogCapture log;
    StartAds();
    EXPECT_EQ(net->initializeCalls(), 1);
    ASSERT_TRUE(AdmobManager::_isInitialized.has_value());
    EXPECT_TRUE(*AdmobManager::_isInitialized);
    EXPECT_TRUE(log.Contains("Adapter LocalAdNetwork is Ready"));
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), 1);
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), 1);
    EXPECT_TRUE(manager->isInterstitialAdLoaded());
    EXPECT_TRUE(manager->isRewardLoaded());
    for (const auto& r : net->requests()) EXPECT_TRUE(LocalAdNetwork::IsTestUnit(r.unitId)) << r.unitId;
    EXPECT_EQ(net->consentFormsShown(), 0) << "consent was given in an earlier run";
}

// The argument false starts without a stored choice, so the form comes up. The answer has to reach
// the store and not just memory: the second half throws the engine away and expects the new one to
// find it.
TEST_F(AdmobManagerStartTest, ConsentFormShowsOnTheFirstRunOnlyAndTheChoiceIsKept) {
    StartAds(false);
    ASSERT_GE(RunUntil([&] { return net->IsConsentFormShown(); }, 30), 0);
    EXPECT_TRUE(manager->isInterstitialAdLoaded()) << "initialisation does not wait for consent";
    ASSERT_TRUE(input().Tap("ConsentAccept"));
    Frames(2);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 1);

    // The next run of the game: a new engine, the same store.
    platform.reset();
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value()) << "the SDK went with its engine";
    // The old engine is ended before this line; assignment alone would construct the new Platform
    // while the old one was still alive.
    platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
    RegisterFlowScenes();
    Configure();
    CreateAdServices();
    // That no form appears can be checked only after a wait, so four latencies and four frames
    // pass before the count is read.
    Frames(4 * kLatency + 4);
    EXPECT_EQ(net->consentFormsShown(), 0);
    EXPECT_EQ(net->consentInformation().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(net->initializeCalls(), 1);
}

// The stored choice is gone as soon as the call returns, while the form may take some frames to
// follow. Declining stores 2 where accepting stores 1, so the key tells the two answers apart.
TEST_F(AdmobManagerStartTest, PrivacyOptionsResetTheChoiceAndAskAgain) {
    StartAds();
    manager->ShowPrivacyOptionsForm();
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalAdNetwork::kConsentChoiceKey));
    ASSERT_GE(RunUntil([&] { return net->IsConsentFormShown(); }, 30), 0);
    ASSERT_TRUE(input().Tap("ConsentDecline"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 2);
}

// The failure is armed before StartAds, since the consent update runs during the start. It ends
// the consent path with one logged error, while the ad path runs beside it and still fills the
// rewarded slot.
TEST_F(AdmobManagerStartTest, ConsentUpdateErrorIsLoggedAndNoFormShows) {
    LogCapture log;
    net->FailNextConsentUpdate(FormError{3, "no consent server"});
    StartAds(false);
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "no consent server"), 1);
    EXPECT_EQ(net->consentFormsShown(), 0);
    EXPECT_TRUE(manager->isRewardLoaded()) << "ads load anyway";
}

// After the failure the optional is empty, the same state as before a first start, and does not
// hold false.
TEST_F(AdmobManagerStartTest, FailedInitialisationLeavesRoomForAnotherAndStillLoads) {
    LogCapture log;
    net->settings.failInitialization = true;
    StartAds();
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "initialization failed"), 1);
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), 1)
        << "the loads are posted before the status is read";
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), 1);
}

TEST_F(AdmobManagerStartTest, OneSetOfServicesSurvivesEverySceneLoad) {
    StartAds();
    // Two more sets are created on top of the running one, and the copies must be gone after one
    // frame. The searches include inactive objects, so a copy that was merely switched off would
    // still be counted.
    CreateAdServices();
    CreateAdServices();
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<AdmobManager>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdController>(true).size(), 1u);
    for (const char* scene : {"Menu", "LevelFailed", "Build"}) {
        Open(scene);
        EXPECT_EQ(AdmobManager::instance, manager) << scene;
        EXPECT_EQ(AdController::instance, facade) << scene;
        ASSERT_NE(CallBacksController::instance, nullptr) << scene;
    }
    EXPECT_EQ(manager->adController.get(), facade);
}

// A facade on its own has no manager to pass its calls to. The three calls must do no harm and
// send no request even after the usual answer time, yet the type 3 is stored.
TEST_F(AdmobManagerStartTest, WithoutAManagerTheFacadeOnlyRemembersTheRewardType) {
    GameObject* go = GameObject::Create("AdController");
    auto* lone = go->AddComponent<AdController>();
    Frames(1);
    ASSERT_EQ(AdController::instance, lone);
    lone->ShowRewardAd(3);
    lone->ShowBannerAd();
    lone->ShowInterstitialAd();
    Frames(kLatency + 2);
    EXPECT_EQ(lone->rewardType, 3);
    EXPECT_TRUE(net->requests().empty());
}

TEST_F(AdmobManagerStartTest, PrivacyButtonOpensTheFormAndIsPressableOnlyWhereOptionsAreRequired) {
    StartAds();
    Transform* canvas = UIFactory::CreateCanvas("PrivacyCanvas")->transform();
    Button* button = UIFactory::CreateButton("PrivacyButton", canvas, {0.5f, 0.5f}, Vector2::zero, {200, 80});
    auto* wiring = GameObject::Create("Privacy")->AddComponent<Adsetup2023::ShowConsentForm>();
    // The button is assigned after the component exists and before the first frame runs, so the
    // wiring cannot take it up at creation.
    wiring->_privacyButton = button;
    Frames(1);
    LogCapture log;
    ASSERT_TRUE(input().Tap("PrivacyButton"));
    Frames(kLatency + 2);
    EXPECT_TRUE(log.Contains("Showing privacy options form."));
    EXPECT_TRUE(button->interactable) << "the debug geography puts this device in the EEA";
    wiring->UpdatePrivacyButton();
    EXPECT_FALSE(button->interactable) << "consent is already obtained";
}
