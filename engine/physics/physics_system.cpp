/*
 * Keeps a Bullet world in step with Collider and Rigidbody components and tells game objects about
 * their contacts. Components register through Add and Remove; the sync methods compare each one's
 * fields and transform version with the copies last handed over, and pass on only the differences.
 * A fixed step syncs, applies forces, steps Bullet, writes poses back, then compares the new
 * contact pairs with the previous ones to produce enter, stay and exit events. Handlers may remove
 * colliders in the middle of a delivery, so events and deliveries in progress stay reachable
 * through inflight_ and delivering_. Queries sync first, in full or for recent colliders only.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace cv {

namespace {

uint64_t PackId(const Object* o) {
    return static_cast<uint64_t>(o->id().index);
}

// Drops mirroring, so a scale of (-2, 1, 1) gives a shape the size of (2, 1, 1).
Vec3 AbsScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Identifies the parent chain, so a re-parented collider looks for its body again.
uint64_t ChainHash(const Transform* t) {
    // Every ancestor's address goes in, not just the parent's, so a change higher up shows too.
    // Multiplying after each one makes the order count.
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent()) h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    return h;
}

// Rotation from `from` to `to` over dt seconds, in radians per second.
Vec3 AngularVelocity(Quat from, Quat to, float dt) {
    Quat d = (to * from.Inverse()).Normalized();
    // A quaternion and its negative are the same rotation. Choosing w >= 0 takes the short way
    // round, so a turn of 350 degrees reads as 10 degrees the other way.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
    // With almost no rotation the axis is undefined and the division below would blow up.
    if (s < 1e-6f || dt <= 0) return {};
    // The clamp keeps rounding from pushing acos out of its domain. A quarter turn in 0.5 s has w
    // = 0.707, so the angle is 1.571 and the speed 3.14 rad/s.
    float angle = 2 * std::acos(std::min(d.w, 1.0f));
    return Vec3{d.x, d.y, d.z} / s * (angle / dt);
}

// Bullet damps by a fraction per second; drag is a rate.
float DampingOf(float drag) {
    // Drag 0 gives 0, drag 1 gives about 0.632, and larger values approach 1 without passing it.
    // Negative drag counts as 0.
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}

// Both parts of the id go into the warning key, so two components that share an index but differ
// in gen each get their own warning.
std::string WhoOf(const Component* c) {
    return fmt::format("{}:{}", c->id().index, c->id().gen);
}

// The live components of an object, taken before any of them runs.
class Receivers {
  public:
    // Pointers are stored with their ids, because a hook may destroy a component that is still
    // waiting its turn.
    explicit Receivers(GameObject* go) {
        for (auto& c : go->components())
            if (c.get() != go->transform() && !c->IsDestroyed()) {
                if (n_ < kInline)
                    inline_[n_++] = {c.get(), c->id()};
                else
                    more_.push_back({c.get(), c->id()});
            }
    }
    template <class F>
    void ForEach(F&& f) const {
        auto one = [&](const std::pair<Component*, ObjectId>& r) {
            // The id is resolved before the pointer is followed; the other order could read a
            // component that has already been freed.
            if (Object::Resolve(r.second) == r.first && !r.first->IsDestroyed()) f(*r.first);
        };
        for (size_t i = 0; i < n_; ++i) one(inline_[i]);
        for (auto& r : more_) one(r);
    }

  private:
    // Most objects have a handful of components: those need no allocation per contact.
    static constexpr size_t kInline = 8;
    std::array<std::pair<Component*, ObjectId>, kInline> inline_;
    size_t n_ = 0;
    std::vector<std::pair<Component*, ObjectId>> more_;
};

bool Receives(const GameObject* go) {
    return go && !go->IsDestroyed() && go->activeInHierarchy();
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings)
    : world_(std::make_unique<phys::BulletWorld>(settings.gravity)), gravity_(settings.gravity) {
    world_->layers() = settings.layers;
    // Colliders join when they are enabled; ones enabled before this system
    // existed cannot be told apart from dormant ones, so they are not taken.
    if (World* w = World::currentOrNull()) {
        size_t early = w->FindObjectsOfType<Collider>().size();
        if (early > 0)
            Log::Warn(
                "PhysicsSystem added after {} colliders were made; they join only when "
                "enabled again",
                early);
    }
}

PhysicsSystem::~PhysicsSystem() {
    // Components can outlive the system, so their links back to it are cut. Shapes and bodies are
    // not destroyed one by one, since world_ goes away with the system.
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->shape_ = {};
        c->body_ = nullptr;
    }
    for (Rigidbody* r : bodies_) {
        r->system_ = nullptr;
        r->body_ = {};
        r->colliders_.clear();
    }
}

PhysicsSystem* PhysicsSystem::Get() {
    World* w = World::currentOrNull();
    return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

// --- registration ---

void PhysicsSystem::Add(Collider* c) {
    if (c->system_ == this) return;
    c->system_ = this;
    // slot_ is the collider's own index in colliders_, which lets Remove take it out without a
    // search.
    c->slot_ = colliders_.size();
    colliders_.push_back(c);
    c->body_ = nullptr;
    c->has_geometry_ = false;
    // The body has to be found before the shape is made, because CreateShape reads c->body_ to
    // place the shape on it.
    Attach(c);
    CreateShape(c);
    // Fields are often set just after a component is made, so the next query reads this collider
    // again even if everything else is already synced.
    recent_.push_back(c);
}

// Works in three stages: settle the events under way, unregister the collider, then send the exits
// it gathered. Handlers therefore run only once the lists no longer hold the collider.
void PhysicsSystem::Remove(Collider* c) {
    if (c->system_ != this) return;
    // Its pairs end now. Ends still to be told from this step go out now,
    // while the collider is still there to be named.
    for (Delivery* d = delivering_; d; d = d->outer) {
        if (d->aborted || (d->pair.a != c && d->pair.b != c) || d->phase != Phase::Exit) continue;
        for (int side = 0; side < 2; ++side)
            if (!d->started[side]) Tell(*d, side);
    }
    struct Ending {
        Pair pair;
        bool toA = true, toB = true;
    };
    std::vector<Ending> ending;
    std::vector<uint64_t> unannounced;
    // Waiting events that name the collider are marked done so that Deliver skips them. A waiting
    // exit is sent from here instead, since its pair has already left pairs_. A waiting enter was
    // heard by nobody, so its pair ends without an exit.
    if (inflight_)
        for (Event& e : *inflight_) {
            if (e.done || (e.pair.a != c && e.pair.b != c)) continue;
            e.done = true;
            if (e.phase == Phase::Exit) ending.push_back({e.pair});
            if (e.phase == Phase::Enter) unannounced.push_back(e.pair.key);
        }
    // A begin or continue being told right now stops; only the sides that
    // heard the begin hear the end.
    std::vector<std::pair<uint64_t, std::array<bool, 2>>> partial;
    for (Delivery* d = delivering_; d; d = d->outer) {
        if (d->aborted || (d->pair.a != c && d->pair.b != c)) continue;
        d->aborted = true;
        if (d->phase == Phase::Enter)
            partial.push_back({d->pair.key, {d->started[0], d->started[1]}});
    }
    // What is left in pairs_ ends now. If an enter had reached only side a when its handler
    // removed the collider, heard is {true, false} and only side a gets the exit.
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        if (std::find(unannounced.begin(), unannounced.end(), p.key) != unannounced.end())
            return true;
        Ending e{p};
        for (auto& [key, heard] : partial)
            if (key == p.key) {
                e.toA = heard[0];
                e.toB = heard[1];
            }
        ending.push_back(e);
        return true;
    });
    // Taken before the link is cleared below, because the exit also goes to the body's object.
    GameObject* bodyObject = c->body_ ? c->body_->gameObject() : nullptr;

    if (c->shape_) world_->DestroyShape(c->shape_);
    c->shape_ = {};
    if (c->body_) std::erase(c->body_->colliders_, c);
    c->body_ = nullptr;
    // The last entry takes over the freed slot. Removing B from [A, B, C] gives C slot 1, swaps to
    // [A, C, B] and pops B. When c is itself the last entry, these lines change nothing before the
    // pop.
    colliders_.back()->slot_ = c->slot_;
    std::swap(colliders_[c->slot_], colliders_.back());
    colliders_.pop_back();
    std::erase(recent_, c);
    c->system_ = nullptr;

    // While a scene unloads, colliders leave without telling anyone.
    if (unloading_) return;
    for (Ending& e : ending) {
        Pair& p = e.pair;
        // An exit carries no contact points, as in OnFixedStep.
        p.contact.count = 0;
        auto bodyOf = [&](Collider* x) {
            return x == c ? bodyObject : (x->body_ ? x->body_->gameObject() : nullptr);
        };
        Send(Phase::Exit, p, bodyOf(p.a), bodyOf(p.b), e.toA, e.toB);
    }
}

void PhysicsSystem::Add(Rigidbody* r) {
    if (r->system_ == this) return;
    r->system_ = this;
    r->slot_ = bodies_.size();
    bodies_.push_back(r);
    Transform* t = r->transform();
    phys::BodyDesc d;
    d.pose = {t->position(), t->rotation()};
    d.motion = r->isKinematic ? phys::Motion::Kinematic : phys::Motion::Dynamic;
    // A mass that is not finite or not above 0 falls back to 1, so the body can still be made.
    d.mass = std::isfinite(r->mass) && r->mass > 0 ? r->mass : 1.0f;
    d.gravity = r->useGravity;
    d.freezeRotation = r->freezeRotation;
    d.linearDamping = DampingOf(std::isfinite(r->drag) ? r->drag : 0.0f);
    d.angularDamping = DampingOf(std::isfinite(r->angularDrag) ? r->angularDrag : 0.05f);
    d.layer = r->gameObject()->layer;
    d.velocity = r->velocity_;
    d.angularVelocity = r->angular_velocity_;
    r->body_ = world_->CreateBody(d);
    if (!r->body_)
        Log::WarnOnce("physics:body:" + WhoOf(r),
                      fmt::format("Rigidbody on '{}': its pose is not finite; it stays out of "
                                  "the physics world",
                                  r->name()));
    r->kinematic_ = r->isKinematic;
    // Holds the mass in use, not the field. If the field is bad the two differ, and SyncBody then
    // logs it.
    r->mass_ = d.mass;
    r->gravity_ = d.gravity;
    r->freeze_ = d.freezeRotation;
    r->drag_ = r->drag;
    r->angular_drag_ = r->angularDrag;
    r->layer_ = d.layer;
    // Recording the version here keeps the next sync from sending the same pose again.
    r->version_ = t->version();
    r->last_position_ = d.pose.position;
    r->last_rotation_ = d.pose.rotation;
    // A new epoch makes each collider look for its body again at its next sync.
    ++body_epoch_;
    // Colliders on and below it belong to it from now on.
    for (Collider* c : r->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->system_ == this) Attach(c);
}

void PhysicsSystem::Remove(Rigidbody* r) {
    if (r->system_ != this) return;
    if (r->body_) world_->DestroyBody(r->body_);
    r->body_ = {};
    r->velocity_ = r->velocity();
    bodies_.back()->slot_ = r->slot_;
    std::swap(bodies_[r->slot_], bodies_.back());
    bodies_.pop_back();
    r->system_ = nullptr;
    ++body_epoch_;
    // The list is moved out first because Attach edits the lists of bodies. With system_ already
    // null, FindBody passes over r and finds a body further up, or none.
    std::vector<Collider*> orphans = std::move(r->colliders_);
    r->colliders_.clear();
    for (Collider* c : orphans) {
        c->body_ = nullptr;
        Attach(c);
    }
}

// Searches from the collider's own object towards the root and takes the nearest body. A Rigidbody
// that has no body in this world is passed over, and the search goes on above it.
Rigidbody* PhysicsSystem::FindBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* r = GameObject::As<Rigidbody>(comp.get());
                r && r->system_ == this && r->body_)
                return r;
    return nullptr;
}

void PhysicsSystem::Attach(Collider* c) {
    // Both marks are stored even when the body turns out the same; otherwise SyncCollider would
    // repeat the search on each pass.
    c->chain_ = ChainHash(c->transform());
    c->body_epoch_ = body_epoch_;
    Rigidbody* r = FindBody(c);
    if (r == c->body_) return;
    if (c->body_) std::erase(c->body_->colliders_, c);
    c->body_ = r;
    if (r) r->colliders_.push_back(c);
    if (c->shape_) world_->SetShapeBody(c->shape_, r ? r->body_ : phys::Handle{});
}

void PhysicsSystem::CreateShape(Collider* c) {
    Transform* t = c->transform();
    phys::ShapeDesc d;
    // The fields are copied before the geometry is tested, so they match what the new shape is
    // made from.
    c->scale_ = AbsScale(t->lossyScale());
    c->version_ = t->version();
    c->layer_ = c->gameObject()->layer;
    c->trigger_ = c->isTrigger;
    c->friction_ = c->friction;
    c->bounciness_ = c->bounciness;
    d.pose = c->WorldPose();
    // On failure shape_ stays empty, which makes SyncCollider call this again on each sync until
    // the values are good.
    if (!c->BuildGeometry(c->scale_, d.geometry) || !d.geometry.IsValid() || !d.pose.IsFinite()) {
        WarnGeometry(c, "it stays out of the physics world until they are");
        return;
    }
    d.layer = c->layer_;
    d.trigger = c->trigger_;
    // Friction has a floor of 0 but no ceiling, while bounciness is held to 0..1. Non-finite
    // values fall back to 0.6 and 0.
    d.friction = std::isfinite(c->friction) ? std::max(c->friction, 0.0f) : 0.6f;
    d.restitution = std::isfinite(c->bounciness) ? Clamp01(c->bounciness) : 0.0f;
    d.body = c->body_ ? c->body_->body_ : phys::Handle{};
    // Contacts and query hits carry this pointer back, and that is how they are matched to a
    // collider.
    d.user = c;
    c->shape_ = world_->CreateShape(d);
    if (c->shape_) {
        c->geometry_ = d.geometry;
        c->has_geometry_ = true;
    }
}

void PhysicsSystem::WarnGeometry(Collider* c, const char* outcome) {
    // The flag is tested before any text is built, since a bad collider comes through here on each
    // sync. Both outcomes share the one warning.
    if (c->warned_) return;
    c->warned_ = true;
    Log::WarnOnce("physics:geometry:" + WhoOf(c),
                  fmt::format("{} on '{}': {} must be finite and in range; {}", c->GetClass().name,
                              c->name(), c->GeometryFieldNames(), outcome));
}

void PhysicsSystem::Refresh(Collider* c) {
    if (c && c->system_ == this) SyncCollider(c);
}

// --- keeping Bullet in step ---

void PhysicsSystem::SyncBody(Rigidbody* r, bool atStep) {
    phys::BulletWorld& w = *world_;
    phys::Handle h = r->body_;
    Transform* t = r->transform();
    if (!h) return;
    if (r->isKinematic != r->kinematic_) {
        r->kinematic_ = r->isKinematic;
        w.SetBodyMotion(h, r->kinematic_ ? phys::Motion::Kinematic : phys::Motion::Dynamic);
        // Handed to the simulation at rest; held still when taken from it.
        r->velocity_ = r->angular_velocity_ = {};
        w.SetBodyVelocity(h, {});
        w.SetBodyAngularVelocity(h, {});
        // WriteBack measures kinematic speed from these, so they start at the present pose and the
        // switch itself does not count as movement.
        r->last_position_ = t->position();
        r->last_rotation_ = t->rotation();
    }
    // After a bad value mass_ keeps the last good one, which OnFixedStep still uses to turn
    // accelerations into forces.
    if (r->mass != r->mass_) {
        if (std::isfinite(r->mass) && r->mass > 0) {
            r->mass_ = r->mass;
            w.SetBodyMass(h, r->mass);
        } else {
            Log::WarnOnce(
                "physics:mass:" + WhoOf(r),
                fmt::format("Rigidbody on '{}': mass must be finite and above 0", r->name()));
        }
    }
    if (r->useGravity != r->gravity_) w.SetBodyGravity(h, r->gravity_ = r->useGravity);
    if (r->freezeRotation != r->freeze_) w.SetBodyFreezeRotation(h, r->freeze_ = r->freezeRotation);
    if (r->drag != r->drag_ || r->angularDrag != r->angular_drag_) {
        // The copies are updated even for non-finite drag, in which case Bullet keeps its previous
        // damping.
        r->drag_ = r->drag;
        r->angular_drag_ = r->angularDrag;
        if (std::isfinite(r->drag) && std::isfinite(r->angularDrag))
            w.SetBodyDamping(h, DampingOf(r->drag), DampingOf(r->angularDrag));
    }
    if (int layer = r->gameObject()->layer; layer != r->layer_)
        w.SetBodyLayer(h, r->layer_ = layer);
    // Moves asked for with MovePosition happen at the step.
    if (atStep && (r->move_position_ || r->move_rotation_)) {
        // A part that was not asked for keeps its current value. This has to come before the
        // version is read below, so that the move reaches Bullet in the same pass.
        t->SetPositionAndRotation(r->move_position_.value_or(t->position()),
                                  r->move_rotation_.value_or(t->rotation()));
        r->move_position_.reset();
        r->move_rotation_.reset();
    }
    const uint64_t v = t->version();
    // WriteBack stores the version after its own writes, so a difference here means something else
    // moved the transform.
    if (v != r->version_) {
        r->version_ = v;
        phys::Pose p{t->position(), t->rotation()};
        if (p.IsFinite()) w.SetBodyPose(h, p);
    }
}

void PhysicsSystem::SyncCollider(Collider* c) {
    Transform* t = c->transform();
    const uint64_t v = t->version();
    const bool moved = v != c->version_;
    // The chain is hashed only for a transform whose version changed, which spares resting
    // colliders the walk to the root.
    if (c->body_epoch_ != body_epoch_ || (moved && ChainHash(t) != c->chain_)) Attach(c);
    if (!c->shape_) {
        CreateShape(c);
        return;
    }
    phys::BulletWorld& w = *world_;
    if (moved) c->scale_ = AbsScale(t->lossyScale());
    phys::Geometry g;
    const bool built = c->BuildGeometry(c->scale_, g);
    if (built && g == c->geometry_) {
        // unchanged (a mesh is checked only when it changes)
    } else if (built && g.IsValid()) {
        // Stored only once Bullet accepts it, so a refused geometry is offered again at the next
        // sync.
        if (w.SetShapeGeometry(c->shape_, g)) c->geometry_ = g;
    } else {
        WarnGeometry(c, "keeping the last good shape");
    }
    if (moved) {
        c->version_ = v;
        phys::Pose p = c->WorldPose();
        if (p.IsFinite()) w.SetShapePose(c->shape_, p);
    }
    if (int layer = c->gameObject()->layer; layer != c->layer_)
        w.SetShapeLayer(c->shape_, c->layer_ = layer);
    if (c->isTrigger != c->trigger_) w.SetShapeTrigger(c->shape_, c->trigger_ = c->isTrigger);
    if (c->friction != c->friction_ || c->bounciness != c->bounciness_) {
        c->friction_ = c->friction;
        c->bounciness_ = c->bounciness;
        if (std::isfinite(c->friction) && std::isfinite(c->bounciness))
            w.SetShapeMaterial(c->shape_, std::max(c->friction, 0.0f), Clamp01(c->bounciness));
    }
}

void PhysicsSystem::SyncAll(bool atStep) {
    // Bodies go first: a requested move is applied to the transform there, and colliders then read
    // their poses from the result.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(bodies_[i], atStep);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
    // Any number of layer changes since the last full sync cost a single filter refresh.
    if (layers_dirty_) {
        world_->RefreshLayerFilter();
        layers_dirty_ = false;
    }
    recent_.clear();
    synced_ = true;
}

void PhysicsSystem::SyncRecent() {
    // The list is emptied before the work starts, so a collider added meanwhile is kept for the
    // next pass.
    std::vector<Collider*> list = std::move(recent_);
    recent_.clear();
    for (Collider* c : list)
        if (c->system_ == this) SyncCollider(c);
}

void PhysicsSystem::EnsureSynced() {
    // The first query after synced_ is cleared pays for a full pass; later ones look only at
    // colliders added since.
    if (!synced_)
        SyncAll();
    else if (!recent_.empty())
        SyncRecent();
}

void PhysicsSystem::SyncTransforms() {
    SyncAll();
}

void PhysicsSystem::WriteBack(float dt) {
    phys::BulletWorld& w = *world_;
    for (Rigidbody* r : bodies_) {
        if (!r->body_) continue;
        Transform* t = r->transform();
        if (!r->kinematic_) {
            phys::Pose p = w.BodyPose(r->body_);
            t->SetPositionAndRotation(p.position, p.rotation);
            // The version is read after the write; otherwise the next SyncBody would take Bullet's
            // own result for a move by code and send it back.
            r->version_ = t->version();
            // Its colliders moved with it; Bullet already has them there.
            for (Collider* c : r->colliders_)
                if (c->shape_) c->version_ = c->transform()->version();
        } else {
            Vec3 p = t->position();
            Quat q = t->rotation();
            // A kinematic body is moved by code, so its speed comes from the distance covered: 0.1
            // units in 0.02 s is 5 units per second. OnFixedStep has already refused a dt of 0.
            r->velocity_ = (p - r->last_position_) / dt;
            r->angular_velocity_ = AngularVelocity(r->last_rotation_, q, dt);
            r->contact_velocity_ = r->velocity_;
        }
        r->last_position_ = t->position();
        r->last_rotation_ = t->rotation();
    }
}

// --- the step ---

void PhysicsSystem::OnInput() {
    // Forces the next query to run a full sync.
    synced_ = false;
}

void PhysicsSystem::OnSceneUnload() {
    // Read by Remove, which then sends no exits. Loading a scene or running a fixed step lifts it.
    unloading_ = true;
}

void PhysicsSystem::OnSceneLoaded() {
    unloading_ = false;
}

void PhysicsSystem::OnFixedStep(float dt) {
    unloading_ = false;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    last_dt_ = dt;
    SyncAll(true);
    for (Rigidbody* r : bodies_) {
        if (!r->body_ || r->kinematic_) {
            // An acceleration asked of a kinematic body is dropped, not saved for when it turns
            // dynamic.
            r->accel_force_ = {};
            continue;
        }
        if (!(r->accel_force_ == Vec3{})) {
            // Force is mass times acceleration: 5 on a mass of 2 adds a force of 10.
            world_->AddBodyForce(r->body_, r->accel_force_ * r->mass_);
            r->accel_force_ = {};
        }
    }
    // Saved before the step because the collision response changes velocities. Handlers are thus
    // told how fast the two were going when they met.
    for (Rigidbody* r : bodies_)
        if (r->body_ && !r->kinematic_) r->contact_velocity_ = world_->BodyVelocity(r->body_);
    world_->Step(dt);
    WriteBack(dt);

    std::vector<Pair> now;
    CollectPairs(now);
    std::vector<Event> events;
    events.reserve(now.size() + pairs_.size());
    size_t i = 0, j = 0;
    // Both lists are sorted by key, so one walk through them finds every change. Old keys 2, 5
    // against new keys 5, 9 give an exit for 2, a stay for 5 and an enter for 9.
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i].key < now[j].key)) {
            events.push_back({Phase::Exit, pairs_[i++]});
            events.back().pair.contact.count = 0;
        } else if (i == pairs_.size() || now[j].key < pairs_[i].key) {
            events.push_back({Phase::Enter, now[j++]});
        } else {
            events.push_back({Phase::Stay, now[j++]});
            ++i;
        }
    }
    // Groups the events by phase; a stable sort keeps key order within each group, so delivery
    // order is repeatable.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.phase < b.phase; });
    // Must come before delivery: a handler that removes a collider makes Remove search pairs_,
    // which has to hold the new pairs by then.
    pairs_ = std::move(now);
    Deliver(events);
    // Handlers may have moved things; the next query looks again.
    synced_ = false;
}

void PhysicsSystem::CollectPairs(std::vector<Pair>& out) const {
    for (const phys::Contact& ct : world_->contacts()) {
        Pair p;
        p.a = static_cast<Collider*>(ct.userA);
        p.b = static_cast<Collider*>(ct.userB);
        p.trigger = ct.trigger;
        p.contact = ct;
        // The lower index always becomes a, so a pair keeps its key from step to step whichever
        // way round Bullet reports it. Swapping the sides also turns the normals.
        if (PackId(p.a) > PackId(p.b)) {
            std::swap(p.a, p.b);
            std::swap(p.contact.a, p.contact.b);
            std::swap(p.contact.userA, p.contact.userB);
            for (int k = 0; k < p.contact.count; ++k)
                p.contact.points[k].normal = -p.contact.points[k].normal;
        }
        // The shift binds tighter than the or: indices 3 and 7 give 3 * 2^32 + 7 = 12884901895.
        p.key = PackId(p.a) << 32 | PackId(p.b);
        p.ida = p.a->id();
        p.idb = p.b->id();
        out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsSystem::Deliver(std::vector<Event>& events) {
    // The previous list is put back at the end, so a delivery started inside a handler leaves the
    // outer one intact.
    std::vector<Event>* outer = inflight_;
    inflight_ = &events;
    for (size_t k = 0; k < events.size(); ++k) {
        if (events[k].done) continue;
        // Set before sending, so that a Remove called from the handler does not take this event
        // for one still waiting.
        events[k].done = true;
        const Pair p = events[k].pair;
        auto bodyObject = [](const Collider* c) {
            return c->body_ ? c->body_->gameObject() : nullptr;
        };
        Send(events[k].phase, p, bodyObject(p.a), bodyObject(p.b));
    }
    inflight_ = outer;
}

Vec3 PhysicsSystem::VelocityOf(const Collider* c) const {
    return c->body_ ? c->body_->contact_velocity_ : Vec3{};
}

void PhysicsSystem::Send(Phase phase, const Pair& p, GameObject* bodyA, GameObject* bodyB, bool toA,
                         bool toB) {
    // Lives on the stack and is linked into delivering_ for as long as handlers run, which is how
    // Remove can find it and abort it.
    Delivery d{phase, p, {bodyA, bodyB}};
    // A side that should not be told is marked as started already, and the loop below passes over
    // it.
    d.started[0] = !toA;
    d.started[1] = !toB;
    d.outer = delivering_;
    delivering_ = &d;
    for (int side = 0; side < 2 && !d.aborted; ++side)
        if (!d.started[side]) Tell(d, side);
    delivering_ = d.outer;
}

void PhysicsSystem::Tell(Delivery& d, int side) {
    // Marked before any handler runs, so a Remove from inside one counts this side as having heard
    // the event and does not tell it twice.
    d.started[side] = true;
    const Pair& p = d.pair;
    Collider* self = side == 0 ? p.a : p.b;
    Collider* other = side == 0 ? p.b : p.a;
    // Either collider may have been freed by an earlier receiver.
    if (Object::Resolve(p.ida) != p.a || Object::Resolve(p.idb) != p.b) return;
    GameObject* own = self->gameObject();
    GameObject* body = d.bodyObject[side];
    // The body's object is told as well, but only once when the collider sits on that same object.
    GameObject* objects[2] = {own, body != own ? body : nullptr};
    if (d.phase == Phase::Stay) {
        // Most components leave the stay hooks empty; when every one here does, none is called.
        bool any = false;
        for (GameObject* go : objects)
            if (Receives(go))
                for (auto& c : go->components())
                    any = any || (c.get() != go->transform() && !c->LeavesStayEmpty(p.trigger));
        if (!any) return;
    }
    Collision col;
    if (!p.trigger) {
        col.collider = other;
        col.rigidbody = other->body_;
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        // Velocity of the other as seen from self, so the two sides receive opposite vectors.
        col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        col.contactCount = p.contact.count;
        for (int k = 0; k < p.contact.count; ++k) {
            const phys::ContactPoint& cp = p.contact.points[k];
            // Stored normals are oriented for side a, so side b gets them reversed.
            col.contacts[k] = {cp.point, side == 0 ? cp.normal : -cp.normal, cp.separation, self,
                               other};
        }
    }
    const Phase phase = d.phase;
    const bool trigger = p.trigger;
    auto call = [&](Component& r) {
        // Tested before each receiver: once a handler has removed one of the colliders, the rest
        // hear no enter or stay, but an exit still reaches everyone.
        if (d.aborted && phase != Phase::Exit) return;
        if (trigger) {
            switch (phase) {
                case Phase::Enter:
                    r.OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    r.OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    r.OnTriggerExit(other);
                    break;
            }
        } else {
            switch (phase) {
                case Phase::Enter:
                    r.OnCollisionEnter(col);
                    break;
                case Phase::Stay:
                    r.OnCollisionStay(col);
                    break;
                case Phase::Exit:
                    r.OnCollisionExit(col);
                    break;
            }
        }
    };
    for (GameObject* go : objects) {
        if (!Receives(go)) continue;
        Receivers list(go);
        list.ForEach(call);
    }
}

// --- queries ---

bool PhysicsSystem::ToRaycastHit(const phys::RayHit& h, RaycastHit& out) const {
    auto* c = static_cast<Collider*>(h.user);
    if (!c) return false;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = c;
    out.transform = c->transform();
    out.rigidbody = c->body_;
    return true;
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 dir, float maxDistance, LayerMask mask,
                            QueryTriggers q, RaycastHit* hit) {
    EnsureSynced();
    phys::RayHit h;
    if (!world_->Raycast(origin, dir, maxDistance, {mask, q == QueryTriggers::Collide}, h))
        return false;
    // The overload that only asks whether something was hit passes null here.
    if (hit) ToRaycastHit(h, *hit);
    return true;
}

void PhysicsSystem::RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, LayerMask mask,
                               QueryTriggers q, std::vector<RaycastHit>& out) {
    EnsureSynced();
    std::vector<phys::RayHit> hits;
    world_->RaycastAll(origin, dir, maxDistance, {mask, q == QueryTriggers::Collide}, hits);
    out.clear();
    for (const phys::RayHit& h : hits) {
        RaycastHit r;
        if (ToRaycastHit(h, r)) out.push_back(r);
    }
}

bool PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance,
                               LayerMask mask, QueryTriggers q, RaycastHit& hit) {
    EnsureSynced();
    phys::RayHit h;
    if (!world_->SphereCast(origin, radius, dir, maxDistance, {mask, q == QueryTriggers::Collide},
                            h))
        return false;
    return ToRaycastHit(h, hit);
}

void PhysicsSystem::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers q,
                                  std::vector<Collider*>& out) {
    EnsureSynced();
    std::vector<phys::RayHit> hits;
    world_->OverlapSphere(center, radius, {mask, q == QueryTriggers::Collide}, hits);
    out.clear();
    for (const phys::RayHit& h : hits) out.push_back(static_cast<Collider*>(h.user));
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The filter refresh waits for the next full sync, and is skipped if SetIgnore returns false.
    if (world_->layers().SetIgnore(a, b, ignore)) layers_dirty_ = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    return !world_->layers().Collides(a, b);
}

void PhysicsSystem::SetGravity(Vec3 g) {
    // Checked here too, so gravity_ and the Bullet world keep the same finite value.
    if (!g.IsFinite()) return;
    gravity_ = g;
    world_->SetGravity(g);
}

int PhysicsSystem::broadphasePairCount() const {
    return world_->broadphasePairCount();
}

}  // namespace cv
