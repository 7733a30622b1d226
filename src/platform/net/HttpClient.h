#pragma once
// HTTP requests on a worker thread of their own. The client never touches engine objects: each request's
// callback runs on the worker, and main-thread users go through WebRequest, which NetModule hands back
// during a frame.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpRequestSpec {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http or https only
    std::string body;            // sent with POST
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutMs = 10000;        // whole transfer
    long connectTimeoutMs = 5000;  // name lookup and connection
    size_t maxResponseBytes = 1 << 20;
};

enum class HttpOutcome {
    Answered,      // the server sent a status line, whatever the status
    NetworkError,  // no connection, name lookup, transport failure, timeout or a refused address
    Cancelled,     // the client shut down first
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::NetworkError;
    long status = 0;  // HTTP status when answered
    std::string body;
    std::string error;  // why it failed; never holds the request's query
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    HttpClient();
    // Cancels what is still in flight (callbacks get Cancelled) and joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request; `onDone` runs once, on the worker thread.
    void Submit(HttpRequestSpec spec, Callback onDone);
    // Requests queued or running.
    [[nodiscard]] size_t pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The address for a log line: scheme, host and path; user info, query and fragment (which may carry
// keys) are dropped.
[[nodiscard]] std::string RedactUrl(const std::string& url);
// True for an http(s) address without control characters.
[[nodiscard]] bool IsHttpUrl(const std::string& url);
