#pragma once
// The running world: owns every game object, runs the frame loop and hosts the
// engine services (physics, navigation, animation, ...) as systems.
//
// One frame, in this order: input; zero or more fixed steps (FixedUpdate, then
// each system's physics step); Start for new components; Update; timed routines
// due; animation; LateUpdate; navigation; render; end-of-frame destroys; end of
// frame (preference flush).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace cv {

// An engine service hooked into the frame loop. Every hook is optional.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnNavigate(float /*dt*/) {}
    virtual void OnRender() {}
    virtual void OnEndFrame() {}
    // Before the objects of a scene are destroyed by a scene load.
    virtual void OnSceneUnload() {}
    // After a new scene's objects are all awake.
    virtual void OnSceneLoaded() {}
    // The world is going away: its objects are destroyed next, then the systems.
    virtual void OnWorldShutdown() {}
};

struct WorldOptions {
    uint64_t seed = 1;
    float fixedDelta = 0.02f;  // physics step, seconds
    // Longest game time one frame may advance physics by (stops spirals).
    float maxFrameDelta = 0.1f;
};

class World {
  public:
    explicit World(WorldOptions opts = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run. There is one at a time.
    static World& current();
    static World* currentOrNull();

    const WorldOptions& options() const { return opts_; }

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template object tree root (an asset): kept across scene loads, never
    // active, never updated or found. Children made under it are templates too.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    // An object that gets no lifecycle calls until Wake() is called on its root,
    // so a loader can set every field and resolve references first.
    GameObject* CreateDormant(std::string name, Transform* parent = nullptr);
    // Ends dormancy of a subtree: Awake and OnEnable run in hierarchy order for
    // the objects that are active in the hierarchy.
    void Wake(GameObject* root);
    // Deep copy. The copy of the root is named "<name>(Clone)", is placed under
    // `parent` (world pose kept) and is active if the original is active (always
    // for templates).
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vec3 pos, Quat rot,
                            Transform* parent = nullptr);
    // Marks for destruction at the end of this frame, or `delay` game seconds
    // later. Destroying a component removes only it; an object takes its subtree.
    void Destroy(Object* o, float delay = 0);
    // Gone now: hooks run and handles read null before this returns.
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(GameObject* go);
    // Destroys every object of the scene (not templates, not persistent ones, not
    // dormant ones: a loader builds the next scene before the old one goes).
    void UnloadScene();
    // Roots of the scene (and persistent roots), in creation order.
    std::vector<GameObject*> Roots() const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : Roots())
            for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : Roots())
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // --- frame loop ---
    // Runs one frame of `unscaledDt` real seconds.
    void Step(float unscaledDt);
    void RequestQuit() { quit_ = true; }
    // Calls OnGUI on every started, active and enabled component, in creation order: the
    // label pass, which Step runs between the navigation update and render.
    void RunOnGUI();
    bool quitRequested() const { return quit_; }

    // --- systems ---
    template <class S, class... A>
    S& AddSystem(A&&... a) {
        auto s = std::make_unique<S>(std::forward<A>(a)...);
        S& ref = *s;
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (auto& [t, s] : systems_)
            if (t == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }
    void ForEachSystem(const std::function<void(WorldSystem&)>& f);

    // --- routines ---
    RoutineId StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);
    size_t RoutineCount() const { return routines_.size(); }
    // Runs an operation by name on a component after a delay (game seconds).
    void Invoke(Component* c, std::string op, float delay);
    void CancelInvokes(const Component* c);

    // Rounds of the end-of-frame destroy pass before destroy hooks count as a runaway.
    static constexpr int kMaxDestroyRounds = 10000;

    // Objects this world owns, templates and dormant ones included (tests, leak checks).
    size_t ObjectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle top;  // outermost frame; the innermost runs
        bool dead = false;
        bool running = false;  // frames are freed only once it is suspended
        uint64_t frame = 0;    // frame of the last suspension: never resumed in it
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    struct Invocation {
        Ref<Component> target;
        std::string op;
        double at;
    };

    GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
    void RegisterComponent(Component* c);
    // Activation bookkeeping for a subtree whose active-in-hierarchy may have changed.
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void AwakeAndEnable(Component* c);
    void DisableComponent(Component* c);
    void MarkDying(Object* o);
    // The dying count follows each object's dying flag: counted once when it is set,
    // forgotten once when the object is freed.
    void MarkOne(Object& o);
    void Forget(Object& o);
    void Flush();
    // Runs the destroy hooks of a component or an object subtree and frees it.
    void DestroyNow(Object* o);
    void RunRoutines();
    // Resumes an entry until it waits again or ends. Returns false once ended.
    bool Resume(RoutineEntry& e);
    void KillRoutine(RoutineEntry& e);
    void RunStarts();
    // Calls a frame hook on every started, active and enabled component, in creation order.
    // `bit` names the hook in Running::empty.
    void CallRunning(void (Component::*hook)(), uint8_t bit);
    // The frame hooks a component's class is known to leave empty.
    uint8_t EmptyHooksOf(const Component* c) const;
    GameObject* InstantiateAt(const GameObject* original, Transform* parent, const Vec3* pos,
                              const Quat* rot);
    GameObject* CloneTree(const GameObject* src, Transform* parent, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    WorldOptions opts_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    static constexpr uint8_t kHookFixed = 1, kHookUpdate = 2, kHookLate = 4, kHookGui = 8;
    static constexpr int kHooks = 4;
    // Per frame hook: the started components whose class may have a body for it, in creation
    // order. A component destroyed or found empty leaves a null hole (a pass may be walking the
    // list), closed before the next pass or insert.
    struct HookList {
        std::vector<Component*> list;
        size_t holes = 0;
    };
    HookList hooks_[kHooks];
    uint64_t next_serial_ = 0;
    // A component starting: it joins the lists of the hooks its class may have.
    void JoinHooks(Component* c);
    // Holes where `dead` says: the component goes from every hook list.
    template <class P>
    void LeaveHooks(P&& dead);
    void CloseHoles(HookList& h);
    std::unordered_map<std::type_index, uint8_t> empty_hooks_;  // by class, learnt on a first call
    std::vector<Component*> pending_start_;
    // Bumps whenever a component may have become ready to start; RunStarts looks only then.
    uint64_t start_epoch_ = 1, starts_seen_ = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::deque<RoutineEntry> routines_;
    std::vector<PendingDestroy> pending_destroy_;
    std::vector<Invocation> invocations_;
    RoutineId next_routine_ = 1;
    double fixed_accumulator_ = 0;
    bool quit_ = false;
    bool flushing_ = false;
    size_t dying_count_ = 0;  // objects and components marked dying, not yet freed
};

// Shorthands used throughout the game code.
inline void Destroy(Object* o, float delay = 0) {
    World::current().Destroy(o, delay);
}
template <class T>
inline void Destroy(const Ref<T>& r, float delay = 0) {
    if (T* p = r.get()) World::current().Destroy(p, delay);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return World::current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, Vec3 pos, Quat rot,
                               Transform* parent = nullptr) {
    return World::current().Instantiate(original, pos, rot, parent);
}

}  // namespace cv
