#include "platform/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

ServiceSettings& ServiceSettings::current() {
    static ServiceSettings settings;
    return currentOverride ? *currentOverride : settings;
}

namespace {

template <class T>
void Read(const nlohmann::json& doc, const char* key, T& into, const std::filesystem::path& file) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    try {
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning(std::string("Ignoring setting \"") + key + "\" in " + file.string() + ": wrong type");
    }
}

void ReadUrl(const nlohmann::json& doc, const char* key, std::string& into,
             const std::filesystem::path& file) {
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
    if (!read || !read.doc->is_object()) {
        Log::Error("Service settings " + file.string() + " are not a JSON object" +
                   (read ? std::string() : " (" + read.error + ")") + "; using the defaults");
        return false;
    }
    const nlohmann::json& doc = *read.doc;
    ReadUrl(doc, "gameConfigUrl", into.gameConfigUrl, file);
    ReadUrl(doc, "commonConfigUrl", into.commonConfigUrl, file);
    Read(doc, "requestTimeout", into.requestTimeout, file);
    ReadUrl(doc, "analyticsUrl", into.analyticsUrl, file);
    Read(doc, "analyticsBatchSize", into.analyticsBatchSize, file);
    Read(doc, "analyticsFlushInterval", into.analyticsFlushInterval, file);
    ReadUrl(doc, "storeUrl", into.storeUrl, file);
    Read(doc, "androidApiLevel", into.androidApiLevel, file);
    Read(doc, "notificationPermission", into.notificationPermission, file);
    Read(doc, "desktopNotifications", into.desktopNotifications, file);
    if (into.analyticsBatchSize < 1) into.analyticsBatchSize = 1;
    if (into.requestTimeout <= 0) into.requestTimeout = 10.0f;
    auto& p = into.notificationPermission;
    if (p != "ask" && p != "granted" && p != "denied") {
        Log::Warning("Ignoring notificationPermission \"" + p + "\": use ask, granted or denied");
        p = "ask";
    }
    return true;
}
