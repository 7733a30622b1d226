#pragma once
// Work handed to the engine's main thread from any thread. Pump runs once per frame (from the ads
// module, before the game's Update): it runs what was posted before it began and is due, so work posted
// during a frame, or by posted work itself, runs in the next frame.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class MainThreadExecutor {
public:
    MainThreadExecutor() : mainThread_(std::this_thread::get_id()) {}

    // Safe from any thread.
    void Post(std::function<void()> fn) { PostAt(0, std::move(fn)); }
    // Runs no earlier than the pump numbered `pump` (pumps count from 1).
    void PostAt(int64_t pump, std::function<void()> fn);

    // Main thread only. Returns how many items ran.
    int Pump();
    int64_t pumps() const { return pumps_; }
    size_t pending() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    struct Item {
        int64_t due;
        uint64_t order;
        std::function<void()> fn;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t order_ = 0;
    int64_t pumps_ = 0;  // written and read on the main thread only
    std::thread::id mainThread_;
};
