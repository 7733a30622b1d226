#pragma once
// Connects the game to the analytics client: checks the client's dependencies, reports the app open, and
// offers the level and share events. Callers reach it through `instance` and skip the call without one.
#include "platform/core/Behaviour.h"

class AnalyticsClient;

class FirebaseInit : public Behaviour {
public:
    static inline FirebaseInit* instance = nullptr;  // set when the object is created

    FirebaseInit();
    ~FirebaseInit() override;

    void Awake() override;
    void Start() override;

    void AppOpenAnalytics();
    void LevelStart(int k);  // "level_start" with "level" = k
    void LvelUp(int k);      // "level_up" with "level" = k
    void ShareAnalytics();
    void ShareScoreAnalytics();

    // "app_open" on this client; the dependency check reports it from its worker thread.
    static void ReportAppOpen(AnalyticsClient& client);
};
