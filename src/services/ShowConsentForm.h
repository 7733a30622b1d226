#pragma once
// Wires a privacy button to the consent form.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Button;

namespace Adsetup2023 {

class ShowConsentForm : public Behaviour {
public:
    Ref<Button> _privacyButton;  // may be absent

    ShowConsentForm();
    void Start() override;
    void ShowPrivacyOptionsForm();
    // Pressable only while consent is required.
    void UpdatePrivacyButton();
};

}  // namespace Adsetup2023
