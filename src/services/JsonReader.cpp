/*
 * Downloads two JSON documents one after the other and turns each into key/value records. Start
 * launches the game routine, which stores the announced version in AdController::AppVersion and
 * launches the shared routine only when its own document parsed completely. The shared routine
 * then compares that static version with appVersion to decide whether the update prompt opens.
 * Both routines raise busy_ just around the wait for their request, and every path that ends the
 * chain sets finished_, so a new early exit must do the same.
 */
#include "services/JsonReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/JsonInput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdController.h"
#include "services/UpdatePrompt.h"

// Only the first entry is read: {"a":[{"mkey":"AppVersion","mvalues":"1.2"}],"b":[]} gives one
// record and "b" is never looked at. An empty first list is valid and comes back complete with no
// records.
JsonReader::Records JsonReader::ParseRecords(const std::string& body) {
    Records out;
    // Ordered: the first member of an object is the first one written, not the first by name.
    auto read = JsonInput::ParseOrdered(body);
    if (!read) {
        out.problem = "not JSON: " + read.error;
        return out;
    }
    const nlohmann::ordered_json& doc = *read.doc;
    // Rejects scalars and empty containers before begin() is dereferenced below.
    if ((!doc.is_object() && !doc.is_array()) || doc.empty()) {
        out.problem = "the root holds no entries";
        return out;
    }
    const nlohmann::ordered_json& first = doc.begin().value();
    if (!first.is_array()) {
        out.problem = "the first entry is not a list of records";
        return out;
    }
    for (const auto& r : first) {
        // An element that is not an object gets end() for both lookups and fails the test below,
        // so neither iterator is dereferenced.
        auto key = r.is_object() ? r.find("mkey") : r.end();
        auto value = r.is_object() ? r.find("mvalues") : r.end();
        if (!r.is_object() || key == r.end() || value == r.end()) {
            out.problem = "a record lacks \"mkey\" or \"mvalues\"";
            return out;
        }
        // Strings lose their quotes; other values become their JSON text, so the number 12 gives
        // "12" and true gives "true".
        auto text = [](const nlohmann::ordered_json& v) {
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        out.list.push_back({text(*key), text(*value)});
    }
    out.complete = true;
    return out;
}

JsonReader::JsonReader() = default;

JsonReader::~JsonReader() {
    // Another reader may have taken over _instance in its Awake; only the current holder clears
    // it.
    if (_instance == this) _instance = nullptr;
}

void JsonReader::Awake() {
    _instance = this;
    // A version filled in before Awake takes precedence over the application's own.
    if (appVersion.empty()) appVersion = Application::version;
}

void JsonReader::Start() {
    finished_ = false;
    StartCoroutine(GameConfigRoutine());
}

bool JsonReader::HasAnnouncedVersion() {
    return !AdController::AppVersion.empty() && AdController::AppVersion != AdController::kNoAppVersion;
}

// Returns right after sending; the calling coroutine awaits Wait() before it reads the result. The
// timeout is set before Send.
std::shared_ptr<WebRequest> JsonReader::Fetch(const std::string& url) {
    auto request = WebRequest::Get(url);
    request->timeout = requestTimeout;
    request->Send();
    return request;
}

void JsonReader::LogNetworkFailure(const WebRequest& request, const char* which) const {
    Log::Error(std::string("Remote configuration: ") + which + " document from " + RedactUrl(request.url()) +
                   " failed: " + request.error(),
               this);
    Log::Info(std::string("LastDataDownloaded: ") + PlayerPrefs::GetString(kLastDataDownloaded), this);
}

Coroutine JsonReader::GameConfigRoutine() {
    co_await WaitForEndOfFrame{};
    if (Json_MGameUrl.empty()) {
        // A build without a configuration server: as if offline, but nothing went wrong.
        IsNetAvailable = false;
        Log::Info("Remote configuration: no address set; running without it", this);
        finished_ = true;
        co_return;
    }
    busy_ = true;
    auto request = Fetch(Json_MGameUrl);
    co_await request->Wait();
    busy_ = false;
    // Only a connection error counts as offline. Any other result is treated as an answer, and
    // ParseRecords decides whether its body is usable.
    if (request->result() == WebRequest::Result::ConnectionError) {
        IsNetAvailable = false;
        LogNetworkFailure(*request, "game");
        request->Dispose();
        finished_ = true;
        co_return;
    }
    IsNetAvailable = true;
    Records records = ParseRecords(request->text());
    // Runs before the completeness check, so a version listed ahead of a bad record is still kept
    // although the chain then stops. With duplicate "AppVersion" records the last one wins.
    for (const auto& r : records.list) {
        Log::Info("Config " + r.key + ": " + r.value, this);
        if (r.key == "AppVersion") AdController::AppVersion = r.value;
    }
    request->Dispose();
    if (!records.complete) {
        Log::Warning("Remote configuration: game document unusable (" + records.problem + ")", this);
        finished_ = true;
        co_return;
    }
    StartCoroutine(CommonConfigRoutine());
}

Coroutine JsonReader::CommonConfigRoutine() {
    co_await WaitForEndOfFrame{};
    if (Json_CommonUrl.empty()) {
        Log::Info("Remote configuration: no address set for the shared document", this);
        finished_ = true;
        co_return;
    }
    busy_ = true;
    auto request = Fetch(Json_CommonUrl);
    co_await request->Wait();
    busy_ = false;
    if (request->result() == WebRequest::Result::ConnectionError) {
        LogNetworkFailure(*request, "shared");
        request->Dispose();
        finished_ = true;
        co_return;
    }
    Records records = ParseRecords(request->text());
    request->Dispose();
    if (!records.complete) {
        Log::Warning("Remote configuration: shared document unusable (" + records.problem + ")", this);
        finished_ = true;
        co_return;
    }
    if (AdController::AppVersion == appVersion)
        for (const auto& r : records.list) Log::Info("Config " + r.key + ": " + r.value, this);
    // No announced version is no reason to ask for an update: the placeholder never counts as one.
    if (!HasAnnouncedVersion()) {
        Log::Info("Remote configuration announced no app version", this);
        finished_ = true;
        co_return;
    }
    // The comparison is on exact text, not on order: "1.2" announced while "1.3" runs counts as a
    // difference too.
    if (AdController::AppVersion == appVersion) {
        finished_ = true;
        co_return;
    }
    Log::Info("App version " + AdController::AppVersion + " announced; running " + appVersion, this);
    AdController* facade = AdController::instance;
    // Set before the facade check so that both remaining exits leave the reader finished.
    finished_ = true;
    if (!facade) co_return;
    // The prompt comes back inactive when newly built, so it has to be switched on here.
    if (GameObject* prompt = BuildUpdatePrompt(*facade)) prompt->SetActive(true);
}
