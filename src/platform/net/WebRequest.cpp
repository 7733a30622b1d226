/*
 * Takes a request through one send and at most one completion. Send freezes the timeouts and
 * passes a copy of the spec to NetModule, whose Poll later calls Internal_Complete; Wait watches
 * the flags that completion and Dispose set.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cmath>

#include "platform/net/NetModule.h"

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    auto r = std::make_shared<WebRequest>();
    r->spec_.method = "GET";
    r->spec_.url = url;
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body,
                                             const std::string& contentType) {
    auto r = std::make_shared<WebRequest>();
    r->spec_.method = "POST";
    r->spec_.url = url;
    r->spec_.body = std::move(body);
    r->spec_.headers.emplace_back("Content-Type", contentType);
    return r;
}

void WebRequest::Send() {
    if (sent_) return;
    sent_ = true;
    // The floor turns a zero or negative timeout into 1 ms. With timeout 2, both limits become
    // 2000 ms; with 10, the connection keeps its default 5000.
    spec_.timeoutMs = std::lround(std::max(0.001f, timeout) * 1000.0f);
    spec_.connectTimeoutMs = std::min(spec_.connectTimeoutMs, spec_.timeoutMs);
    NetModule* net = NetModule::Current();
    if (!net) {
        HttpResponse r;
        r.error = "no engine to send the request";
        Internal_Complete(std::move(r));
        return;
    }
    // shared_from_this needs a shared_ptr owner, which Get and Post provide.
    net->Send(shared_from_this(), spec_);
}

void WebRequest::Dispose() {
    disposed_ = true;
}

WaitUntil WebRequest::Wait() {
    // Disposal also ends the wait, leaving the result InProgress if no answer came first. The
    // captured pointer keeps the request alive meanwhile.
    return WaitUntil([self = shared_from_this()] { return self->done_ || self->disposed_; });
}

void WebRequest::Internal_Complete(HttpResponse response) {
    if (done_ || disposed_) return;
    done_ = true;
    status_ = response.status;
    body_ = std::move(response.body);
    error_ = std::move(response.error);
    switch (response.outcome) {
        case HttpOutcome::Answered:
            result_ = (status_ >= 200 && status_ < 300) ? Result::Success : Result::ProtocolError;
            break;
        case HttpOutcome::NetworkError:
        case HttpOutcome::Cancelled:
            result_ = Result::ConnectionError;
            break;
    }
}
