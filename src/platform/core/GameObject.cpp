/*
 * Creates scene objects, attaches and removes their components, spreads activation changes and
 * looks objects up by name, path or tag. The engine owns the objects: Create registers a new one
 * there and then gives it the Transform that the hierarchy walks start from. An object is active
 * only while its own flag and those of its ancestors are set, so SetActive re-evaluates the whole
 * subtree. Lookups return active objects only, and null or an empty list when no engine is
 * running.
 */
#include "platform/core/GameObject.h"

#include <sstream>

#include "platform/core/Engine.h"

GameObject::GameObject(const std::string& n) : name(n) {}

// Popping from the back destroys in reverse order, so the Transform that Create puts in first goes
// last.
GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("GameObject::Create called with no engine running: " + name);
        return nullptr;
    }
    auto obj = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = e->Internal_Register(std::move(obj));
    auto t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    t->gameObject_ = raw;
    // Pushed directly rather than through AttachComponent, so Internal_ComponentAdded is not
    // called for the Transform.
    raw->components_.push_back(std::move(t));
    if (parent) {
        raw->transform_->SetParent(parent, false);
        raw->scene_ = parent->gameObject()->scene_;
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    PropagateActivation();
}

void GameObject::PropagateActivation() {
    if (Engine* e = Engine::Current()) e->Internal_BumpStructure();
    // Gather first: callbacks may reshape the hierarchy while we walk it.
    std::vector<Ref<Component>> all;
    // Children are pushed in reverse so the first is popped first: with children A and B, A and
    // its descendants are gathered before B.
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->gameObject()->components_) all.emplace_back(c.get());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // Activity is read anew for each component, since an earlier callback may have changed it, and
    // a Ref that yields null is skipped.
    for (auto& ref : all)
        if (Component* c = ref.get()) c->Internal_SetLive(c->gameObject()->activeInHierarchy());
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (Engine* e = Engine::Current()) e->Internal_ComponentAdded(raw);
}

void GameObject::RemoveComponentNow(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            components_.erase(it);
            return;
        }
}

namespace {
GameObject* FindByPath(const std::string& path) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // "a/b/c" splits into "a" and "b/c"; without a slash, find gives npos and the whole path
    // becomes the root name.
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string();
    for (GameObject* root : e->RootObjects()) {
        // Roots may share a name, so a root where the rest of the path fails does not end the
        // search.
        if (root->name != first || root->Internal_Destroying()) continue;
        Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (name.find('/') != std::string::npos) return FindByPath(name[0] == '/' ? name.substr(1) : name);
    for (auto& obj : e->objects())
        if (obj->name == name && !obj->destroying_ && obj->activeInHierarchy()) return obj.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (auto& obj : e->objects())
        if (obj->tag == tag && !obj->destroying_ && obj->activeInHierarchy()) return obj.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (auto& obj : e->objects())
        if (obj->tag == tag && !obj->destroying_ && obj->activeInHierarchy()) out.push_back(obj.get());
    return out;
}

void DontDestroyOnLoad(GameObject* obj) {
    if (Engine* e = Engine::Current()) e->Internal_DontDestroyOnLoad(obj);
}
