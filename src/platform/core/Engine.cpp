/*
 * Runs the whole game loop: Frame turns one frame time into fixed steps, updates, timed calls,
 * coroutine passes, deferred destroys and a pending scene load, in an order the other methods rely
 * on. Callbacks may create, disable or destroy things at nearly every stage, so work is queued,
 * copied or flagged while it is walked and cleaned up afterwards. Behaviours sit in live_ while
 * they can receive callbacks, and coroutines compare pass counters to decide which pass may wake
 * them. SceneManager only records requests on the current engine, and the swap itself happens near
 * the end of a frame. The static Time fields carry the clock to game code and change meaning
 * during a fixed step.
 */
#include "platform/core/Engine.h"

#include "platform/core/CallbackGuard.h"

#include <algorithm>
#include <exception>

namespace {
constexpr double kTimeEpsilon = 1e-7;  // s; absorbs rounding when frame times sum to a step boundary
// Nine counted frames bring progress to the 0.9 at which Frame may activate the scene.
constexpr float kAsyncProgressPerFrame = 0.1f;

// Engine callbacks must never take the game down: a throwing behaviour is logged and the frame goes on.
template <class F>
void Guarded(const Object* ctx, const char* what, F&& f) {
    GuardedCallback(ctx, what, std::forward<F>(f));
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Coroutine glue

void Coroutine::promise_type::unhandled_exception() {
    // Rethrowing recovers the exception's type for the log. Once this returns, the coroutine goes
    // to its final suspend point, so a routine that threw ends like one that finished and its
    // parent carries on.
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in a routine: ") + ex.what());
    } catch (...) {
        Log::Error("Unknown exception in a routine");
    }
}

// Runs the awaited routine at once up to its first wait. Returning false resumes the parent
// without suspending it; returning true leaves it suspended until StepRoutine sees the child
// finish.
bool Coroutine::await_suspend(Handle parent) {
    // From here the handle is owned by this call, which must either destroy it or hand it to the
    // parent's promise.
    Handle child = release();
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // finished on its first run: the parent goes straight on
    }
    // This link forms the chain StepRoutine follows down to the innermost routine, the one whose
    // wait counts.
    parent.promise().child = child;
    return true;
}

// Records what a routine waits for. The mark is the current pass count of that kind, and
// RoutineReady demands a higher one, so a wait begun inside a pass cannot be satisfied by that
// same pass.
void coroutine_detail::BeginWait(Coroutine::promise_type& p, WaitKind kind, double seconds,
                                 std::function<bool()> pred) {
    Engine* e = Engine::Current();
    p.wait.kind = kind;
    p.wait.predicate = std::move(pred);
    p.wait.mark = e ? e->Internal_PassMark(kind) : 0;
    // Realtime waits count on the unscaled clock and go on at timeScale 0; the others use game
    // time, which then stands still.
    double now = e ? e->Internal_Time(kind != WaitKind::SecondsRealtime) : 0.0;
    p.wait.until = now + seconds;
}

// ---------------------------------------------------------------------------------------------------

namespace {
// Incremented before use, so the first engine gets serial 1 and none gets 0 at the start.
uint64_t g_engineSerial = 0;
}

Engine::Engine(EngineConfig config) : config_(config), serial_(++g_engineSerial), random_(config.seed) {
    if (current_) Log::Warning("A second Engine was created; it replaces the current one.");
    current_ = this;
    // Time and Application hold static state, so values left by an earlier engine must be reset
    // here.
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::time = Time::unscaledTime = Time::fixedTime = Time::realtimeSinceStartup = 0.0f;
    Time::timeScale = 1.0f;
    Time::frameCount = 0;
    Time::inFixedTimeStep = false;
    Application::isHeadless = config.headless;
    Application::ClearQuitRequest();
    // The nameless starting scene already takes a real handle, 1, so objects made before the first
    // load belong to a scene and are removed by that load unless marked persistent.
    activeScene = Scene{"", -1, nextSceneHandle_++};
}

Engine::~Engine() {
    // Quit callbacks come first, while the scene still stands. The engine stays current until the
    // last line, so callbacks during teardown can still reach it through Current().
    Shutdown();
    DestroyScene(true);
    FlushDestroys();
    routines_.clear();
    invokes_.clear();
    objects_.clear();
    modules_.clear();
    moduleCache_.clear();
    // A newer engine may have taken over as current, and its pointer must survive this destructor.
    if (current_ == this) current_ = nullptr;
}

void Engine::Shutdown() {
    if (quitDone_) return;
    // Set before the callbacks, so an OnApplicationQuit that calls Shutdown again returns at once.
    quitDone_ = true;
    // Walks a copy made of Refs because a callback may change live_ or destroy a behaviour whose
    // turn is still to come; the null check below skips those.
    std::vector<Ref<Behaviour>> live(live_.begin(), live_.end());
    int told = 0;
    for (auto& r : live)
        if (Behaviour* b = r.get()) {
            Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
            ++told;
        }
    Log::Info("Application quit: " + std::to_string(told) + " behaviours notified");
}

void Engine::SendApplicationPause(bool paused) {
    std::vector<Ref<Behaviour>> live(live_.begin(), live_.end());
    for (auto& r : live)
        if (Behaviour* b = r.get()) Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

// ---------------------------------------------------------------------------------------------------
// Frame loop

void Engine::Frame(float dt) {
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative times.
    if (!(dt >= 0.0f)) dt = 0.0f;
    unscaledTime_ += dt;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    Time::realtimeSinceStartup = Time::unscaledTime;
    // Only game time is capped and scaled. With dt 0.5, a maximumDeltaTime of 0.1 and timeScale
    // 0.5, game time moves 0.05 while unscaled time moves the full 0.5. A negative timeScale
    // counts as 0, so game time never runs backwards.
    const double advance = std::min(dt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    time_ += advance;
    ++Time::frameCount;

    RunPendingStarts();

    // A step length of zero or less would keep the loop below from ending, so 0.02 stands in for
    // it.
    const double fdt = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
    // Fixed time chases game time in whole steps and the remainder carries over. With 0.02 steps
    // and frames of 1/60 s, the first frame (0.0167) runs none, the second (0.0333) runs one, and
    // six frames run five in all.
    while (fixedTime_ + fdt <= time_ + kTimeEpsilon) {
        fixedTime_ += fdt;
        FixedStep();
    }
    // FixedStep overwrote deltaTime and time with its own values, so the frame's values are put
    // back before any Update reads them.
    Time::inFixedTimeStep = false;
    Time::deltaTime = static_cast<float>(advance);
    Time::time = static_cast<float>(time_);

    for (auto& m : modules_) m->ProcessInput();
    // Fixed steps and input handling may have created behaviours; CallUpdates skips those that
    // have not started, so without this they would miss this frame's Update.
    RunPendingStarts();
    CallUpdates(Behaviour::kUpdate);
    RunInvokes();
    RunRoutines(WaitKind::NextFrame);
    CallUpdates(Behaviour::kLateUpdate);
    for (auto& m : modules_) m->LateFrame();
    RunRoutines(WaitKind::EndOfFrame);
    // Runs before the scene load and Render, so objects destroyed during the frame are not drawn
    // in it.
    FlushDestroys();

    if (pendingLoad_ >= 0) {
        if (pendingOp_) {
            ++asyncFrames_;
            pendingOp_->progress = std::min(0.9f, asyncFrames_ * kAsyncProgressPerFrame);
            // The small tolerance absorbs float rounding. While allowSceneActivation is false,
            // progress rests at 0.9 and this test is repeated each frame.
            if (pendingOp_->progress >= 0.9f - 1e-6f && pendingOp_->allowSceneActivation) DoSceneLoad();
        } else {
            DoSceneLoad();
        }
    }
    for (auto& m : modules_) m->Render();
}

void Engine::BeginLevel() {
    random_.Reset();
    // The next fixed step falls a whole step after this frame, as it does in a fresh run.
    fixedTime_ = time_;
}

void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Engine::RunSeconds(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest frame count, so one second at 1/60 gives 60 even if the
    // division lands just under it. dt must be above zero.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(frames, dt);
}

void Engine::FixedStep() {
    ++fixedSteps_;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    // During a step, Time::time reads the step's own moment rather than the frame's, so several
    // steps in one frame see evenly spaced times.
    Time::fixedTime = static_cast<float>(fixedTime_);
    Time::time = Time::fixedTime;
    CallUpdates(Behaviour::kFixedUpdate);
    RunRoutines(WaitKind::FixedUpdate);
    for (auto& m : modules_) m->FixedStep(Time::fixedDeltaTime);
}

void Engine::RunPendingStarts() {
    // Starts may create behaviours that need their own Start before the first Update.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        // Moving the list out lets a Start queue more behaviours without disturbing the loop over
        // this batch.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            // Entries destroyed, already started or no longer live are dropped from the queue, not
            // kept for later.
            if (!b || b->started_ || !b->live_) continue;
            Guarded(b, "Start", [&] { b->Internal_RunStart(); });
        }
    }
}

void Engine::CallUpdates(unsigned which) {
    CallbackPass& pass =
        passes_[which == Behaviour::kUpdate ? 0 : which == Behaviour::kFixedUpdate ? 1 : 2];
    // The slot list is rebuilt only when live_ has grown or been compacted, or when callbacksEpoch
    // has moved. Behaviours that merely went dead leave a null in live_, which the loop below
    // skips.
    if (pass.liveVersion != liveVersion_ || pass.callbacksEpoch != Behaviour::callbacksEpoch) {
        pass.slots.clear();
        for (size_t i = 0; i < live_.size(); ++i)
            if (live_[i] && (live_[i]->callbacks_ & which)) pass.slots.push_back(static_cast<uint32_t>(i));
        pass.liveVersion = liveVersion_;
        pass.callbacksEpoch = Behaviour::callbacksEpoch;
    }
    // Behaviours made live during the pass sit past its slots and wait for their Start anyway; slots stay
    // valid because the live list is only compacted after the pass.
    const size_t n = pass.slots.size();
    for (size_t k = 0; k < n; ++k) {
        Behaviour* b = live_[pass.slots[k]];
        // Checked again for each behaviour, because an earlier callback in this pass may have
        // disabled it or changed what it wants.
        if (!b || !b->started_ || !(b->callbacks_ & which)) continue;
        try {
            if (which == Behaviour::kUpdate)
                b->Update();
            else if (which == Behaviour::kFixedUpdate)
                b->FixedUpdate();
            else
                b->LateUpdate();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in an update: ") + ex.what(), b);
        } catch (...) {
            Log::Error("Unknown exception in an update", b);
        }
    }
    CompactLive();
}

// Closes the gaps left by behaviours that went dead, keeping order: [A, null, C] becomes [A, C]
// and C's slot_ drops from 2 to 1. The version bump makes each pass rebuild its slots, which now
// point at old places.
void Engine::CompactLive() {
    if (!liveDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[w] = live_[r];
        live_[w]->slot_ = static_cast<int>(w);
        ++w;
    }
    live_.resize(w);
    liveDirty_ = false;
    ++liveVersion_;
}

void Engine::Internal_SetLive(Behaviour* b, bool live) {
    if (live) {
        if (b->slot_ >= 0) return;
        // A behaviour that goes live again joins at the end, so it is updated after those that
        // stayed live.
        b->slot_ = static_cast<int>(live_.size());
        live_.push_back(b);
        ++liveVersion_;
    } else {
        if (b->slot_ < 0) return;
        // The entry is nulled rather than erased, so the indexes a running pass holds keep their
        // meaning until CompactLive.
        if (b->slot_ < static_cast<int>(live_.size()) && live_[b->slot_] == b) live_[b->slot_] = nullptr;
        b->slot_ = -1;
        liveDirty_ = true;
    }
}

void Engine::Internal_QueueStart(Behaviour* b) { pendingStart_.emplace_back(b); }

// ---------------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::Internal_Register(std::unique_ptr<GameObject> obj) {
    ++structureVersion_;
    obj->scene_ = activeScene.handle;
    objects_.push_back(std::move(obj));
    // The raw pointer outlives growth of the vector, since only the owning pointers move.
    return objects_.back().get();
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent()) out.push_back(o.get());
    return out;
}

// Outside a build scope the component goes live right here, inside the call that added it; inside
// one it waits for EndBuild.
void Engine::Internal_ComponentAdded(Component* c) {
    ++structureVersion_;
    if (buildDepth_ > 0) {
        c->awaitingBuild_ = true;
        pendingAwake_.push_back(c);
        return;
    }
    c->Internal_SetLive(c->gameObject()->activeInHierarchy());
}

void Engine::EndBuild() {
    // Scopes nest, and only the outermost close wakes the components. An unmatched call does
    // nothing.
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    auto batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    // Refs let the second loop notice components that an earlier Awake in this batch destroyed.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs)
        if (Component* c = r.get()) c->awaitingBuild_ = false;
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->gameObject()->Internal_Destroying()) continue;
        Guarded(c, "Awake/OnEnable", [&] { c->Internal_SetLive(c->gameObject()->activeInHierarchy()); });
    }
}

void Engine::Internal_DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->root();
    if (root != obj->transform())
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root instead.", obj);
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Scene -1 is the persistent mark that DestroyScene looks for. It reads the mark on roots,
        // and the whole tree gets it so that each object carries its own.
        t->gameObject()->scene_ = -1;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void Engine::Internal_Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the transform of an object is not permitted; destroy the object instead.");
        return;
    }
    // Without a delay, due is -1, which is past at any game time, so the next flush takes it. A
    // delay of 2 at time 5 gives 7, and that count stands still while timeScale is 0.
    double due = delay > 0.0f ? time_ + delay : -1.0;
    destroyQueue_.emplace_back(Ref<Object>(obj), due);
}

void Engine::Internal_DestroyImmediate(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponent(c);
    }
}

void Engine::FlushDestroys() {
    if (destroyQueue_.empty()) return;
    bool any = false;
    // OnDestroy may queue more; run until quiet.
    for (int round = 0; round < 16; ++round) {
        std::vector<Ref<Object>> now;
        std::vector<std::pair<Ref<Object>, double>> later;
        for (auto& [ref, due] : destroyQueue_) {
            if (!ref) continue;
            if (due <= time_ + kTimeEpsilon)
                now.push_back(ref);
            else
                later.emplace_back(ref, due);
        }
        // The queue is replaced before any callback runs, so what an OnDestroy queues is added to
        // the new list and picked up by the next round.
        destroyQueue_ = std::move(later);
        if (now.empty()) break;
        for (auto& ref : now) {
            Object* o = ref.get();
            // The same object may have been queued twice, or gone along with a parent earlier in
            // this round.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyObjectTree(go);
                any = true;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponent(c);
            }
        }
    }
    // Memory is released once, after all rounds; until then destroyed objects stay allocated with
    // destroying_ set.
    if (any) std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
    ++structureVersion_;
}

// Takes down an object and everything below it: flags the tree, runs the callbacks, tells the
// modules, detaches it from its parent, then marks it dead. It does not free anything; callers
// erase the flagged objects from objects_.
void Engine::DestroyObjectTree(GameObject* root) {
    if (!root || root->destroying_) return;
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    ++structureVersion_;
    // The whole tree is flagged before the first callback, so a nested destroy of any of its
    // objects or components returns early.
    for (GameObject* g : tree) g->destroying_ = true;
    for (GameObject* g : tree)
        for (auto& c : g->components_) Guarded(c.get(), "OnDisable/OnDestroy", [&] { c->Internal_Destroy(); });
    for (GameObject* g : tree)
        for (auto& m : modules_) m->ObjectDestroyed(*g);
    if (Transform* p = root->transform()->parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root->transform()), sib.end());
        root->transform()->parent_ = nullptr;
    }
    for (GameObject* g : tree) {
        // Comes last, so callbacks and modules have already seen the tree before its objects are
        // marked dead.
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
}

void Engine::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    // When the whole object is going, DestroyObjectTree already handles its components.
    if (!go || go->destroying_) return;
    Guarded(c, "OnDisable/OnDestroy", [&] { c->Internal_Destroy(); });
    c->MarkDead();
    go->RemoveComponentNow(c);
    ++structureVersion_;
}

// ---------------------------------------------------------------------------------------------------
// Timed invocations

void Engine::Internal_AddInvoke(Behaviour* owner, std::string name, std::function<void()> fn, float delay,
                                float repeat) {
    invokes_.push_back(Invocation{Ref<Behaviour>(owner), owner, std::move(name), std::move(fn),
                                  time_ + std::max(0.0f, delay), repeat, invokeOrder_++});
}

void Engine::Internal_CancelInvokes(Behaviour* owner, const std::string* name) {
    // Matches on the raw ownerKey, which does not depend on the owner still being alive. A null
    // name matches every invocation of that owner.
    std::erase_if(invokes_, [&](const Invocation& inv) {
        return inv.ownerKey == owner && (!name || inv.name == *name);
    });
}

bool Engine::Internal_IsInvoking(const Behaviour* owner, const std::string* name) const {
    for (auto& inv : invokes_)
        if (inv.ownerKey == owner && inv.owner && (!name || inv.name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    // Fire in due order; a callback may add or cancel invocations, so look each one up again by id.
    for (int guard = 0; guard < 10000; ++guard) {
        const Invocation* next = nullptr;
        // Picks the earliest due call, and among equal times the one added first.
        for (auto& inv : invokes_)
            if (inv.due <= time_ + kTimeEpsilon &&
                (!next || inv.due < next->due || (inv.due == next->due && inv.order < next->order)))
                next = &inv;
        if (!next) return;
        uint64_t order = next->order;
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](auto& i) { return i.order == order; });
        Behaviour* owner = it->owner.get();
        if (!owner) {
            invokes_.erase(it);
            continue;
        }
        // Copied out because the entry may be erased just below, and because the call itself may
        // add invocations and move the vector's contents.
        std::function<void()> call = it->fn;
        std::string name = it->name;
        if (it->repeat > 0.0f)
            it->due += it->repeat;
        else
            invokes_.erase(it);
        Guarded(owner, "an invoked method", [&] {
            // Without a stored function the method is looked up by name when it fires; an unknown
            // name does nothing.
            if (call)
                call();
            else if (auto* m = owner->FindMethod(name))
                (*m)();
        });
    }
}

// ---------------------------------------------------------------------------------------------------
// Routines

int64_t Engine::Internal_PassMark(WaitKind kind) const {
    switch (kind) {
        case WaitKind::FixedUpdate: return fixedPasses_;
        case WaitKind::EndOfFrame: return endPasses_;
        default: return Time::frameCount;
    }
}

CoroutineHandle Engine::Internal_StartCoroutine(Behaviour* owner, Coroutine routine) {
    if (!routine.valid()) return {};
    auto r = std::make_unique<Routine>();
    r->owner = owner;
    r->ownerKey = owner;
    r->id = nextRoutineId_++;
    r->handle = routine.release();
    // The Routine lives on the heap, so this pointer holds even if the routine starts others and
    // routines_ grows.
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    // Runs at once up to its first wait.
    raw->running = true;
    raw->handle.resume();
    raw->running = false;
    // A routine stopped during its own first run returns id 0. The emptied entry stays in the list
    // until the next RunRoutines removes it.
    if (raw->cancelled || raw->handle.done()) {
        raw->handle.destroy();
        raw->handle = {};
        return CoroutineHandle{raw->cancelled ? 0 : raw->id};
    }
    return CoroutineHandle{raw->id};
}

void Engine::Internal_StopCoroutine(Behaviour* owner, uint64_t id) {
    for (auto& r : routines_)
        if (r->ownerKey == owner && r->id == id && r->handle) {
            // A coroutine must be suspended to be destroyed, so one that stops itself is only
            // flagged, and whoever resumed it cleans up once it returns.
            if (r->running) {
                r->cancelled = true;
            } else {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Engine::Internal_StopCoroutines(Behaviour* owner) {
    for (auto& r : routines_)
        if (r->ownerKey == owner && r->handle) {
            if (r->running) {
                r->cancelled = true;
            } else {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

// Decides whether a wait is over in this pass. A 0.5 s wait begun in frame 10 at time 2.0 has mark
// 10 and until 2.5, so it ends in the first later frame whose time reaches 2.5. Predicates come
// last in their tests, so they run only in the frame pass of a later frame.
bool Engine::RoutineReady(const WaitState& w, WaitKind phase) const {
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::FixedUpdate: return phase == WaitKind::FixedUpdate && fixedPasses_ > w.mark;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame && endPasses_ > w.mark;
        case WaitKind::Seconds:
            return phase == WaitKind::NextFrame && Time::frameCount > w.mark && time_ + kTimeEpsilon >= w.until;
        case WaitKind::SecondsRealtime:
            return phase == WaitKind::NextFrame && Time::frameCount > w.mark &&
                   unscaledTime_ + kTimeEpsilon >= w.until;
        case WaitKind::NextFrame: return phase == WaitKind::NextFrame && Time::frameCount > w.mark;
        case WaitKind::Until:
            return phase == WaitKind::NextFrame && Time::frameCount > w.mark && (!w.predicate || w.predicate());
        case WaitKind::While:
            return phase == WaitKind::NextFrame && Time::frameCount > w.mark && (!w.predicate || !w.predicate());
    }
    return false;
}

// Drives one routine as far as this pass allows. Each turn resumes the innermost routine or
// removes a finished one, so a parent can run on through several short sub-routines in one pass.
void Engine::StepRoutine(Routine& r, WaitKind phase) {
    for (int guard = 0; guard < 1000; ++guard) {
        if (!r.handle || r.cancelled) return;
        // The flag is enough here; the sweep in RunRoutines destroys the handle.
        if (!r.owner) {
            r.cancelled = true;
            return;
        }
        // The innermost running sub-routine is the one that waits.
        Coroutine::Handle h = r.handle;
        Coroutine::Handle parent{};
        while (h.promise().child) {
            parent = h;
            h = h.promise().child;
        }
        if (h.done()) {
            if (!parent) {
                r.cancelled = true;  // finished
                return;
            }
            parent.promise().child = {};
            h.destroy();
            continue;  // the parent goes on in this same pass
        }
        bool ready = false;
        // If the condition throws, ready stays false and the routine is asked again in the next
        // pass.
        Guarded(r.owner.get(), "a routine's wait condition", [&] { ready = RoutineReady(h.promise().wait, phase); });
        if (!ready) return;
        // Cleared before resuming, because the routine writes its next wait into this same place
        // while it runs.
        h.promise().wait = WaitState{};
        r.running = true;
        h.resume();
        r.running = false;
        if (r.cancelled) return;
        if (!h.done()) return;  // waiting again (or inside a new sub-routine)
    }
}

void Engine::RunRoutines(WaitKind phase) {
    // Counted before any routine is stepped, so waits begun earlier in the frame or step qualify
    // now, while waits begun during this pass carry the new count and hold until the next.
    if (phase == WaitKind::FixedUpdate)
        ++fixedPasses_;
    else if (phase == WaitKind::EndOfFrame)
        ++endPasses_;
    else
        ++framePasses_;
    const size_t n = routines_.size();  // routines started in this pass already ran their first part
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine& r = *routines_[i];
        if (r.handle && !r.cancelled) StepRoutine(r, phase);
    }
    for (auto& r : routines_)
        if (r->cancelled && r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    // Entries leave the list only after the walk, so the indexes used above stay put while
    // routines start and stop each other.
    std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return !r->handle && !r->running; });
}

// ---------------------------------------------------------------------------------------------------
// Scenes

void Engine::Internal_RequestLoad(int registryIndex, std::shared_ptr<AsyncOperation> op) {
    // A new request replaces one still pending, and its progress counts from zero.
    pendingLoad_ = registryIndex;
    pendingOp_ = std::move(op);
    asyncFrames_ = 0;
}

void Engine::DestroyScene(bool includePersistent) {
    for (auto& o : objects_) {
        GameObject* g = o.get();
        // Only roots are queued, since DestroyObjectTree takes their children along.
        if (g->transform()->parent()) continue;
        if (!includePersistent && g->scene_ == -1) continue;
        Internal_Destroy(g, 0.0f);
    }
    FlushDestroys();
}

void Engine::DoSceneLoad() {
    const int index = pendingLoad_;
    auto op = pendingOp_;
    // Cleared before the builder runs, so a load requested by the builder or a handler is kept for
    // a later frame.
    pendingLoad_ = -1;
    pendingOp_.reset();
    if (index < 0 || index >= static_cast<int>(sceneRegistry_.size())) return;
    // A copy, because the builder may register scenes and make the registry reallocate.
    SceneEntry entry = sceneRegistry_[index];

    DestroyScene(false);
    // Invocations and routines of destroyed behaviours are gone with them; pending starts too.
    activeScene = Scene{entry.name, entry.buildIndex, nextSceneHandle_++};
    BeginBuild();
    // An exception from the builder is logged here, so EndBuild still runs and the build depth
    // stays balanced.
    Guarded(nullptr, ("building scene " + entry.name).c_str(), [&] { entry.builder(activeScene); });
    EndBuild();
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
    for (auto& m : modules_) m->SceneLoaded();
    // Handlers may add or remove handlers, so a copy is walked; one removed during the walk is
    // still called this time.
    auto handlers = sceneLoaded_;
    for (auto& handler : handlers)
        Guarded(nullptr, "a scene-loaded handler", [&] { handler.second(activeScene); });
    Log::Info("Loaded scene " + entry.name);
}

void SceneManager::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    Engine* e = Engine::Current();
    if (!e) return;
    auto& reg = e->Internal_SceneRegistry();
    for (auto& s : reg)
        if (s.name == name) {
            s.buildIndex = buildIndex;
            s.builder = std::move(builder);
            return;
        }
    reg.push_back(Engine::SceneEntry{name, buildIndex, std::move(builder)});
}

namespace {
int FindScene(Engine* e, const std::string* name, int buildIndex) {
    auto& reg = e->scenes();
    for (size_t i = 0; i < reg.size(); ++i)
        if ((name && reg[i].name == *name) || (!name && reg[i].buildIndex == buildIndex)) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool SceneManager::HasScene(const std::string& name) {
    Engine* e = Engine::Current();
    return e && FindScene(e, &name, -1) >= 0;
}

int SceneManager::sceneCountInBuildSettings() {
    Engine* e = Engine::Current();
    if (!e) return 0;
    int n = 0;
    for (auto& s : e->scenes())
        if (s.buildIndex >= 0) ++n;
    return n;
}

namespace {
// Resolves a scene by name (or by build index when name is null); logs and returns -1 when unknown.
int ResolveScene(Engine* e, const std::string* name, int buildIndex) {
    // A negative build index is refused without a search, since it would otherwise match scenes
    // registered with a negative index.
    int i = (name || buildIndex >= 0) ? FindScene(e, name, buildIndex) : -1;
    if (i < 0) {
        std::string what = name ? "Scene '" + *name + "'" : "Scene with build index " + std::to_string(buildIndex);
        Log::Error(what + " couldn't be loaded because it has not been registered.");
    }
    return i;
}
}  // namespace

// Queues the load and returns its handle, or null for a plain load, an unknown scene or no engine.
// Without a handle, Frame loads at the end of the same frame instead of climbing through progress
// first.
std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string* name, int buildIndex, bool async) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    int i = ResolveScene(e, name, buildIndex);
    if (i < 0) return nullptr;
    std::shared_ptr<AsyncOperation> op;
    if (async) {
        op = std::make_shared<AsyncOperation>();
        op->sceneName = e->Internal_SceneRegistry()[i].name;
    }
    e->Internal_RequestLoad(i, op);
    return op;
}

void SceneManager::LoadScene(const std::string& name) { Request(&name, -1, false); }
void SceneManager::LoadScene(int buildIndex) { Request(nullptr, buildIndex, false); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Request(&name, -1, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Request(nullptr, buildIndex, true);
}

Scene SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    // Without an engine the default scene has handle 0, so IsValid() is false.
    return e ? e->activeScene : Scene{};
}

int SceneManager::AddSceneLoaded(std::function<void(const Scene&)> fn) {
    Engine* e = Engine::Current();
    // Ids start at 1, so 0 tells the caller that nothing was added.
    if (!e) return 0;
    int id = e->nextSceneLoadedId_++;
    e->sceneLoaded_[id] = std::move(fn);
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    if (Engine* e = Engine::Current()) e->sceneLoaded_.erase(id);
}
