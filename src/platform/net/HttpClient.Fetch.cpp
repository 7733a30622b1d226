/*
 * Runs requests through a table shared by all clients: Submit files a Transfer under a fresh id,
 * StartOnMainThread passes its fields to the page, and coaster_fetch_done takes the entry out and
 * runs the callback. Whoever removes the entry under g_mutex owns its callback, so an answer and a
 * shutdown can't both call it. Callbacks run with that lock released: on the browser's main thread
 * for an answer, on the destroying thread for a cancelled transfer, and inside Submit for a
 * refused address.
 */
#include "platform/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <map>
#include <mutex>

// Requests go through the page's fetch on the browser's main thread; its answer comes back through
// coaster_fetch_done between frames. The browser keeps the transfer off the game's frames, which the
// desktop's worker thread does for curl.

// clang-format off
EM_JS(void, coaster_fetch_start, (int id, const char* method, const char* url, const char* body, int bodyLen,
                                  const char* headers, int timeoutMs, int maxBytes), {
    const done = (status, bytes, error) => {
        const n = bytes ? bytes.length : 0;
        const data = n ? _malloc(n) : 0;
        if (n) HEAPU8.set(bytes, data);
        const err = error ? stringToNewUTF8(error) : 0;
        _coaster_fetch_done(id, status, data, n, err);
        if (data) _free(data);
        if (err) _free(err);
    };
    const init = { method: UTF8ToString(method), headers: {}, credentials: "omit", redirect: "follow" };
    // Headers come as "name\nvalue\n" pairs.
    const lines = UTF8ToString(headers).split("\n");
    for (let i = 0; i + 1 < lines.length; i += 2) init.headers[lines[i]] = lines[i + 1];
    if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodyLen);
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(UTF8ToString(url), init)
        .then(async (response) => {
            const buffer = new Uint8Array(await response.arrayBuffer());
            clearTimeout(timer);
            if (buffer.length > maxBytes) done(0, null, "response larger than " + maxBytes + " bytes");
            else done(response.status, buffer, null);
        })
        .catch((e) => {
            clearTimeout(timer);
            done(0, null, e && e.name === "AbortError" ? "timed out" : "network error");
        });
});
// clang-format on

namespace {

struct Transfer {
    HttpRequestSpec spec;
    HttpClient::Callback onDone;
    std::string headerText;
    // Points into the submitting client's Impl; coaster_fetch_done lowers it when the answer
    // comes.
    std::atomic<size_t>* count = nullptr;
};

// Transfers in flight by id. Ids outlive a client: an answer for a client already gone finds nothing.
std::mutex g_mutex;
std::map<int, Transfer> g_transfers;
int g_nextId = 1;

// Looks the transfer up again by id, because its client may have been destroyed between posting
// this call and running it.
void StartOnMainThread(int id) {
    std::lock_guard lock(g_mutex);
    auto it = g_transfers.find(id);
    if (it == g_transfers.end()) return;
    Transfer& t = it->second;
    // The pointers lead into the map entry, so the lock is held across the call. The script copies
    // the strings and body before it returns and answers only from promise handlers, so
    // coaster_fetch_done can't re-enter and lock g_mutex twice.
    coaster_fetch_start(id, t.spec.method.c_str(), t.spec.url.c_str(), t.spec.body.data(),
                        static_cast<int>(t.spec.body.size()), t.headerText.c_str(),
                        static_cast<int>(t.spec.timeoutMs), static_cast<int>(t.spec.maxResponseBytes));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void coaster_fetch_done(int id, int status, const char* data, int size,
                                                       const char* error) {
    Transfer t;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_transfers.find(id);
        if (it == g_transfers.end()) return;
        t = std::move(it->second);
        g_transfers.erase(it);
    }
    HttpResponse r;
    // The script sends status 0 for a timeout, a network failure or an oversized body. A 404 is
    // still Answered.
    if (status > 0) {
        r.outcome = HttpOutcome::Answered;
        r.status = status;
        // Copied by length, so zero bytes survive; the script frees the buffer once this function
        // returns.
        if (data && size > 0) r.body.assign(data, static_cast<size_t>(size));
    } else {
        r.outcome = HttpOutcome::NetworkError;
        r.error = error ? error : "network error";
    }
    // Lowered first, so a callback that reads pending() no longer counts its own request.
    if (t.count) --*t.count;
    t.onDone(std::move(r));
}

struct HttpClient::Impl {
    std::atomic<size_t> count{0};
    std::mutex mutex;
    std::vector<int> ids;  // this client's transfers, for cancelling at shutdown
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    std::vector<Transfer> cancelled;
    {
        std::lock_guard lock(g_mutex);
        // Ids of transfers already answered are no longer in the map and are skipped.
        for (int id : impl_->ids) {
            if (auto it = g_transfers.find(id); it != g_transfers.end()) {
                cancelled.push_back(std::move(it->second));
                g_transfers.erase(it);
            }
        }
    }
    // Called after the lock is released, since a callback that submits through another client
    // would lock g_mutex again.
    for (auto& t : cancelled) {
        HttpResponse r;
        r.outcome = HttpOutcome::Cancelled;
        r.error = "client shut down";
        t.onDone(std::move(r));
    }
}

void HttpClient::Submit(HttpRequestSpec spec, Callback onDone) {
    if (!IsHttpUrl(spec.url)) {
        HttpResponse r;
        // The outcome keeps its default, NetworkError.
        r.error = "not an http(s) address";
        onDone(std::move(r));
        return;
    }
    Transfer t;
    for (const auto& [name, value] : spec.headers) {
        // A line break would split one header into two.
        if (name.find('\n') != std::string::npos || value.find('\n') != std::string::npos) continue;
        // Headers A=1 and B=2 become "A\n1\nB\n2\n"; the script's split leaves an empty last
        // piece, which its pair loop ignores.
        t.headerText += name + "\n" + value + "\n";
    }
    // Moved only now, because the loop above reads the headers from spec.
    t.spec = std::move(spec);
    t.onDone = std::move(onDone);
    t.count = &impl_->count;
    int id = 0;
    {
        std::lock_guard lock(g_mutex);
        id = g_nextId++;
        g_transfers.emplace(id, std::move(t));
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->ids.push_back(id);
    }
    // Raised before the start, so the answer's decrement can't come first.
    ++impl_->count;
    if (emscripten_is_main_browser_thread())
        StartOnMainThread(id);
    else
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &StartOnMainThread, id);
}

size_t HttpClient::pending() const {
    return impl_->count;
}
