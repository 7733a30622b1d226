/*
 * Keeps one callback per hook in a static two-slot table, each tied to the behaviour that set it.
 */
#include "services/RewardHooks.h"

RewardHooks::Entry& RewardHooks::At(Hook hook) {
    static Entry entries[2];
    return entries[hook == Hook::CoasterSelectionCoins ? 0 : 1];
}

void RewardHooks::Set(Hook hook, Behaviour* owner, std::function<void()> fn) {
    At(hook) = Entry{owner, std::move(fn)};
}

void RewardHooks::Clear(Hook hook, const Behaviour* owner) {
    Entry& e = At(hook);
    // Another screen may have replaced the hook since; its entry must survive this call.
    if (e.owner.get() == owner) e = Entry{};
}

bool RewardHooks::Run(Hook hook) {
    Entry& e = At(hook);
    if (!e.owner || !e.fn) {
        // Drops the stale entry along with whatever its callback captured.
        e = Entry{};
        return false;
    }
    auto fn = e.fn;  // the hook may set itself again
    fn();
    return true;
}
