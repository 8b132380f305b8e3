/*
 * Owns the game objects and systems and runs them frame by frame. New components wait in
 * pending_start_ until RunStarts enters them in the hook lists that CallRunning walks, and Step
 * fixes the order of all phases. Destroy only marks objects as dying; Flush frees them late in the
 * frame through DestroyNow, while DestroyImmediate does both at once. Hooks can create, move or
 * destroy objects, so many loops here collect ids or Refs first and look them up again before use.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <bit>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace cv {

namespace {
World* g_current = nullptr;

// Depth-first over a subtree, dying objects included (GameObject::Walk skips them).
template <class F>
void WalkAll(GameObject* go, F&& f) {
    f(*go);
    for (Transform* c : go->transform()->children()) WalkAll(c->gameObject(), f);
}
}  // namespace

// Time is static, so a new World resets it for an older one too. Destroying the newest World
// leaves none current; the older one is not put back.
World::World(WorldOptions opts) : opts_(opts) {
    if (g_current) Log::Warn("a second World was created; the newest one is current");
    g_current = this;
    Time::Reset();
    Time::fixed_delta_ = opts_.fixedDelta;
    Random::InitState(opts_.seed);
}

World::~World() {
    // Systems are told first, while the objects still exist. Routines are killed again after the
    // objects, to free those that destroy hooks started.
    for (auto& [t, sys] : systems_) sys->OnWorldShutdown();
    for (auto& e : routines_) KillRoutine(e);
    routines_.clear();
    // Objects go first so their destroy hooks can still reach the systems.
    std::vector<ObjectId> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o->id());
    for (ObjectId id : roots)
        if (Object* o = Object::Resolve(id)) DestroyNow(o);
    for (auto& e : routines_) KillRoutine(e);
    routines_.clear();
    objects_.clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no World is running");
    return *g_current;
}

World* World::currentOrNull() {
    return g_current;
}

// Builds the object with its Transform as components_[0], which CloneTree relies on when it copies
// from index 1. The parent link is set directly and no activation hook runs; that is left to the
// caller. Children of a template become templates, and dormancy is inherited.
GameObject* World::NewObject(std::string name, Transform* parent, bool isTemplate) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = go.get();
    raw->template_ = isTemplate || (parent && parent->gameObject()->IsTemplate());
    auto t = std::unique_ptr<Component>(new Transform());
    raw->transform_ = static_cast<Transform*>(t.get());
    t->game_object_ = raw;
    raw->components_.push_back(std::move(t));
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->dormant_ = parent->gameObject()->dormant_;
        parent->NoteChange();
    }
    return raw;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), parent, false);
    if (go->activeInHierarchy()) Activate(go);
    return go;
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject* World::CreateDormant(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), parent, false);
    go->dormant_ = !go->template_;
    return go;
}

// Clears the whole subtree before activating it, so no object in it is still dormant when hooks
// run. One that was not dormant is not activated again.
void World::Wake(GameObject* root) {
    if (!root || root->template_) return;
    bool wasDormant = root->dormant_;
    root->Walk(true, [](GameObject& g) {
        g.dormant_ = false;
        return true;
    });
    if (wasDormant && root->activeInHierarchy()) Activate(root);
}

// The serial fixes the component's place in the hook lists; the new epoch makes the next RunStarts
// look at pending_start_.
void World::RegisterComponent(Component* c) {
    c->serial_ = ++next_serial_;
    pending_start_.push_back(c);
    ++start_epoch_;
}

void World::CloseHoles(HookList& h) {
    if (h.holes == 0) return;
    std::erase(h.list, nullptr);
    h.holes = 0;
}

// Keeps each list in serial order, so calls follow registration and not the order of starting: 5
// joining 3 and 7 goes between them. Holes are closed first because the binary search reads the
// serial of the entries.
void World::JoinHooks(Component* c) {
    const uint8_t empty = EmptyHooksOf(c);
    for (int k = 0; k < kHooks; ++k) {
        if (empty & (1 << k)) continue;
        HookList& h = hooks_[k];
        CloseHoles(h);
        auto later = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
        h.list.insert(std::upper_bound(h.list.begin(), h.list.end(), c, later), c);
    }
}

template <class P>
void World::LeaveHooks(P&& dead) {
    // Entries become null instead of being erased, as CallRunning may be walking the list by
    // index. CloseHoles removes them before the next pass or insert.
    for (HookList& h : hooks_)
        for (Component*& c : h.list)
            if (c && dead(c)) {
                c = nullptr;
                ++h.holes;
            }
}

uint8_t World::EmptyHooksOf(const Component* c) const {
    auto it = empty_hooks_.find(std::type_index(typeid(*c)));
    return it == empty_hooks_.end() ? 0 : it->second;
}

// Awake runs once, even for a disabled component; OnEnable also needs it enabled and its object
// active. Each flag is set before its hook, so a hook that leads back here does not run twice.
void World::AwakeAndEnable(Component* c) {
    if (c->IsDestroyed() || c == c->gameObject()->transform()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Checked again, because Awake may have destroyed or disabled the component or switched off
    // its object.
    if (c->IsDestroyed() || !c->enabled_ || c->on_enabled_ || !c->gameObject()->activeInHierarchy())
        return;
    c->on_enabled_ = true;
    ++start_epoch_;
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->on_enabled_) return;
    c->on_enabled_ = false;
    c->OnDisable();
}

void World::Activate(GameObject* go) {
    go->transform_->NoteChange();
    ++start_epoch_;
    // Collect first: Awake may create or re-parent objects.
    std::vector<Ref<Component>> comps;
    go->Walk(false, [&](const GameObject& g) {
        for (auto& c : g.components_) comps.emplace_back(c.get());
        return true;
    });
    for (auto& r : comps) {
        Component* c = r.get();
        if (c && c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
    }
}

void World::Deactivate(GameObject* go) {
    go->transform_->NoteChange();
    std::vector<Ref<Component>> comps;
    // Inactive objects are included, since by now the subtree itself may read as inactive.
    go->Walk(true, [&](const GameObject& g) {
        for (auto& c : g.components_) comps.emplace_back(c.get());
        return true;
    });
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        // Done for disabled components too: routines depend on the object being active, not on the
        // component being enabled.
        StopRoutines(c);
        DisableComponent(c);
    }
}

GameObject* World::CloneTree(const GameObject* src, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* dst = NewObject(src->name, parent, false);
    // Stays dormant until InstantiateAt calls Wake, after references are remapped and the pose is
    // set.
    dst->dormant_ = true;
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->active_self_ = src->active_self_;
    Transform* st = src->transform_;
    Transform* dt = dst->transform_;
    dt->local_position_ = st->local_position_;
    dt->local_rotation_ = st->local_rotation_;
    dt->local_scale_ = st->local_scale_;
    map.Add(src, dst);
    map.Add(st, dt);
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* sc = src->components_[i].get();
        if (sc->IsDestroyed()) continue;
        const ClassInfo& info = sc->GetClass();
        if (!info.create) {
            Log::Warn("Instantiate: '{}' has a component of class {} that cannot be copied",
                      src->name, info.name);
            continue;
        }
        std::unique_ptr<Component> nc = info.create();
        nc->enabled_ = sc->enabled_;
        info.ForEachField([&](const FieldInfo& f) { f.copy(*sc, *nc); });
        Component* raw = nc.get();
        dst->AddComponent(std::move(nc));
        map.Add(sc, raw);
        pairs.push_back({sc, raw});
    }
    for (Transform* c : st->children_)
        if (!c->gameObject()->IsDestroyed()) CloneTree(c->gameObject(), dt, map, pairs);
    return dst;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject* original, Vec3 pos, Quat rot, Transform* parent) {
    return InstantiateAt(original, parent, &pos, &rot);
}

GameObject* World::InstantiateAt(const GameObject* original, Transform* parent, const Vec3* pos,
                                 const Quat* rot) {
    if (!original || original->IsDestroyed()) {
        Log::Warn("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneTree(original, nullptr, map, pairs);
    root->name += "(Clone)";
    // References are remapped only once the whole tree exists, because a component may refer to an
    // object cloned after it.
    for (auto& pair : pairs) {
        Component* dst = pair.second;
        dst->GetClass().ForEachField([&](const FieldInfo& f) { f.remap(*dst, map); });
    }
    if (parent) root->transform_->SetParent(parent, false);
    if (pos) root->transform_->SetPosition(*pos);
    if (rot) root->transform_->SetRotation(*rot);
    Wake(root);
    return root;
}

// The delay counts game time, so a time scale of 0 holds it back. The id is kept, not the pointer,
// as the object may be gone by then.
void World::Destroy(Object* o, float delay) {
    if (!o || o->IsDestroyed()) return;
    if (delay > 0) {
        pending_destroy_.push_back({o->id(), Time::time() + delay});
        return;
    }
    MarkDying(o);
}

// Marks without running destroy hooks or freeing anything. An object takes its subtree and
// components along: one with a Transform and one other component adds 3 to dying_count_. MarkOne
// counts each only once.
void World::MarkDying(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        go->transform_->NoteChange();
        WalkAll(go, [&](GameObject& m) {
            MarkOne(m);
            for (auto& c : m.components_) MarkOne(*c);
        });
        return;
    }
    auto* c = dynamic_cast<Component*>(o);
    if (!c) return;
    if (c == c->gameObject()->transform()) {
        Log::Warn("Destroy: a Transform cannot be destroyed alone ('{}')", c->name());
        return;
    }
    c->gameObject()->transform()->NoteChange();
    MarkOne(*c);
}

void World::MarkOne(Object& o) {
    if (o.dying_) return;
    o.dying_ = true;
    ++dying_count_;
}

// Must run before a marked object is freed, or dying_count_ stays above zero and Flush searches
// for objects that are gone.
void World::Forget(Object& o) {
    if (!o.dying_) return;
    CV_ASSERT(dying_count_ > 0, "object {} was freed as dying but never counted", o.id().index);
    --dying_count_;
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    MarkDying(o);
    DestroyNow(o);
}

void World::DestroyNow(Object* o) {
    ObjectId id = o->id();
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c == c->gameObject()->transform()) return;
        c->gameObject()->transform()->NoteChange();
        MarkOne(*c);
        StopRoutines(c);
        CancelInvokes(c);
        DisableComponent(c);
        if (c->awoken_ && Object::Resolve(id)) {
            // Cleared before the hook, so a nested destroy does not call OnDestroy twice. A
            // component that never woke gets no OnDestroy.
            c->awoken_ = false;
            c->OnDestroy();
        }
        if (!Object::Resolve(id)) return;
        GameObject* go = c->gameObject();
        // The hook lists and pending_start_ hold raw pointers, so the component must leave them
        // before it is freed.
        LeaveHooks([c](const Component* r) { return r == c; });
        std::erase(pending_start_, c);
        auto it = std::find_if(go->components_.begin(), go->components_.end(),
                               [c](auto& p) { return p.get() == c; });
        if (it != go->components_.end()) {
            Forget(*c);
            go->components_.erase(it);
        }
        return;
    }
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) return;
    MarkDying(go);
    go->transform_->NoteChange();
    // Hooks first, over the whole subtree, then free children before parents.
    std::vector<Ref<Component>> comps;
    std::vector<Ref<GameObject>> gos;
    WalkAll(go, [&](GameObject& g) {
        gos.emplace_back(&g);
        for (auto& c : g.components_) comps.emplace_back(c.get());
    });
    // All are disabled before the first OnDestroy runs. The Refs are looked up each time, as a
    // hook may free components collected here.
    for (auto& r : comps)
        if (Component* c = r.get()) {
            StopRoutines(c);
            CancelInvokes(c);
            DisableComponent(c);
        }
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    // A hook may have destroyed this object in a nested call.
    if (!Object::Resolve(id)) return;
    if (Transform* p = go->transform_->parent_) std::erase(p->children_, go->transform_);
    go->transform_->parent_ = nullptr;
    // Sets, not lists: these erases run once per destroyed subtree over every live
    // object, and a wave's worth of destroys would otherwise grow with the square.
    std::unordered_set<GameObject*> doomed;
    for (auto& r : gos)
        if (GameObject* g = r.get()) doomed.insert(g);
    auto isDead = [&](const Component* c) { return doomed.count(c->gameObject()) > 0; };
    LeaveHooks(isDead);
    std::erase_if(pending_start_, isDead);
    // The count is settled while the objects can still be read; the erase below then frees the
    // subtree together.
    for (GameObject* g : doomed) {
        Forget(*g);
        for (auto& c : g->components_) Forget(*c);
        g->transform_->children_.clear();
    }
    std::erase_if(objects_,
                  [&](const std::unique_ptr<GameObject>& p) { return doomed.count(p.get()) > 0; });
}

void World::Flush() {
    double now = Time::time();
    if (!pending_destroy_.empty()) {
        std::vector<PendingDestroy> due;
        // A destroy asked for at time 2 with delay 0.5 is marked in the first Flush at or after
        // 2.5.
        std::erase_if(pending_destroy_, [&](const PendingDestroy& p) {
            if (p.at > now + 1e-6) return false;
            due.push_back(p);
            return true;
        });
        for (auto& p : due)
            if (Object* o = Object::Resolve(p.id)) MarkDying(o);
    }
    if (dying_count_ == 0) return;
    flushing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{flushing_};
    // Destroy hooks may destroy more: go round until nothing is left. Each round frees at
    // least one object, so only hooks that keep making and destroying objects reach the cap.
    for (int round = 0; dying_count_ > 0; ++round) {
        if (round == kMaxDestroyRounds) {
            CV_ASSERT(false, "destroy hooks still destroying after {} rounds ({} left dying)",
                      kMaxDestroyRounds, dying_count_);
            return;  // the rest goes next frame
        }
        std::vector<ObjectId> roots;
        for (auto& o : objects_) {
            GameObject* g = o.get();
            Transform* p = g->transform_->parent_;
            // Only the topmost dying object is listed, since DestroyNow takes everything below it.
            // Dying components are listed only when their object lives on.
            if (g->dying_ && !(p && p->gameObject()->dying_)) roots.push_back(g->id());
            if (!g->dying_)
                for (auto& c : g->components_)
                    if (c->dying_) roots.push_back(c->id());
        }
        CV_ASSERT(!roots.empty(), "{} objects counted as dying but none found", dying_count_);
        if (roots.empty()) {
            // With nothing to free the count could not fall, so it is cleared instead of going
            // round again.
            dying_count_ = 0;
            return;
        }
        for (ObjectId id : roots)
            if (Object* o = Object::Resolve(id)) DestroyNow(o);
    }
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    go->transform_->root()->gameObject()->persistent_ = true;
}

// Templates, persistent roots and dormant roots stay, with everything below them. The rest is
// freed at once, without waiting for Flush.
void World::UnloadScene() {
    std::vector<ObjectId> roots;
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->template_ && !o->persistent_ && !o->dormant_)
            roots.push_back(o->id());
    for (ObjectId id : roots)
        if (Object* o = Object::Resolve(id)) DestroyNow(o);
    pending_destroy_.clear();
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->template_ && !o->dying_) out.push_back(o.get());
    return out;
}

void World::ForEachSystem(const std::function<void(WorldSystem&)>& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].second);
}

void World::CallRunning(void (Component::*hook)(), uint8_t bit) {
    // The bit's position is the list index, matching 1 << k in JoinHooks: a bit value of 4 selects
    // list 2.
    HookList& h = hooks_[std::countr_zero(bit)];
    CloseHoles(h);
    // Nothing joins during the pass (components start between passes); the destroyed and the
    // found-empty leave holes, so no other component is passed over.
    for (size_t i = 0; i < h.list.size(); ++i) {
        Component* c = h.list[i];
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        Component::empty_hook_ran_ = nullptr;
        (c->*hook)();
        // Only the pointer is compared here, since an overriding hook may have freed c. It is read
        // again only when the base body ran.
        if (Component::empty_hook_ran_ == c) {
            // The base body ran and did nothing: c and its place are as they were.
            empty_hooks_[std::type_index(typeid(*c))] |= bit;
            h.list[i] = nullptr;
            ++h.holes;
        }
    }
}

void World::RunStarts() {
    // Nothing became active, enabled or new since the last look: nothing can start.
    if (starts_seen_ == start_epoch_) return;
    // Taken before the loop, so an epoch raised by a Start makes the next call look again.
    starts_seen_ = start_epoch_;
    // The size is read on each turn, so components registered by a Start can start in this same
    // pass.
    for (size_t i = 0; i < pending_start_.size(); ++i) {
        Component* c = pending_start_[i];
        if (c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        JoinHooks(c);
        c->Start();
    }
    std::erase_if(pending_start_, [](Component* c) { return c->started_; });
}

void World::Step(float unscaledDt) {
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    ++Time::frame_;
    Time::unscaled_delta_ = unscaledDt;
    Time::real_ += unscaledDt;
    // Only game time is capped; real time takes the whole frame. With a cap of 0.1 and a scale of
    // 0.5, a 0.3 second frame adds 0.05 game seconds.
    float dt = std::min(unscaledDt, opts_.maxFrameDelta) * Time::scale_;
    Time::delta_ = dt;
    Time::time_ += dt;

    for (auto& [t, s] : systems_) s->OnInput();
    RunStarts();

    fixed_accumulator_ += dt;
    const double step = Time::fixed_delta_;
    // Whole steps are taken out and the rest carries over: 0.05 with a step of 0.02 runs two and
    // keeps 0.01. The tolerance keeps rounding from putting off a step that is due.
    while (fixed_accumulator_ >= step - 1e-9) {
        fixed_accumulator_ -= step;
        Time::fixed_time_ += step;
        Time::in_fixed_ = true;
        CallRunning(&Component::FixedUpdate, kHookFixed);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i].second->OnFixedStep(Time::fixed_delta_);
        Time::in_fixed_ = false;
    }

    // A second look, so components added or enabled during the physics steps start before this
    // frame's Update.
    RunStarts();
    CallRunning(&Component::Update, kHookUpdate);
    RunRoutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnAnimate(dt);
    CallRunning(&Component::LateUpdate, kHookLate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnNavigate(dt);
    RunOnGUI();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnRender();
    Flush();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnEndFrame();
}

void World::RunOnGUI() {
    CallRunning(&Component::OnGUI, kHookGui);
}

// --- routines ---

RoutineId World::StartRoutine(Component* owner, Routine r) {
    if (!r.valid()) return 0;
    if (!owner || owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warn("StartCoroutine: '{}' is inactive or destroyed; the routine does not run",
                  owner ? owner->name() : std::string("?"));
        return 0;
    }
    RoutineId id = next_routine_++;
    owner->had_routine_ = true;
    routines_.push_back({id, Ref<Component>(owner), r.release()});
    RoutineEntry& e = routines_.back();
    // Runs at once to the first wait. A routine that ends without waiting is freed here, though
    // its id is still returned.
    if (!Resume(e)) {
        KillRoutine(e);
    }
    return id;
}

// A routine may stop itself while running, when its frame cannot be freed yet; then only the dead
// mark is set. Dead entries stay in the list until RunRoutines sweeps them, so its indexes hold
// during a pass.
void World::KillRoutine(RoutineEntry& e) {
    e.dead = true;
    if (e.running) return;  // Resume frees it once the routine is suspended
    if (e.top) {
        Routine tmp(e.top);  // frees the nested frames
        e.top = {};
    }
    e.dead = true;
}

// Runs the innermost routine until one really waits, and returns false when the routine has ended
// or was killed. When a nested one ends, its parent goes on in the same call, so nesting costs no
// extra frame.
bool World::Resume(RoutineEntry& e) {
    for (;;) {
        Routine::Handle h = e.top;
        while (h.promise().child) h = h.promise().child;
        h.promise().wait = Routine::WaitKind::None;
        e.running = true;
        h.resume();
        e.running = false;
        if (auto err = h.promise().error) {
            // An error ends the whole routine, parents included, and goes to whoever resumed it.
            // The local err keeps the exception alive after KillRoutine frees the frame.
            h.promise().error = nullptr;
            KillRoutine(e);
            std::rethrow_exception(err);
        }
        if (e.dead) {
            KillRoutine(e);
            return false;
        }
        if (h.done()) {
            if (h == e.top) return false;
            Routine::Handle parent = h.promise().parent;
            // Unlinked before the frame is freed, or the walk to the innermost child would follow
            // a dead handle.
            parent.promise().child = {};
            h.destroy();
            continue;
        }
        if (h.promise().child) continue;  // a nested routine starts now
        e.frame = Time::frameCount();
        return true;
    }
}

void World::RunRoutines() {
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead; });
    // Routines started during this pass are not visited; they have already run to their first
    // wait.
    size_t n = routines_.size();
    const double now = Time::time(), real = Time::realtimeSinceStartup();
    const uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead) continue;
        Component* owner = e.owner.get();
        if (!owner || owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
            // The routine ends for good here; making the object active again does not bring it
            // back.
            KillRoutine(e);
            continue;
        }
        Routine::Handle h = e.top;
        while (h.promise().child) h = h.promise().child;
        auto& p = h.promise();
        bool due = false;
        // It already ran in this frame, as when Update started it, so it goes on next frame at the
        // earliest.
        if (frame <= e.frame) continue;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame:
                due = true;
                break;
            case Routine::WaitKind::GameTime:
                due = now >= p.until - 1e-6;
                break;
            case Routine::WaitKind::RealTime:
                due = real >= p.until - 1e-6;
                break;
        }
        if (!due) continue;
        if (!Resume(routines_[i])) KillRoutine(routines_[i]);
    }
    // Delayed operations by name.
    if (!invocations_.empty()) {
        // Taken out before any runs, so an operation may call Invoke again; even with no delay,
        // that waits for the next pass.
        std::vector<Invocation> due;
        std::erase_if(invocations_, [&](const Invocation& inv) {
            if (inv.at > now + 1e-9) return false;
            due.push_back(inv);
            return true;
        });
        for (auto& inv : due)
            if (Component* c = inv.target.get(); c && !c->IsDestroyed()) InvokeOp(*c, inv.op);
    }
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id && !e.dead) KillRoutine(e);
}

void World::StopRoutines(const Component* owner) {
    // Spares the scan for components that never started a routine, which matters because every
    // destroyed component comes through here.
    if (owner && !owner->had_routine_) return;
    for (auto& e : routines_)
        if (!e.dead && e.owner.get() == owner) KillRoutine(e);
}

void World::Invoke(Component* c, std::string op, float delay) {
    // Lets CancelInvokes skip its scan for components that never had a delayed operation.
    if (c) c->had_invoke_ = true;
    invocations_.push_back({Ref<Component>(c), std::move(op), Time::time() + delay});
}

void World::CancelInvokes(const Component* c) {
    if (c && !c->had_invoke_) return;
    std::erase_if(invocations_, [c](const Invocation& i) { return i.target.get() == c; });
}

}  // namespace cv
