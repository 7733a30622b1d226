#pragma once
// A web request owned by main-thread code. Send() hands it to the current engine's NetModule; the answer
// is filled in at the start of a later frame, so everything here is read on the main thread only.
//
//   auto req = WebRequest::Get(url);
//   req->Send();
//   co_await req->Wait();
//   if (req->result() == WebRequest::Result::ConnectionError) ...
#include <memory>
#include <string>

#include "platform/core/Coroutine.h"
#include "platform/net/HttpClient.h"

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result {
        InProgress,       // not sent, or no answer yet
        Success,          // answered with a 2xx status
        ConnectionError,  // never reached a server (lookup, connection, transport, timeout)
        ProtocolError,    // answered with another status
    };

    [[nodiscard]] static std::shared_ptr<WebRequest> Get(const std::string& url);
    [[nodiscard]] static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                                          const std::string& contentType);

    float timeout = 10.0f;  // s for the whole transfer

    // Sends it once; later calls do nothing. Without a running engine it fails at once.
    void Send();
    // Stops waiting for the answer; one that arrives later is dropped.
    void Dispose();

    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] Result result() const { return result_; }
    [[nodiscard]] long responseCode() const { return status_; }
    [[nodiscard]] const std::string& text() const { return body_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::string& url() const { return spec_.url; }

    // Awaitable in a routine: resumes once the answer is in.
    [[nodiscard]] WaitUntil Wait();

    // NetModule's side: fills in the answer.
    void Internal_Complete(HttpResponse response);

private:
    HttpRequestSpec spec_;
    bool sent_ = false;
    bool done_ = false;
    bool disposed_ = false;
    Result result_ = Result::InProgress;
    long status_ = 0;
    std::string body_;
    std::string error_;
};
