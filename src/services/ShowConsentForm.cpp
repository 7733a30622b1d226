/*
 * Opens the consent form from an optional privacy button and sets whether that button can be
 * pressed. Start binds the button to ShowPrivacyOptionsForm by its registered name. Once the form
 * reports back, the button is refreshed from the privacy options status.
 */
#include "services/ShowConsentForm.h"

#include "platform/core/Log.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Button.h"

namespace Adsetup2023 {

ShowConsentForm::ShowConsentForm() {
    SetCallbacks(0);
    REGISTER_METHOD(ShowConsentForm, ShowPrivacyOptionsForm);
    REGISTER_METHOD(ShowConsentForm, UpdatePrivacyButton);
}

void ShowConsentForm::Start() {
    if (Button* b = _privacyButton.get()) b->onClick.AddPersistentListener(this, "ShowPrivacyOptionsForm");
}

void ShowConsentForm::ShowPrivacyOptionsForm() {
    Log::Info("Showing privacy options form.");
    AdNetwork* net = AdNetwork::Get();
    if (!net) return;
    // The form may report back after this behaviour is destroyed, so the callback holds a Ref. An
    // error is logged even then; only the button update needs the object.
    Ref<ShowConsentForm> self(this);
    net->consentForm().LoadAndShowConsentFormIfRequired([self](std::optional<FormError> error) {
        ShowConsentForm* me = self.get();
        if (error) Log::Error("Error showing privacy options form with error: " + error->GetMessage());
        if (!me) return;
        // Fetched again rather than captured, because the network may be gone by the time the
        // callback runs.
        AdNetwork* n = AdNetwork::Get();
        if (Button* b = me->_privacyButton.get(); b && n)
            b->interactable = n->consentInformation().GetPrivacyOptionsRequirementStatus() ==
                              PrivacyOptionsRequirementStatus::Required;
    });
}

void ShowConsentForm::UpdatePrivacyButton() {
    AdNetwork* net = AdNetwork::Get();
    if (Button* b = _privacyButton.get(); b && net)
        b->interactable = net->consentInformation().GetConsentStatus() == ConsentStatus::Required;
}

}  // namespace Adsetup2023
