/*
 * Sends game events to the analytics client. Every call looks the client up afresh and quietly
 * does nothing when online services are absent, so callers need no check of their own. Start also
 * runs the dependency check and reports the app open once it succeeds.
 */
#include "services/FirebaseInit.h"

#include "platform/core/Log.h"
#include "platform/services/OnlineServices.h"

namespace {
// Null when no online services are running; each caller tests for it.
AnalyticsClient* Client() {
    OnlineServices* s = OnlineServices::Current();
    return s ? &s->analytics() : nullptr;
}
}  // namespace

FirebaseInit::FirebaseInit() {
    REGISTER_METHOD(FirebaseInit, AppOpenAnalytics);
    REGISTER_METHOD(FirebaseInit, ShareAnalytics);
    REGISTER_METHOD(FirebaseInit, ShareScoreAnalytics);
}

FirebaseInit::~FirebaseInit() {
    if (instance == this) instance = nullptr;
}

void FirebaseInit::Awake() {
    instance = this;
}

void FirebaseInit::Start() {
    AnalyticsClient* client = Client();
    if (!client) return;
    // The continuation runs on the client's worker: it uses the client only, never this object.
    client->CheckAndFixDependenciesAsync([client](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            Log::Info("Analytics ready: " + client->DefaultAppName());
            ReportAppOpen(*client);
        } else {
            Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                       DependencyStatusName(status));
        }
    });
}

// Static, so the worker continuation in Start can use it without a live object.
void FirebaseInit::ReportAppOpen(AnalyticsClient& client) {
    client.LogEvent("app_open");
}

void FirebaseInit::AppOpenAnalytics() {
    // Sends the same event as Start, so calling it as well adds a second "app_open".
    if (auto* c = Client()) ReportAppOpen(*c);
}

void FirebaseInit::LevelStart(int k) {
    if (auto* c = Client()) c->LogEvent("level_start", {{"level", k}});
}

void FirebaseInit::LvelUp(int k) {
    if (auto* c = Client()) c->LogEvent("level_up", {{"level", k}});
}

void FirebaseInit::ShareAnalytics() {
    // Shares the event name "share" with ShareScoreAnalytics; only the parameter tells the two
    // apart.
    if (auto* c = Client()) c->LogEvent("share", {{"Nativeshare", "Share"}});
}

void FirebaseInit::ShareScoreAnalytics() {
    if (auto* c = Client()) c->LogEvent("share", {{"LbScore", "FBShare"}});
}
