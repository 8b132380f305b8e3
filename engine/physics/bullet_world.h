#pragma once
// The Bullet side of physics behind small handles. This header names no Bullet
// type, so tests and the component layer can use it; everything that touches
// Bullet lives in bullet_world.cpp.
//
// Shapes are what colliders become; bodies are what rigid bodies become. A
// shape with no body is static. A shape on a kinematic body is its own
// kinematic object, moved by its pose. The solid shapes of a dynamic body form
// one compound that Bullet simulates; its trigger shapes ride along as separate
// objects placed from the body after each step.
//
// Every handle is an index plus a generation; a stale handle is ignored.
// Structural calls (create, destroy, reshape, re-layer) are refused while the
// world steps; nothing outside calls in then, but the guard keeps it honest.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace cv::phys {

struct Handle {
    uint32_t index = 0;  // 0 means null
    uint32_t gen = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const Handle&) const = default;
};

struct Pose {
    Vec3 position;
    Quat rotation;
    bool IsFinite() const { return position.IsFinite() && rotation.IsFinite(); }
};

// Triangles in the shape's local space; `indices` holds three per triangle.
struct TriMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// Sizes are final, scale already applied. A mesh keeps its scale apart so the
// triangle tree is shared.
struct Geometry {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};   // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: tip to tip, caps included (at least 2 * radius)
    int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriMesh> mesh;
    Vec3 meshScale{1, 1, 1};

    bool operator==(const Geometry& o) const {
        return kind == o.kind && size == o.size && radius == o.radius && height == o.height &&
               axis == o.axis && mesh == o.mesh && meshScale == o.meshScale;
    }
    // Finite, non-negative sizes; a mesh with at least one whole triangle whose
    // indices are in range.
    bool IsValid() const;
};

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

struct ShapeDesc {
    Geometry geometry;
    Pose pose;  // world pose of the shape's centre
    int layer = 0;
    bool trigger = false;
    float friction = 0.6f;
    float restitution = 0.0f;
    Handle body;           // null: static
    void* user = nullptr;  // handed back in hits and contacts
};

struct BodyDesc {
    Pose pose;
    Motion motion = Motion::Dynamic;  // Kinematic or Dynamic
    float mass = 1.0f;
    bool gravity = true;
    bool freezeRotation = false;
    float linearDamping = 0.0f;  // 1/s
    float angularDamping = 0.05f;
    int layer = 0;  // the layer the compound of solid shapes collides on
    Vec3 velocity;
    Vec3 angularVelocity;  // radians per second
};

struct RayHit {
    Handle shape;
    void* user = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// One point of a touching pair. The normal points from B towards A.
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    float separation = 0;  // negative when overlapping
};

struct Contact {
    Handle a, b;
    void* userA = nullptr;
    void* userB = nullptr;
    bool trigger = false;
    int count = 0;
    ContactPoint points[4];
};

struct QueryFilter {
    LayerMask mask;
    bool hitTriggers = false;
};

class BulletWorld {
  public:
    explicit BulletWorld(Vec3 gravity = {0, -9.81f, 0});
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(Vec3 g);
    LayerMatrix& layers() { return layers_; }
    // Call after changing layers(): drops pairs that no longer may touch and
    // finds those that now may.
    void RefreshLayerFilter();

    // --- bodies ---
    Handle CreateBody(const BodyDesc& d);
    void DestroyBody(Handle b);  // its shapes become static
    // Kinematic: a move (the solver sees the velocity). Dynamic: a teleport.
    void SetBodyPose(Handle b, const Pose& p);
    Pose BodyPose(Handle b) const;
    void SetBodyMotion(Handle b, Motion m);
    void SetBodyMass(Handle b, float mass);
    void SetBodyGravity(Handle b, bool on);
    void SetBodyDamping(Handle b, float linear, float angular);
    void SetBodyFreezeRotation(Handle b, bool freeze);
    void SetBodyLayer(Handle b, int layer);
    void SetBodyVelocity(Handle b, Vec3 v);
    void SetBodyAngularVelocity(Handle b, Vec3 w);
    Vec3 BodyVelocity(Handle b) const;
    Vec3 BodyAngularVelocity(Handle b) const;
    // Force in newtons for the next step; impulse in newton seconds, now.
    void AddBodyForce(Handle b, Vec3 f);
    bool IsBody(Handle b) const;

    // --- shapes ---
    // Null when the geometry or pose is invalid.
    Handle CreateShape(const ShapeDesc& d);
    void DestroyShape(Handle s);
    // World pose of the shape centre. For a shape of a dynamic body this also
    // sets its place on the body (relative to the body's current pose).
    void SetShapePose(Handle s, const Pose& p);
    Pose ShapePose(Handle s) const;
    // False (and no change) when the geometry is invalid.
    bool SetShapeGeometry(Handle s, const Geometry& g);
    void SetShapeLayer(Handle s, int layer);
    void SetShapeTrigger(Handle s, bool trigger);
    void SetShapeMaterial(Handle s, float friction, float restitution);
    void SetShapeBody(Handle s, Handle body);
    bool IsShape(Handle s) const;

    // --- simulation ---
    // One step of dt seconds; afterwards contacts() lists the touching pairs.
    void Step(float dt);
    const std::vector<Contact>& contacts() const { return contacts_; }
    bool stepping() const { return stepping_; }

    // --- queries (directions need not be unit length; zero is refused) ---
    bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, QueryFilter f, RayHit& out) const;
    // Every hit along the ray, nearest first.
    void RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, QueryFilter f,
                    std::vector<RayHit>& out) const;
    // A sphere swept from origin; the first shape it would touch.
    bool SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, QueryFilter f,
                    RayHit& out) const;
    // Shapes whose real geometry overlaps the sphere, each once, in handle order.
    void OverlapSphere(Vec3 center, float radius, QueryFilter f, std::vector<RayHit>& out) const;

    size_t shapeCount() const;
    // Broadphase pairs Bullet currently tracks (for benchmarks and tests).
    int broadphasePairCount() const;

    // --- for benchmarks set against bare Bullet ---
    // The btDiscreteDynamicsWorld behind this one, and the layer one of its Bullet objects
    // stands on (-1: none).
    void* native() const;
    static int NativeLayer(const void* object);
    // While a log is set, every Raycast and RaycastAll adds what it asked to it.
    struct RayQuery {
        Vec3 from, to;
        QueryFilter filter;
        bool all = false;
    };
    void SetRayLog(std::vector<RayQuery>* log) { ray_log_ = log; }

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    LayerMatrix layers_;
    std::vector<Contact> contacts_;
    std::vector<RayQuery>* ray_log_ = nullptr;
    bool stepping_ = false;
};

}  // namespace cv::phys
