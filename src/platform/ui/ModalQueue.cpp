/*
 * Keeps a line of dialogs in a state block shared between the queue and the slots it hands out.
 * Request appends an entry and pumps at once if the line was empty; otherwise the entry waits
 * until the ones ahead are released and Pump runs again. Slots hold the state weakly, so one that
 * outlives its queue finds nothing to lock and its release does nothing.
 */
#include "platform/ui/ModalQueue.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/UIModule.h"

ModalQueue::Slot::Slot(Slot&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

ModalQueue::Slot& ModalQueue::Slot::operator=(Slot&& other) noexcept {
    if (this != &other) {
        // The old turn ends before the new one is taken over. With slot = Show(...), the new
        // request has already joined the line behind the old turn by then.
        Release();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ModalQueue::Slot::Release() {
    const uint64_t id = std::exchange(id_, 0);
    auto s = state_.lock();
    state_.reset();
    if (!s || id == 0) return;
    auto& line = s->line;
    if (!line.empty() && line.front().id == id) {
        // Only clears the way: the successor is shown by the next Pump, so Release itself runs no
        // show function.
        line.pop_front();
        s->frontOpen = false;
        return;
    }
    line.erase(std::remove_if(line.begin(), line.end(), [id](const Entry& e) { return e.id == id; }),
               line.end());
}

bool ModalQueue::Slot::open() const {
    auto s = state_.lock();
    return s && id_ != 0 && s->frontOpen && !s->line.empty() && s->line.front().id == id_;
}

bool ModalQueue::Slot::waiting() const {
    auto s = state_.lock();
    if (!s || id_ == 0) return false;
    return std::any_of(s->line.begin(), s->line.end(), [this](const Entry& e) { return e.id == id_; }) &&
           !open();
}

ModalQueue* ModalQueue::Get() {
    UIModule* ui = UIModule::Get();
    return ui ? &ui->modals : nullptr;
}

ModalQueue::Slot ModalQueue::Show(std::string name, std::function<void()> show) {
    if (ModalQueue* q = Get()) return q->Request(std::move(name), std::move(show));
    if (show) show();
    return {};
}

ModalQueue::Slot ModalQueue::Request(std::string name, std::function<void()> show) {
    Slot slot;
    slot.state_ = state_;
    slot.id_ = state_->nextId++;
    const bool first = state_->line.empty();
    if (!first) Log::Info("Dialog " + name + " waits for " + state_->line.front().name);
    state_->line.push_back(Entry{slot.id_, std::move(name), std::move(show)});
    if (first) Pump();
    return slot;
}

void ModalQueue::Pump() {
    // A show function may release its own turn at once; the loop then moves on to the next.
    while (!state_->frontOpen && !state_->line.empty()) {
        state_->frontOpen = true;
        const uint64_t id = state_->line.front().id;
        // Moved out before the call, because show may release its turn, and that pops the entry
        // the function would otherwise live in.
        auto show = std::move(state_->line.front().show);
        if (show) show();
        // Ids only count up, so the same id at the front means the turn is still held.
        if (!state_->line.empty() && state_->line.front().id == id) break;
    }
}

std::string ModalQueue::current() const {
    return state_->frontOpen && !state_->line.empty() ? state_->line.front().name : std::string();
}

std::vector<std::string> ModalQueue::waiting() const {
    std::vector<std::string> out;
    for (size_t i = state_->frontOpen ? 1 : 0; i < state_->line.size(); ++i)
        out.push_back(state_->line[i].name);
    return out;
}
