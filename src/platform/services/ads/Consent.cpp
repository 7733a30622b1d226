/*
 * Maps each consent status to a fixed string, falling back to "?" for a value outside the
 * enumeration.
 */
#include "platform/services/ads/Consent.h"

const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "?";
}
