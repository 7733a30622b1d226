#pragma once
// One modal dialog on screen at a time. A dialog asks for its turn with a function that shows it; the
// first in line opens at once, each later one when every turn before it has been released (the dialog
// answered, or its owner gone). Something that must be seen before any dialog, such as a title sequence,
// takes a turn with no show function and releases it when it ends. Requests keep their order; only their
// display waits.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ModalQueue {
    struct Entry {
        uint64_t id;
        std::string name;
        std::function<void()> show;
    };
    struct State {
        std::deque<Entry> line;  // front is the turn on screen once `frontOpen`
        bool frontOpen = false;
        uint64_t nextId = 1;
    };

public:
    // A turn in the queue, owned by whoever asked for it. Releasing it, or destroying it, ends the turn
    // (or withdraws it while it still waits); the next dialog opens at the following frame.
    class Slot {
    public:
        Slot() = default;
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { Release(); }

        void Release();
        [[nodiscard]] bool open() const;     // its turn has come
        [[nodiscard]] bool waiting() const;  // asked for, not yet its turn
        [[nodiscard]] bool held() const { return open() || waiting(); }

    private:
        friend class ModalQueue;
        std::weak_ptr<State> state_;
        uint64_t id_ = 0;
    };

    // Joins the line; `show` runs when the turn comes (at once when the line is empty). Without an engine
    // there is nothing to wait for: `show` runs at once and the slot holds nothing.
    [[nodiscard]] static Slot Show(std::string name, std::function<void()> show);
    [[nodiscard]] Slot Request(std::string name, std::function<void()> show);

    // Opens the next turn when the one before has gone; the UI module calls it once a frame.
    void Pump();

    // The turn on screen (empty when none) and the ones waiting, in order: for tests and the log.
    [[nodiscard]] std::string current() const;
    [[nodiscard]] std::vector<std::string> waiting() const;

    // The current engine's queue, or none.
    static ModalQueue* Get();

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
