#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
// Hierarchy order is depth first, parent before children, children in order;
// every "first ... on or below" search follows it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace cv {

class World;

namespace detail {
// A component whose class table disagrees with its C++ type (a missing Base<>()).
[[noreturn]] void ClassTableMismatch(const Component* c, const char* type);
}  // namespace detail

class GameObject : public Object {
  public:
    ~GameObject() override;

    // A new active object in the current world's scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return active_self_; }
    // activeInHierarchy() for an object whose parent is known to be active in it.
    bool activeUnderActiveParent() const { return active_self_ && !template_ && !dormant_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // A template (asset) object: never active, never found, never updated.
    bool IsTemplate() const { return template_; }
    World* world() const { return world_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }
    // By the class name used in data; null when no such class exists.
    Component* AddComponent(std::string_view className);
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // c as a T, or null. Reflected classes compare class tables (a pointer walk up
    // the bases) instead of dynamic_cast, whose type-name compares across shared
    // libraries dominate a frame's look-ups.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else if constexpr (requires { typename T::CvReflectedSelf; }) {
            if constexpr (std::is_same_v<typename T::CvReflectedSelf, T>) {
                T* t = c->GetClass().IsA(T::StaticClass()) ? static_cast<T*>(c) : nullptr;
#ifndef NDEBUG
                if (t != dynamic_cast<T*>(c)) detail::ClassTableMismatch(c, typeid(T).name());
#endif
                return t;
            } else {
                return dynamic_cast<T*>(c);
            }
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    // First live component of type T on this object.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then descendants in hierarchy order. Inactive objects
    // are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    Component* GetComponent(std::string_view className) const;

    // Calls the named operation on every live component that has it. Inactive
    // objects and objects without such an operation are left unchanged. Returns
    // the number of components reached.
    int SendMessage(std::string_view op, const OpArg& arg = {});
    // Same for this object and every active descendant.
    int BroadcastMessage(std::string_view op, const OpArg& arg = {});

    // First active object with this name, in creation order of roots and
    // hierarchy order below them. A "/" in the name is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Depth-first walk; `f` returns false to stop. Returns false if stopped.
    template <class F>
    bool Walk(bool includeInactive, F&& f) const {
        return WalkTree(*this, includeInactive, f);
    }
    template <class F>
    bool Walk(bool includeInactive, F&& f) {
        return WalkTree(*this, includeInactive, f);
    }

  private:
    template <class Self, class F>
    static bool WalkTree(Self& go, bool includeInactive, F& f) {
        if (go.IsDestroyed()) return true;
        if (!includeInactive && !go.activeInHierarchy()) return true;
        if (!f(go)) return false;
        for (Transform* c : go.transform_->children())
            if (!WalkTree<Self>(*c->gameObject(), includeInactive, f)) return false;
        return true;
    }

    friend class World;
    friend class Transform;
    GameObject(World* w, std::string n);
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_self_ = true;
    bool template_ = false;
    bool dormant_ = false;     // built but not yet woken by its loader
    bool persistent_ = false;  // survives scene loads
};

template <class T>
T* Component::GetComponent() const {
    return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return game_object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return game_object_->GetComponentInParent<T>();
}

// Object references in data. See reflection.h.
template <class T>
T* RefTarget(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, const LoadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        c.Defer([&v, j, c] {
            GameObject* go = detail::ResolveRefPath(j, c);
            T* t = RefTarget<T>(go);
            if (!t) c.Fail("an object with the referenced component", j);
            v = t;
        });
    }
    static Json Write(const Ref<T>& v);
    static void Remap(Ref<T>& v, const CloneMap& m) {
        if (Object* to = m.Find(v.id())) v = static_cast<T*>(to);
    }
};

namespace detail {
// "Root/child/grandchild" of an object, for dumps and error messages.
std::string ObjectPath(const GameObject* go);
}  // namespace detail

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
    T* t = v.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return Json{{"ref", detail::ObjectPath(t)}};
    else
        return Json{{"ref", detail::ObjectPath(t->gameObject())}};
}

}  // namespace cv
