/*
 * Queues functions from any thread under a mutex and runs the due ones in Pump, in posting order.
 * An exception is logged and the remaining items still run.
 */
#include "platform/services/ads/MainThreadExecutor.h"

#include <algorithm>

#include "platform/core/Log.h"

void MainThreadExecutor::PostAt(int64_t pump, std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    items_.push_back(Item{pump, order_++, std::move(fn)});
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

int MainThreadExecutor::Pump() {
    const int64_t now = ++pumps_;
    std::vector<Item> due;
    {
        // The lock covers only the move out of items_, so running work can post again without
        // deadlock. An item due at pump 3 stays queued at pump 2 and leaves when now is 3.
        std::lock_guard lock(mutex_);
        auto split =
            std::stable_partition(items_.begin(), items_.end(), [now](const Item& i) { return i.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
        items_.erase(split, items_.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& item : due) {
        // Posted work must not take the frame down.
        try {
            item.fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in posted ad work: ") + ex.what());
        } catch (...) {
            Log::Error("Unknown exception in posted ad work");
        }
    }
    return static_cast<int>(due.size());
}
