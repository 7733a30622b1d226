// The local consent component: who must be asked, the form as a dialog, and the remembered choice.
#include "platform/services/AdNetworkFixture.h"
#include "platform/ui/Text.h"

namespace {

// Parameters that claim the EEA for a single hashed id. The id passed in decides the outcome: the
// fixture's own deviceHashedId puts the override into effect, while another id leaves it without
// effect.
ConsentRequestParameters EeaDebugFor(const std::string& hashedId) {
    ConsentRequestParameters p;
    ConsentDebugSettings debug;
    debug.debugGeography = DebugGeography::EEA;
    debug.testDeviceHashedIds = {hashedId};
    p.debugSettings = debug;
    return p;
}

}  // namespace

class LocalConsentTest : public AdNetworkFixture {
protected:
    // Turns the callback-style Update into a blocking call by pumping until the callback has set
    // done. An empty result means the update succeeded, which is why the tests write EXPECT_FALSE
    // around it when they want success.
    std::optional<FormError> UpdateWith(const ConsentRequestParameters& p) {
        bool done = false;
        std::optional<FormError> error;
        net->consentInformation().Update(p, [&](std::optional<FormError> e) {
            error = e;
            done = true;
        });
        EXPECT_GE(RunUntil([&] { return done; }), 0);
        return error;
    }
    ConsentInformation& info() { return net->consentInformation(); }
};

TEST_F(LocalConsentTest, DebugGeographyAppliesOnlyToListedDevices) {
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Unknown);
    // The list names some other device, so the EEA claim is ignored and ads are allowed at once.
    EXPECT_FALSE(UpdateWith(EeaDebugFor("0000000000000000000000000000000F")));
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::NotRequired) << "an unlisted device is where it is";
    EXPECT_EQ(info().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::NotRequired);
    EXPECT_TRUE(info().CanRequestAds());

    // The same request with this device's own id replaces the earlier outcome, and ads stay
    // blocked until the question is answered.
    EXPECT_FALSE(UpdateWith(EeaDebugFor(net->settings.deviceHashedId)));
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(info().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
    EXPECT_FALSE(info().CanRequestAds());
}

TEST_F(LocalConsentTest, FormIsADialogWhoseAnswerIsRemembered) {
    ASSERT_FALSE(UpdateWith(EeaDebugFor(net->settings.deviceHashedId)));
    bool dismissed = false;
    std::optional<FormError> formError;
    net->consentForm().LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
        dismissed = true;
        formError = e;
    });
    Frames(1);
    ASSERT_TRUE(net->IsConsentFormShown());
    ASSERT_NE(GameObject::Find("ConsentForm"), nullptr);
    // The callback reports that the form has closed, not that it has opened, so it must still be
    // silent here.
    EXPECT_FALSE(dismissed);
    ASSERT_TRUE(input().Tap("ConsentDecline"));
    Frames(2);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(formError);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
    // Declining also gives Obtained: the status says that the question was answered, and the
    // stored number says how (1 for accept, 2 for decline).
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 2);

    // The next update finds the stored choice and the form stays away.
    ASSERT_FALSE(UpdateWith(EeaDebugFor(net->settings.deviceHashedId)));
    // The same parameters gave Required the first time, so Obtained can only come from the stored
    // choice.
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Obtained);
    dismissed = false;
    net->consentForm().LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { dismissed = true; });
    Frames(1);
    // The callback runs even when no form was needed, so a caller can wait for it in both cases.
    // The count below stays at 1, from the first form.
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(net->IsConsentFormShown());
    EXPECT_EQ(net->consentFormsShown(), 1);
}

TEST_F(LocalConsentTest, ResetForgetsTheChoiceAndPrivacyOptionsReopenTheForm) {
    ASSERT_FALSE(UpdateWith(EeaDebugFor(net->settings.deviceHashedId)));
    net->consentForm().LoadAndShowConsentFormIfRequired({});
    Frames(1);
    ASSERT_TRUE(input().Tap("ConsentAccept"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 1);

    bool changed = false;
    // Turns true only if the callback ran and carried no error. Unlike the call above, this form
    // opens although a choice is already stored.
    net->consentForm().ShowPrivacyOptionsForm([&](std::optional<FormError> e) { changed = !e; });
    Frames(1);
    ASSERT_TRUE(net->IsConsentFormShown());
    EXPECT_EQ(GameObject::Find("ConsentTitle")->GetComponent<Text>()->text, "Privacy options");
    ASSERT_TRUE(input().Tap("ConsentDecline"));
    Frames(1);
    EXPECT_TRUE(changed);
    // The new answer overwrites the 1 stored by the first form.
    EXPECT_EQ(PlayerPrefs::GetInt(LocalAdNetwork::kConsentChoiceKey), 2);

    info().Reset();
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalAdNetwork::kConsentChoiceKey));
    // Proves that Reset dropped the choice: with the key still stored, this update would give
    // Obtained again.
    ASSERT_FALSE(UpdateWith(EeaDebugFor(net->settings.deviceHashedId)));
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(LocalConsentTest, FormsRefuseBeforeAnUpdateAndWhereNotRequiredAndOnInjection) {
    std::optional<FormError> error;
    net->consentForm().LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e; });
    Frames(1);
    ASSERT_TRUE(error) << "no update yet";
    EXPECT_FALSE(net->IsConsentFormShown());

    ASSERT_FALSE(UpdateWith(ConsentRequestParameters{}));
    // Without this, the error left from the first refusal would let the next assertion pass even
    // if the second callback never ran.
    error.reset();
    net->consentForm().ShowPrivacyOptionsForm([&](std::optional<FormError> e) { error = e; });
    Frames(1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage(), "Privacy options are not required.");

    net->FailNextConsentUpdate(FormError{7, "consent server down"});
    auto updateError = UpdateWith(EeaDebugFor(net->settings.deviceHashedId));
    ASSERT_TRUE(updateError);
    EXPECT_EQ(updateError->GetMessage(), "consent server down");
    // These parameters would have given Required, so the old NotRequired shows that nothing of the
    // failed update was applied.
    EXPECT_EQ(info().GetConsentStatus(), ConsentStatus::NotRequired) << "a failed update changes nothing";
}

TEST_F(LocalConsentTest, ConsentKeyIsNotAGameKey) {
    // Game keys are plain identifiers; the network's keys carry a dotted prefix of their own.
    EXPECT_NE(std::string(LocalAdNetwork::kConsentChoiceKey).find('.'), std::string::npos);
    // A search with rfind from position 0 can match only at the start, so 0 means the key begins
    // with the prefix.
    EXPECT_EQ(std::string(LocalAdNetwork::kConsentChoiceKey).rfind("ads.", 0), 0u);
}
