#pragma once
// Reads the remote configuration at start: the game document (which announces the latest app version),
// then, when that answered, the shared document; when the second arrives and an announced version
// differs from the running one, the facade's update prompt opens.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class WebRequest;

class JsonReader : public Behaviour {
public:
    static inline JsonReader* _instance = nullptr;  // set when the object is created
    // False after the first fetch failed at network level, true after it was answered.
    static inline bool IsNetAvailable = false;

    std::string Json_MGameUrl;     // the game configuration document
    std::string Json_CommonUrl;    // the shared configuration document
    std::string appVersion;        // the running app's version
    float requestTimeout = 10.0f;  // s per request

    static constexpr const char* kLastDataDownloaded = "LastDataDownloaded";

    JsonReader();
    ~JsonReader() override;

    void Awake() override;
    void Start() override;

    Coroutine GameConfigRoutine();
    Coroutine CommonConfigRoutine();

    // True while a routine waits for its document.
    [[nodiscard]] bool busy() const { return busy_; }
    // True once the routines ended, by whatever road.
    [[nodiscard]] bool finished() const { return finished_; }
    // True when the configuration announced a version (the facade holds more than its placeholder).
    [[nodiscard]] static bool HasAnnouncedVersion();

    struct Record {
        std::string key;
        std::string value;
    };
    // The records of a document: the first entry of the root object or array, by position, must be a list
    // of objects with "mkey" and "mvalues". Records up to the first bad one come back with `complete`
    // false and the reason in `problem`.
    struct Records {
        std::vector<Record> list;
        bool complete = false;
        std::string problem;
    };
    [[nodiscard]] static Records ParseRecords(const std::string& body);

private:
    // Sends a GET and waits; returns the finished request.
    std::shared_ptr<WebRequest> Fetch(const std::string& url);
    void LogNetworkFailure(const WebRequest& request, const char* which) const;

    bool busy_ = false;
    bool finished_ = false;
};
