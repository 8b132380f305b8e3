#pragma once
// The base of every behaviour. The engine calls the hooks below at fixed moments
// of the frame loop; components run in creation order. Disabled components get
// no frame calls; components of inactive objects get none at all.

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace cv {

class GameObject;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual const ClassInfo& GetClass() const;
    static const ClassInfo& StaticClass();

    GameObject* gameObject() const { return game_object_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order an object meets them.
    virtual void Awake() {}     // once, when the object first becomes active
    virtual void OnEnable() {}  // each activation (object or component)
    virtual void Start() {}     // once, before the first frame call
    virtual void FixedUpdate() { NoHook(); }
    virtual void Update() { NoHook(); }
    virtual void LateUpdate() { NoHook(); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}  // only if Awake ran

    // Contacts (engine/physics delivers them after each physics step).
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) { empty_stays_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) { empty_stays_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision&) {}
    // A particle of an effect touched a collider: sent to both the hit object and
    // the emitter's object, with the other side.
    virtual void OnParticleCollision(GameObject*) {}
    // The immediate-mode label pass (engine/ui runs it once per frame, before drawing).
    virtual void OnGUI() { NoHook(); }

    // Timed routines owned by this component; they end with its object or when the
    // object is deactivated.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Runs an operation of this component by name after `delay` game seconds.
    void Invoke(const std::string& op, float delay);
    void CancelInvoke();

    // Shorthands for the owner's look-ups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // True once this component's stay hook of that kind was seen to be the empty default:
    // contact delivery then needs not call it.
    bool LeavesStayEmpty(bool trigger) const {
        return empty_stays_ & (trigger ? kTriggerStay : kCollisionStay);
    }

  private:
    friend class GameObject;
    friend class World;
    static constexpr uint8_t kTriggerStay = 1, kCollisionStay = 2;
    uint8_t empty_stays_ = 0;
    // Ever given a routine or an invoke: only such a component's are looked for when it goes.
    bool had_routine_ = false;
    bool had_invoke_ = false;
    // The frame hooks' own empty bodies say so: the world then passes over every
    // object of a class that leaves a hook empty.
    void NoHook() { empty_hook_ran_ = this; }
    static inline const Component* empty_hook_ran_ = nullptr;
    GameObject* game_object_ = nullptr;
    uint64_t serial_ = 0;  // creation order among the world's components: the hooks' order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_enabled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace cv
