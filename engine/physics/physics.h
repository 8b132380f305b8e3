#pragma once
// Queries and settings of the running world's physics, for game code.
//
// Directions need not be unit length (a zero direction finds nothing);
// distances are in world units and measured along the normalised direction.
// Layer masks are ints with one bit per layer (~0: all). Queries pass through
// triggers unless asked otherwise, and do not see colliders the ray starts in.
// Non-finite origins, directions or lengths are refused: logged once per call
// site kind, and the query finds nothing. With no PhysicsSystem in the world
// every query finds nothing.
//
// Queries see every collider as of the last physics step, plus any collider
// created or changed since; colliders moved by code in the same frame after a
// first query are seen after SyncTransforms().

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace cv {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // unit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
};

enum class QueryTriggers { Ignore, Collide };

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr int kAllLayers = ~0;

class Physics {
  public:
    // The first hit within maxDistance.
    static bool Raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, QueryTriggers q = QueryTriggers::Ignore);
    static bool Raycast(Vec3 origin, Vec3 dir, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, QueryTriggers q = QueryTriggers::Ignore);
    // Any ray type with `origin` and `direction` (the camera's screen-point rays).
    template <class R>
    requires requires(const R& r) {
        Vec3(r.origin);
        Vec3(r.direction);
    }
    static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, QueryTriggers q = QueryTriggers::Ignore) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 dir, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers,
                                              QueryTriggers q = QueryTriggers::Ignore);
    // A sphere of `radius` swept along the ray; the first collider it would touch.
    static bool SphereCast(Vec3 origin, float radius, Vec3 dir, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kAllLayers,
                           QueryTriggers q = QueryTriggers::Ignore);
    // Colliders whose shapes overlap the sphere, each once, in a repeatable order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                int layerMask = kAllLayers,
                                                QueryTriggers q = QueryTriggers::Ignore);

    // Layer pairs that never touch (contacts); queries are filtered by masks only.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);

    // Hands every transform change to the physics world now.
    static void SyncTransforms();
};

}  // namespace cv
