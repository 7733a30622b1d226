#pragma once
// Step-wise routines as C++20 coroutines:
//   Coroutine Blink() { while (true) { co_await WaitForSeconds{0.5f}; Toggle(); } }
//   StartCoroutine(Blink());
// A routine runs at once up to its first co_await; the engine resumes it in the phase its wait belongs to.
// Awaiting another Coroutine runs it as a sub-routine and resumes when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

enum class WaitKind : uint8_t {
    None,             // not waiting (running or just created)
    Seconds,          // scaled game time
    SecondsRealtime,  // unscaled time
    NextFrame,
    FixedUpdate,
    EndOfFrame,
    Until,  // predicate true
    While,  // predicate false
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;   // time to reach for the two seconds kinds
    int64_t mark = 0;     // pass counter when the wait began (see Engine)
    std::function<bool()> predicate;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // sub-routine being awaited, owned
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // co_await of a sub-routine.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine for StopCoroutine; 0 is none.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace coroutine_detail {
// Sets the wait of the awaiting routine; defined in Engine.cpp where the pass counters live.
void BeginWait(Coroutine::promise_type& p, WaitKind kind, double seconds, std::function<bool()> pred);
}  // namespace coroutine_detail

template <WaitKind K>
struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { coroutine_detail::BeginWait(h.promise(), K, value, predicate); }
    void await_resume() const noexcept {}
    double value = 0.0;
    std::function<bool()> predicate;
};

// Game-time delay (frozen while timeScale is 0). Always yields at least one frame.
struct WaitForSeconds : WaitAwaitable<WaitKind::Seconds> {
    explicit WaitForSeconds(float s) { value = s; }
};
struct WaitForSecondsRealtime : WaitAwaitable<WaitKind::SecondsRealtime> {
    explicit WaitForSecondsRealtime(float s) { value = s; }
};
struct NextFrame : WaitAwaitable<WaitKind::NextFrame> {};
// Resumes after the FixedUpdate calls of the next fixed step (the same step when awaited from FixedUpdate).
struct WaitForFixedUpdate : WaitAwaitable<WaitKind::FixedUpdate> {};
struct WaitForEndOfFrame : WaitAwaitable<WaitKind::EndOfFrame> {};
struct WaitUntil : WaitAwaitable<WaitKind::Until> {
    explicit WaitUntil(std::function<bool()> p) { predicate = std::move(p); }
};
struct WaitWhile : WaitAwaitable<WaitKind::While> {
    explicit WaitWhile(std::function<bool()> p) { predicate = std::move(p); }
};
