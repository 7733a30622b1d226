#pragma once
// The privacy-consent component: a consent information update decides whether the player must be
// asked, and a consent form asks. Completions arrive on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FormError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
enum class DebugGeography { Disabled, EEA, NotEEA };
const char* ConsentStatusName(ConsentStatus s);

// Debug geography applies only on devices whose hashed identifier is listed.
struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

using ConsentCallback = std::function<void(std::optional<FormError>)>;

class ConsentInformation {
public:
    virtual ~ConsentInformation() = default;
    // Asks whether consent is needed here; the callback gets an error or none.
    virtual void Update(const ConsentRequestParameters& request, ConsentCallback onComplete) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    // Ads may be requested: consent obtained or not required.
    virtual bool CanRequestAds() const = 0;
    // Forgets the stored choice and the last update.
    virtual void Reset() = 0;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form when the last update said consent is required; the callback runs when it is
    // dismissed (at once when no form is needed).
    virtual void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) = 0;
    // Shows the form again so the player can change the choice; an error when privacy options are not
    // required here.
    virtual void ShowPrivacyOptionsForm(ConsentCallback onDismissed) = 0;
};
