/*
 * Turns the enabled flag and the object's active state into one live state, and fires the
 * lifecycle callbacks as that state changes. Changes of state go through Internal_SetLive, which
 * runs Awake once, then OnEnable or OnDisable, and queues Start with the engine. Timers and
 * coroutines are kept by the engine under this behaviour's pointer, so Internal_Destroy has to
 * remove them.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (Engine* engine = Engine::Current()) engine->Internal_BumpStructure();
    // During a build scope only the flag is stored; going live waits until the scope has ended.
    if (awaitingBuild_ || !gameObject()) return;
    Internal_SetLive(gameObject()->activeInHierarchy());
}

bool Behaviour::isActiveAndEnabled() const { return live_; }

void Behaviour::Internal_Awake() {
    if (awoken_) return;
    // Set before the call, so a nested Internal_SetLive from within Awake cannot run it twice.
    awoken_ = true;
    Awake();
}

void Behaviour::Internal_SetLive(bool activeInHierarchy) {
    if (awaitingBuild_) return;
    GameObject* go = gameObject();
    bool want = activeInHierarchy && go && !go->Internal_Destroying() && !destroyed_;
    // Awake runs the first time the object is active, whether or not the behaviour is enabled.
    if (want && !awoken_) {
        Internal_Awake();
        // Awake may have destroyed this behaviour or its object, in which case OnEnable must not
        // follow.
        if (!gameObject() || gameObject()->Internal_Destroying() || destroyed_) return;
    }
    // enabled_ is read after Awake, so a behaviour that disables itself there never gets OnEnable.
    want = want && enabled_;
    Engine* e = Engine::Current();
    if (want && !live_) {
        // live_ is set before OnEnable because StartCoroutine and isActiveAndEnabled depend on it
        // inside that callback.
        live_ = true;
        if (e) e->Internal_SetLive(this, true);
        OnEnable();
        // OnEnable may have switched the behaviour off again; Start is then left for a later
        // enable.
        if (live_ && !started_ && e) e->Internal_QueueStart(this);
    } else if (!want && live_) {
        // With live_ already false, OnDisable cannot start new coroutines. Pending invokes are
        // left alone here.
        live_ = false;
        if (e) {
            e->Internal_SetLive(this, false);
            e->Internal_StopCoroutines(this);
        }
        OnDisable();
    }
}

void Behaviour::Internal_Destroy() {
    if (destroyed_) return;
    // Going dead first gives OnDisable before OnDestroy, and invokes added in OnDisable are still
    // cancelled below.
    Internal_SetLive(false);
    destroyed_ = true;
    if (Engine* e = Engine::Current()) {
        e->Internal_StopCoroutines(this);
        e->Internal_CancelInvokes(this, nullptr);
    }
    // Only behaviours that ever woke up hear about their end.
    if (awoken_) OnDestroy();
}

void Behaviour::Internal_RunStart() {
    if (started_) return;
    started_ = true;
    Start();
}

// The pointer refers into methods_, so a caller that runs the function must allow for it being
// replaced meanwhile.
std::function<void()>* Behaviour::FindMethod(const std::string& name) {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

void Behaviour::Invoke(const std::string& methodName, float delay) {
    if (!FindMethod(methodName)) {
        Log::Error("Trying to Invoke method: " + GetName() + "." + methodName + " couldn't be called.", gameObject());
        return;
    }
    // A repeat rate of -1 marks a single call; InvokeRepeating only lets positive rates through.
    if (Engine* e = Engine::Current()) e->Internal_AddInvoke(this, methodName, nullptr, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delay, float repeatRate) {
    if (!FindMethod(methodName)) {
        Log::Error("Trying to Invoke method: " + GetName() + "." + methodName + " couldn't be called.", gameObject());
        return;
    }
    if (repeatRate <= 0.00001f) {
        Log::Error("InvokeRepeating: repeat rate must be greater than 0.00001", gameObject());
        return;
    }
    if (Engine* e = Engine::Current()) e->Internal_AddInvoke(this, methodName, nullptr, delay, repeatRate);
}

void Behaviour::Invoke(std::function<void()> fn, float delay, const std::string& label) {
    if (Engine* e = Engine::Current()) e->Internal_AddInvoke(this, label, std::move(fn), delay, -1.0f);
}

void Behaviour::CancelInvoke() {
    // A null name cancels every invoke of this behaviour, not just one method's.
    if (Engine* e = Engine::Current()) e->Internal_CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    if (Engine* e = Engine::Current()) e->Internal_CancelInvokes(this, &methodName);
}

bool Behaviour::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->Internal_IsInvoking(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    Engine* e = Engine::Current();
    return e && e->Internal_IsInvoking(this, &methodName);
}

bool Behaviour::SendMessage(const std::string& methodName) {
    auto* fn = FindMethod(methodName);
    if (!fn) {
        Log::Error("SendMessage " + methodName + " has no receiver on " + GetName(), gameObject());
        return false;
    }
    auto copy = *fn;  // the call may register or drop methods
    copy();
    return true;
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    // A refused routine is destroyed with the parameter; it is created suspended, so its body
    // never begins.
    if (!live_) {
        Log::Error("Coroutine couldn't be started because the behaviour on '" + GetName() +
                       "' is inactive or disabled.",
                   gameObject());
        return {};
    }
    Engine* e = Engine::Current();
    return e ? e->Internal_StartCoroutine(this, std::move(routine)) : CoroutineHandle{};
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (Engine* e = Engine::Current()) e->Internal_StopCoroutine(this, handle.id);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->Internal_StopCoroutines(this);
}
