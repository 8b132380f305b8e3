#pragma once
// The physics service of a World: owns the Bullet world, keeps it in step with
// the colliders and rigid bodies of the scene, and delivers contacts.
//
// Each fixed step: transforms moved since the last step and changed fields go
// to Bullet; Bullet steps; dynamic bodies write their pose back; the touching
// pairs are compared with the previous step's and delivered, ends first, then
// begins, then continues, each in pair order (lower collider id first).
//
// Who gets what: a pair with a trigger in it is a trigger contact
// (OnTriggerEnter/Stay/Exit), any other is a collision (OnCollision*). Both
// sides hear of it: the components of each collider's object and of its
// rigid body's object, if that is another one. Disabled components hear too,
// so they can enable themselves; inactive or destroyed objects do not.
// A pair needs at least one collider on a rigid body (static colliders never
// touch each other), two layers the matrix lets touch, and two bodies (the
// colliders of one body never touch each other). Triggers touch when the
// shapes really overlap; solid colliders when they are within 1 cm.
//
// A collider that is disabled, deactivated or destroyed leaves its pairs at
// once: each side that is still alive and active gets the end (its own
// object too, when only the collider went away). A pair that began in the
// same delivery round and has not been delivered yet ends silently. While a
// scene unloads (OnSceneUnload to OnSceneLoaded) no ends are sent.
//
// A dynamic body's solid colliders collide on the rigid body's layer (ray
// casts still use each collider's own layer); mesh colliders on a dynamic
// body do not push it (they move with it, as triggers do).

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"

namespace cv {

class Collider;
class Rigidbody;

// Add it to the World before any collider exists.
class PhysicsSystem : public WorldSystem {
  public:
    explicit PhysicsSystem(const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;

    // The current world's physics, or null.
    static PhysicsSystem* Get();

    void OnInput() override;
    void OnFixedStep(float dt) override;
    void OnSceneUnload() override;
    void OnSceneLoaded() override;
    // No contact ends while the world tears its objects down.
    void OnWorldShutdown() override { unloading_ = true; }

    // --- queries (see physics.h) ---
    bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, LayerMask mask, QueryTriggers q,
                 RaycastHit* hit);
    void RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, LayerMask mask, QueryTriggers q,
                    std::vector<RaycastHit>& out);
    bool SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, LayerMask mask,
                    QueryTriggers q, RaycastHit& hit);
    void OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers q,
                       std::vector<Collider*>& out);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    // Hands every transform and field change to Bullet now.
    void SyncTransforms();

    // --- for tests and benchmarks ---
    size_t touchingPairCount() const { return pairs_.size(); }
    int broadphasePairCount() const;
    phys::BulletWorld& bullet() { return *world_; }

    // --- registration (Collider and Rigidbody call these) ---
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* r);
    void Remove(Rigidbody* r);
    // Brings one collider's shape up to date now.
    void Refresh(Collider* c);

  private:
    struct Pair {
        uint64_t key;  // lower collider id in the high half
        Collider* a;   // the lower id
        Collider* b;
        ObjectId ida, idb;  // to notice a collider freed mid-delivery
        bool trigger;
        phys::Contact contact;  // normal from b towards a
    };
    enum class Phase : uint8_t { Exit, Enter, Stay };
    struct Event {
        Phase phase;
        Pair pair;
        bool done = false;
    };
    // One event being told, side a then side b; nested when a handler's
    // actions end other pairs.
    struct Delivery {
        Phase phase;
        Pair pair;
        GameObject* bodyObject[2];  // the objects of the colliders' bodies
        bool started[2] = {false, false};
        bool aborted = false;
        Delivery* outer = nullptr;
    };

    void SyncAll(bool atStep = false);
    void SyncRecent();
    void EnsureSynced();
    void SyncBody(Rigidbody* r, bool atStep);
    void SyncCollider(Collider* c);
    void Attach(Collider* c);
    Rigidbody* FindBody(const Collider* c) const;
    void CreateShape(Collider* c);
    void WarnGeometry(Collider* c, const char* outcome);
    void WriteBack(float dt);
    void CollectPairs(std::vector<Pair>& out) const;
    void Deliver(std::vector<Event>& events);
    // Tells the sides not yet told; bodyA and bodyB are the objects of the
    // colliders' bodies.
    void Send(Phase phase, const Pair& p, GameObject* bodyA, GameObject* bodyB, bool toA = true,
              bool toB = true);
    void Tell(Delivery& d, int side);
    Vec3 VelocityOf(const Collider* c) const;
    bool ToRaycastHit(const phys::RayHit& h, RaycastHit& out) const;

    std::unique_ptr<phys::BulletWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> recent_;  // added or changed since the last full sync
    std::vector<Pair> pairs_;        // touching after the last step, by key
    std::vector<Event>* inflight_ = nullptr;
    Delivery* delivering_ = nullptr;
    Vec3 gravity_;
    float last_dt_ = 0.02f;
    uint64_t body_epoch_ = 1;  // bumps when a rigid body comes or goes
    bool synced_ = false;      // full sync done since the frame began or the last step
    bool layers_dirty_ = false;
    bool unloading_ = false;
};

}  // namespace cv
