#pragma once
// A list of handlers that can be added and removed at any time, also while the list is being raised.
// Add hands back a Connection that removes its handler when disconnected or destroyed; it is safe to
// outlive the list.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace TarWhistle::Track {

template <class... Args>
class HandlerList {
    struct Entry {
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

public:
    class Connection {
    public:
        Connection() = default;
        Connection(std::weak_ptr<Entries> list, std::weak_ptr<Entry> entry)
            : list_(std::move(list)), entry_(std::move(entry)) {}
        Connection(Connection&& o) noexcept : list_(std::move(o.list_)), entry_(std::move(o.entry_)) {}
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                Disconnect();
                list_ = std::move(o.list_);
                entry_ = std::move(o.entry_);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }

        void Disconnect() {
            auto list = list_.lock();
            auto entry = entry_.lock();
            if (list && entry) {
                entry->removed = true;
                std::erase(*list, entry);
            }
            list_.reset();
            entry_.reset();
        }
        // Keeps the handler for the life of the list.
        void Release() {
            list_.reset();
            entry_.reset();
        }
        bool connected() const { return !entry_.expired() && !list_.expired(); }

    private:
        std::weak_ptr<Entries> list_;
        std::weak_ptr<Entry> entry_;
    };

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    [[nodiscard]] Connection Add(std::function<void(Args...)> fn) {
        auto e = std::make_shared<Entry>(Entry{std::move(fn)});
        entries_->push_back(e);
        return Connection(entries_, e);
    }

    // Calls every handler present when raising began, unless removed meanwhile.
    void Invoke(Args... args) const {
        if (entries_->empty()) return;
        Entries snapshot = *entries_;
        for (auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

    size_t size() const { return entries_->size(); }
    void Clear() {
        for (auto& e : *entries_) e->removed = true;
        entries_->clear();
    }

private:
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

}  // namespace TarWhistle::Track
