#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameObject;
class Transform;

// Anything attached to a GameObject. Lifetime equals the object's unless destroyed alone.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Engine-internal lifecycle: called when the component's object becomes active/inactive in the
    // hierarchy (and the component is enabled, for behaviours), and once before destruction.
    virtual void Internal_Awake() {}
    virtual void Internal_SetLive(bool /*live*/) {}
    virtual void Internal_Destroy() {}

protected:
    bool awaitingBuild_ = false;  // added inside an open build scope, not yet awake

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};
