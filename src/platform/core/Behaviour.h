#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class Collider;
struct Collision;

// A component with an enabled flag and the engine's callbacks. Game behaviours override what they need.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnMouseDown() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Timed invocations in game time (frozen while timeScale is 0). They keep firing while the behaviour
    // is disabled and end with it when it is destroyed.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float delay, float repeatRate);
    void Invoke(std::function<void()> fn, float delay, const std::string& label = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    // Calls a method registered under this name now; logs an error for an unknown name.
    bool SendMessage(const std::string& methodName);
    bool HasMethod(const std::string& methodName) const { return methods_.count(methodName) != 0; }

    // Step-wise routines; stopped when this behaviour is disabled or destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Which per-frame callbacks the engine calls; engine components that need none switch them off.
    enum Callbacks : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAll = 7 };
    unsigned callbackMask() const { return callbacks_; }

    // Engine-internal.
    void Internal_Awake() override;
    void Internal_SetLive(bool live) override;
    void Internal_Destroy() override;
    bool Internal_Started() const { return started_; }
    void Internal_RunStart();
    bool Internal_Live() const { return live_; }

protected:
    // Makes a method callable by name (Invoke, InvokeRepeating, SendMessage, buttons bound by name).
    void RegisterMethod(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }
    template <class T>
    void RegisterMethod(const std::string& name, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        methods_[name] = [self, fn] { (self->*fn)(); };
    }
    void SetCallbacks(unsigned mask) {
        callbacks_ = mask;
        ++callbacksEpoch;
    }

private:
    friend class Engine;
    std::function<void()>* FindMethod(const std::string& name);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled and active in hierarchy, OnEnable has run
    bool destroyed_ = false;
    unsigned callbacks_ = kAll;
    static inline uint64_t callbacksEpoch = 0;  // lets the engine cache who wants which callback
    int slot_ = -1;  // index in the engine's live list
    std::unordered_map<std::string, std::function<void()>> methods_;
};

// Binds a method by its own name: REGISTER_METHOD(GameManager, StartGame);
#define REGISTER_METHOD(Class, Method) RegisterMethod(#Method, &Class::Method)
