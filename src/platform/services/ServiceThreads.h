#pragma once
// The two places service work runs: the client's own worker thread (file reads, dependency checks, message
// delivery), and the engine's main thread, where posted work runs during the next frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ui/UIEvent.h"

class ServiceWorker {
public:
    ServiceWorker() = default;
    // Runs what is queued, then joins.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests and shutdown use it).
    void WaitIdle();
    [[nodiscard]] bool OnWorkerThread() const;

private:
    void Run();
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

class ServiceMainQueue {
public:
    // From any thread.
    void Post(std::function<void()> job);
    // On the main thread: runs what was posted before this call.
    void Drain();

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};

// Handlers that may be called from another thread. A Subscription removes its handler; removal waits for
// a call in progress, so an object that drops its subscription when destroyed is never called afterwards.
template <class... Args>
class ThreadSafeHandlers {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Add(Handler fn) {
        auto state = state_;
        std::lock_guard lock(state->mutex);
        uint64_t id = state->next++;
        state->handlers.emplace(id, std::move(fn));
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                std::lock_guard l(s->mutex);
                s->handlers.erase(id);
            }
        });
    }
    // Returns how many handlers were called.
    int Invoke(Args... args) {
        std::lock_guard lock(state_->mutex);
        // Copies: a handler may remove itself.
        auto handlers = state_->handlers;
        int called = 0;
        for (auto& [id, fn] : handlers)
            if (state_->handlers.count(id)) {
                fn(args...);
                ++called;
            }
        return called;
    }
    [[nodiscard]] size_t size() const {
        std::lock_guard lock(state_->mutex);
        return state_->handlers.size();
    }

private:
    struct State {
        mutable std::recursive_mutex mutex;
        std::map<uint64_t, Handler> handlers;
        uint64_t next = 1;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
