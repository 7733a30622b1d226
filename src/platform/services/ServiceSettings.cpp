/*
 * Reads service settings from a JSON file over the values already in place, judging each key by
 * itself so that one bad entry does not cost the others. Read checks only the type, ReadNumber
 * adds a range and whole-number check, and ReadUrl adds an address check. LoadFile then corrects
 * the few values that can pass these and still be unusable. It returns false only when the file as
 * a whole is not a JSON object; bad entries are just logged.
 */
#include "platform/services/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

// The override is a plain pointer that is not owned here, so whoever sets it must keep the object
// alive while it is in use.
ServiceSettings& ServiceSettings::current() {
    static ServiceSettings settings;
    return currentOverride ? *currentOverride : settings;
}

namespace {

// Bounds no real deployment comes near; past them a value is a typo or a hostile file.
constexpr double kMaxRequestTimeout = 3600;  // s
constexpr double kMaxBatchSize = 10000;      // events
constexpr double kMaxFlushInterval = 86400;  // s
constexpr double kMaxApiLevel = 1000;        // as the --android-api flag

template <class T>
void Read(const nlohmann::json& doc, const char* key, T& into, const std::filesystem::path& file) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    try {
        // get throws before the assignment happens, so a value of the wrong type leaves the old
        // one in place.
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning(std::string("Ignoring setting \"") + key + "\" in " + file.string() + ": wrong type");
    }
}

// A number within [lo, hi]; anything else (another type, non-finite, out of range, a fraction where a
// whole number is wanted) is logged with the key and the value as written, and leaves `into` as it was.
template <class T>
void ReadNumber(const nlohmann::json& doc, const char* key, T& into, double lo, double hi,
                const std::filesystem::path& file) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    const auto ignore = [&](const std::string& why) {
        Log::Warning(std::string("Ignoring setting \"") + key + "\" in " + file.string() + ": " + why);
    };
    if (!it->is_number()) return ignore("wrong type");
    // The check is made on a double, before the cast: 1e12 for an int setting is refused here,
    // while casting it first would overflow.
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < lo || value > hi) {
        std::ostringstream range;
        range << lo << " to " << hi;
        return ignore(it->dump() + " is out of range (" + range.str() + ")");
    }
    if constexpr (std::is_integral_v<T>) {
        // Judged by value, not by spelling: for an int, 20.0 is taken as 20 and 20.5 is refused.
        // Float settings skip this check.
        if (value != std::trunc(value)) return ignore(it->dump() + " is not a whole number");
    }
    into = static_cast<T>(value);
}

void ReadUrl(const nlohmann::json& doc, const char* key, std::string& into,
             const std::filesystem::path& file) {
    // Starting from the current value lets a missing or mistyped key pass through unchanged. An
    // empty string is accepted, so a file can clear an address that has a default.
    std::string value = into;
    Read(doc, key, value, file);
    if (value.empty() || IsHttpUrl(value)) {
        into = value;
    } else {
        Log::Warning(std::string("Ignoring setting \"") + key + "\" in " + file.string() +
                     ": not an http(s) address");
    }
}

}  // namespace

bool ServiceSettings::LoadFile(const std::filesystem::path& file, ServiceSettings& into) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    auto read = JsonInput::ParseFile(file);
    // Nothing has been read yet at this point, so `into` is untouched on failure. The parser's
    // message is added only when parsing failed; a valid document that is, say, an array has none.
    if (!read || !read.doc->is_object()) {
        Log::Error("Service settings " + file.string() + " are not a JSON object" +
                   (read ? std::string() : " (" + read.error + ")") + "; using the defaults");
        return false;
    }
    const nlohmann::json& doc = *read.doc;
    ReadUrl(doc, "gameConfigUrl", into.gameConfigUrl, file);
    ReadUrl(doc, "commonConfigUrl", into.commonConfigUrl, file);
    ReadNumber(doc, "requestTimeout", into.requestTimeout, 0, kMaxRequestTimeout, file);
    ReadUrl(doc, "analyticsUrl", into.analyticsUrl, file);
    ReadNumber(doc, "analyticsBatchSize", into.analyticsBatchSize, 0, kMaxBatchSize, file);
    ReadNumber(doc, "analyticsFlushInterval", into.analyticsFlushInterval, 0, kMaxFlushInterval, file);
    ReadUrl(doc, "storeUrl", into.storeUrl, file);
    ReadNumber(doc, "androidApiLevel", into.androidApiLevel, 1, kMaxApiLevel, file);
    Read(doc, "notificationPermission", into.notificationPermission, file);
    Read(doc, "desktopNotifications", into.desktopNotifications, file);
    // The ranges above let 0 through for both: a batch size of 0 becomes 1, and a timeout of 0
    // becomes 10 s.
    if (into.analyticsBatchSize < 1) into.analyticsBatchSize = 1;
    if (into.requestTimeout <= 0) into.requestTimeout = 10.0f;
    auto& p = into.notificationPermission;
    // The match is exact, so "Granted" is refused, and the result is "ask" rather than the value
    // held before loading.
    if (p != "ask" && p != "granted" && p != "denied") {
        Log::Warning("Ignoring notificationPermission \"" + p + "\": use ask, granted or denied");
        p = "ask";
    }
    return true;
}
