/*
 * Carries answers from the HTTP client to the main thread: Send wraps each request in a callback
 * that files its answer in the inbox, and Poll empties the inbox and completes the requests.
 */
#include "platform/net/NetModule.h"

#include "platform/net/WebRequest.h"

NetModule::NetModule() : client_(std::make_unique<HttpClient>()) {}

NetModule::~NetModule() {
    // Joins the worker; callbacks that still run drop their answers into the inbox, which dies after.
    client_.reset();
}

NetModule* NetModule::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Module<NetModule>() : nullptr;
}

void NetModule::Send(std::shared_ptr<WebRequest> request, HttpRequestSpec spec) {
    std::weak_ptr<Inbox> weak = inbox_;
    // The callback shares ownership of the request, keeping it alive until Poll. A refused address
    // runs it inside Submit, so inbox_->mutex must not be held here.
    client_->Submit(std::move(spec), [weak, request = std::move(request)](HttpResponse r) mutable {
        if (auto inbox = weak.lock()) {
            std::lock_guard lock(inbox->mutex);
            inbox->done.emplace_back(std::move(request), std::move(r));
        }
    });
}

void NetModule::Poll() {
    std::vector<std::pair<std::shared_ptr<WebRequest>, HttpResponse>> done;
    {
        std::lock_guard lock(inbox_->mutex);
        // Swapping keeps the lock short.
        done.swap(inbox_->done);
    }
    for (auto& [request, response] : done) request->Internal_Complete(std::move(response));
}
