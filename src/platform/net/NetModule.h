#pragma once
// Owns the engine's HTTP client and hands finished requests back to the main thread at the start of each
// frame (before Update, so a routine waiting on a request sees it in the same frame).
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

class WebRequest;

class NetModule : public EngineModule {
public:
    NetModule();
    ~NetModule() override;

    // The module of the running engine, created on first use; none without an engine.
    static NetModule* Current();

    HttpClient& client() { return *client_; }
    // Sends on the worker; the request is completed on the main thread by Poll.
    void Send(std::shared_ptr<WebRequest> request, HttpRequestSpec spec);
    // Completes the requests that finished since the last call. Runs every frame.
    void Poll();

    void ProcessInput() override { Poll(); }

private:
    struct Inbox {
        std::mutex mutex;
        std::vector<std::pair<std::shared_ptr<WebRequest>, HttpResponse>> done;
    };
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    // Last, so the worker stops before the inbox goes.
    std::unique_ptr<HttpClient> client_;
};
