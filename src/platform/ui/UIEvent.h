#pragma once
// A list of handlers for one UI event (a button's click, a slider's change). AddListener hands back a
// Subscription that removes its handler when it goes away; AddPersistentListener is for scene wiring,
// where the handler lives as long as the event. Handlers may add or remove handlers while it fires.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackGuard.h"

class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    ~Subscription() { Disconnect(); }
    Subscription(Subscription&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Disconnect();
            disconnect_ = std::exchange(o.disconnect_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    UIEvent() : slots_(std::make_shared<Slots>()) {}
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    [[nodiscard]] Subscription AddListener(Handler fn) {
        uint64_t id = Add(std::move(fn));
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }
    void AddPersistentListener(Handler fn) { Add(std::move(fn)); }
    // Calls a method the target registered by name; skipped once the target is destroyed.
    void AddPersistentListener(Behaviour* target, const std::string& methodName) {
        Ref<Behaviour> ref(target);
        Add([ref, methodName](Args...) {
            if (Behaviour* b = ref.get()) b->SendMessage(methodName);
        });
    }
    void RemoveAllListeners() {
        for (auto& s : slots_->list) s.fn = nullptr;
        slots_->Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& s : slots_->list) n += s.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        auto keep = slots_;  // a handler may destroy the event's owner
        ++keep->firing;
        // Handlers added while firing wait for the next Invoke.
        const size_t n = keep->list.size();
        for (size_t i = 0; i < n && i < keep->list.size(); ++i) {
            if (!keep->list[i].fn) continue;
            Handler fn = keep->list[i].fn;
            // One throwing handler neither stops the others nor the frame.
            GuardedCallback(nullptr, "a UI event handler", [&] { fn(args...); });
        }
        --keep->firing;
        keep->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
    };
    struct Slots {
        std::vector<Slot> list;
        uint64_t nextId = 1;
        int firing = 0;
        void Remove(uint64_t id) {
            for (auto& s : list)
                if (s.id == id) s.fn = nullptr;
            Compact();
        }
        void Compact() {
            if (firing > 0) return;
            std::erase_if(list, [](const Slot& s) { return !s.fn; });
        }
    };
    uint64_t Add(Handler fn) {
        uint64_t id = slots_->nextId++;
        slots_->list.push_back(Slot{id, std::move(fn)});
        return id;
    }
    std::shared_ptr<Slots> slots_;
};
