/*
 * Runs HTTP transfers on one background thread through a libcurl multi handle. Submit queues a
 * request and wakes the worker, which takes over the queue, drives its transfers together and
 * hands each result to the request's callback. Callbacks normally run on that worker, so a slow
 * one holds up all other transfers. The mutex guards the queue, the stop flag and the start of the
 * worker, while the count is atomic. Destruction stops the worker and answers unfinished requests
 * as cancelled.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurlGlobal() {
    // A static local is initialised once even when several threads get here together.
    static CurlGlobal global;
}

// Must stay at one address while curl uses it, since curl holds raw pointers to it and to its
// buffers. Hence the unique_ptr in both containers.
struct Transfer {
    HttpRequestSpec spec;
    HttpClient::Callback onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle refers to the header list without copying it, so it goes first.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A body of exactly the limit is accepted. With a limit of 100 and 90 bytes stored, 10 more
    // fit, but a chunk of 20 is dropped whole.
    if (t->body.size() + n > t->spec.maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

struct HttpClient::Impl {
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> queued;
    std::atomic<size_t> count{0};
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread worker;

    Impl() {
        EnsureCurlGlobal();
        multi = curl_multi_init();
    }

    // Blocks until the worker has ended, so it must not run on the worker itself, for instance
    // from a callback.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (worker.joinable()) {
            curl_multi_wakeup(multi);
            worker.join();
        }
        // The worker has ended, so the queue needs no lock. It holds requests that were never
        // picked up.
        for (auto& t : queued) Finish(*t, Cancelled("client shut down"));
        queued.clear();
        curl_multi_cleanup(multi);
    }

    static HttpResponse Cancelled(const char* why) {
        HttpResponse r;
        r.outcome = HttpOutcome::Cancelled;
        r.error = why;
        return r;
    }

    void Finish(Transfer& t, HttpResponse r) {
        if (t.onDone) t.onDone(std::move(r));
        t.onDone = nullptr;
        // Lowered after the callback, so pending() called inside it still counts this request.
        --count;
    }

    bool Prepare(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.spec.url.c_str());
        // Only web addresses: a redirect to file:// or another scheme is refused.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for timeouts, which don't suit a multi-threaded program.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Zero would mean no time limit to curl, so the least value passed is 1 ms.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, t.spec.timeoutMs));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, t.spec.connectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "CoasterDrive");
        if (t.spec.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying, so spec.body must live as long as the
            // transfer. The explicit size lets the body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.spec.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.spec.body.size()));
        }
        for (auto& [name, value] : t.spec.headers) {
            std::string line = name + ": " + value;
            // curl_slist_append copies the text, so line may go out of scope.
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return true;
    }

    HttpResponse Result(Transfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Any complete HTTP reply counts as answered, a 404 or 500 included; callers must check
        // status.
        if (code == CURLE_OK) {
            r.outcome = HttpOutcome::Answered;
            r.status = status;
            r.body = std::move(t.body);
            return r;
        }
        r.outcome = HttpOutcome::NetworkError;
        // May be non-zero if headers arrived before the failure.
        r.status = status;
        if (t.tooLarge) {
            r.error = "response larger than " + std::to_string(t.spec.maxResponseBytes) + " bytes";
        } else {
            // The error buffer can quote the address; curl's own text for the code never does.
            r.error = curl_easy_strerror(code);
        }
        return r;
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> running;
        while (true) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping keeps the lock short, so Submit never waits for network work.
                incoming.swap(queued);
            }
            for (auto& t : incoming) {
                if (!Prepare(*t)) {
                    HttpResponse r;
                    r.error = "could not create a transfer";
                    Finish(*t, std::move(r));
                    continue;
                }
                curl_multi_add_handle(multi, t->easy);
                running.push_back(std::move(t));
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Read before the handle is removed, because removal invalidates msg.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, msg->easy_handle);
                auto it = std::find_if(running.begin(), running.end(), [t](auto& p) { return p.get() == t; });
                if (it == running.end()) continue;
                // Keeps the transfer alive through its callback, after it has left the list.
                std::unique_ptr<Transfer> done = std::move(*it);
                running.erase(it);
                Finish(*done, Result(*done, code));
            }
            // Sleeps until there is socket activity, a wakeup or 100 ms have passed. A wakeup sent
            // before this call still ends it at once.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            Finish(*t, Cancelled("client shut down"));
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::Submit(HttpRequestSpec spec, Callback onDone) {
    auto t = std::make_unique<Transfer>();
    t->spec = std::move(spec);
    t->onDone = std::move(onDone);
    if (!IsHttpUrl(t->spec.url)) {
        HttpResponse r;
        r.error = "not an http(s) address";
        // Refused on the caller's thread, before Submit returns, and never counted.
        t->onDone(std::move(r));
        return;
    }
    // Counted before the worker can see the request; otherwise a quick Finish could lower the
    // count first and wrap it below zero.
    ++impl_->count;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) {
            impl_->Finish(*t, Impl::Cancelled("client shut down"));
            return;
        }
        impl_->queued.push_back(std::move(t));
        // Started with the first accepted request, under the lock so that two callers can't both
        // start one.
        if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->Run(); });
    }
    curl_multi_wakeup(impl_->multi);
}

size_t HttpClient::pending() const {
    return impl_->count;
}
