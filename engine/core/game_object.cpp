/*
 * Keeps an object's own state and component list, and hands changes that must wake or stop
 * components to its World. Activity is computed by walking up the parents, not stored, so
 * SetActive compares the answer before and after its write. Name and tag searches walk the current
 * world's roots and pass over inactive subtrees.
 */
#include "engine/core/game_object.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace cv {

GameObject::GameObject(World* w, std::string n) : name(std::move(n)), world_(w) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::current().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g;
         g = g->transform_->parent_ ? g->transform_->parent_->gameObject() : nullptr)
        if (!g->active_self_ || g->template_ || g->dormant_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (active_self_ == on) return;
    // Has to be read before the flag changes. Under an inactive parent both answers are false, so
    // switching a child on there wakes nothing yet.
    bool was = activeInHierarchy();
    active_self_ = on;
    bool now = activeInHierarchy();
    if (!world_ || IsDestroyed()) return;
    if (!was && now) world_->Activate(this);
    if (was && !now) world_->Deactivate(this);
}

Component* GameObject::AddComponent(std::string_view className) {
    const ClassInfo* info = ClassRegistry::Find(className);
    // A Transform can't be added by name; it gets the same null as an unknown class or one without
    // a factory.
    if (!info || !info->create || info == &Transform::StaticClass()) return nullptr;
    return AddComponent(info->create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->game_object_ = this;
    components_.push_back(std::move(c));
    transform_->NoteChange();
    if (world_ && !template_) {
        world_->RegisterComponent(raw);
        // The owner link and the list entry are already in place, so code run from here can look
        // the component up. On an inactive object it is registered but not woken.
        if (activeInHierarchy()) world_->AwakeAndEnable(raw);
    }
    return raw;
}

Component* GameObject::GetComponent(std::string_view className) const {
    const ClassInfo* info = ClassRegistry::Find(className);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->IsDestroyed() && c->GetClass().IsA(*info)) return c.get();
    return nullptr;
}

int GameObject::SendMessage(std::string_view op, const OpArg& arg) {
    if (IsDestroyed() || !activeInHierarchy()) return 0;
    // Receivers may add or destroy components: walk a snapshot.
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.emplace_back(c.get());
    int reached = 0;
    for (auto& r : snapshot) {
        // A component added by a receiver is not in the snapshot and misses this message; one
        // destroyed by an earlier receiver is skipped.
        Component* c = r.get();
        if (!c || c->IsDestroyed()) continue;
        if (InvokeOp(*c, op, arg)) ++reached;
    }
    return reached;
}

// Targets are gathered before the first call, so receivers may rearrange the hierarchy without
// disturbing the walk. SendMessage checks activity again: a child switched off by its parent's
// receiver adds 0.
int GameObject::BroadcastMessage(std::string_view op, const OpArg& arg) {
    std::vector<Ref<GameObject>> targets;
    Walk(false, [&](GameObject& g) {
        targets.emplace_back(&g);
        return true;
    });
    int reached = 0;
    for (auto& t : targets)
        if (GameObject* g = t.get()) reached += g->SendMessage(op, arg);
    return reached;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        for (GameObject* r : w->Roots()) {
            if (r->name != first || !r->activeInHierarchy() || r->IsDestroyed()) continue;
            // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. A root
            // without that path does not end the search, so further roots of the same name get
            // their turn.
            Transform* t = r->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* r : w->Roots()) {
        r->Walk(false, [&](GameObject& g) {
            // A match makes the callback return false, which stops this walk; the break below then
            // ends the loop over roots, so the first match wins.
            if (g.name == name) found = &g;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    GameObject* found = nullptr;
    for (GameObject* r : w->Roots()) {
        r->Walk(false, [&](GameObject& g) {
            if (g.tag == tag) found = &g;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World* w = World::currentOrNull();
    if (!w) return out;
    for (GameObject* r : w->Roots())
        r->Walk(false, [&](GameObject& g) {
            if (g.tag == tag) out.push_back(&g);
            return true;
        });
    return out;
}

namespace detail {
// Ends the program rather than returning: with NDEBUG, As relies on the class table alone, and a
// wrong table would hide a component or miscast it.
void ClassTableMismatch(const Component* c, const char* type) {
    Log::Error("class table of {} disagrees with its type {}: is r.Base<...>() missing?",
               c->GetClass().name, type);
    std::abort();
}

// Builds the path from the leaf upwards: "C", then "B/C", then "A/B/C". A null object gives an
// empty string.
std::string ObjectPath(const GameObject* go) {
    if (!go) return {};
    std::string path = go->name;
    for (Transform* p = go->transform()->parent(); p; p = p->parent())
        path = p->gameObject()->name + "/" + path;
    return path;
}
}  // namespace detail

}  // namespace cv
