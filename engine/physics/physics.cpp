/*
 * Forwards static calls to the PhysicsSystem of the current world, looked up afresh on each call,
 * so nothing is kept here between calls. Queries first check that a system exists, then that their
 * numbers are usable, and only then turn the int mask into a LayerMask and pass it on. Without a
 * system, queries come back empty and setters do nothing.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/physics/physics_system.h"

namespace cv {

namespace {

// Refuses non-finite input at the boundary, logged once per kind of call.
bool Usable(const char* what, Vec3 origin, Vec3 dir, float length) {
    // Only NaN lengths are refused: infinity has to pass because kInfinity is the default
    // distance. The warning key is built from the call's name, so both Raycast overloads share one
    // warning.
    if (origin.IsFinite() && dir.IsFinite() && !std::isnan(length)) return true;
    Log::WarnOnce(std::string("Physics.") + what,
                  fmt::format("Physics.{}: non-finite origin, direction or length refused", what));
    return false;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers q) {
    PhysicsSystem* s = PhysicsSystem::Get();
    if (!s || !Usable("Raycast", origin, dir, maxDistance)) return false;
    return s->Raycast(origin, dir, maxDistance, LayerMask::FromInt(layerMask), q, &hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 dir, float maxDistance, int layerMask, QueryTriggers q) {
    PhysicsSystem* s = PhysicsSystem::Get();
    if (!s || !Usable("Raycast", origin, dir, maxDistance)) return false;
    return s->Raycast(origin, dir, maxDistance, LayerMask::FromInt(layerMask), q, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, int layerMask,
                                            QueryTriggers q) {
    std::vector<RaycastHit> out;
    PhysicsSystem* s = PhysicsSystem::Get();
    if (s && Usable("RaycastAll", origin, dir, maxDistance))
        s->RaycastAll(origin, dir, maxDistance, LayerMask::FromInt(layerMask), q, out);
    return out;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 dir, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggers q) {
    PhysicsSystem* s = PhysicsSystem::Get();
    // The check takes one length at a time, so it runs twice, for the distance and for the radius.
    if (!s || !Usable("SphereCast", origin, dir, maxDistance) ||
        !Usable("SphereCast", origin, dir, radius))
        return false;
    return s->SphereCast(origin, radius, dir, maxDistance, LayerMask::FromInt(layerMask), q, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggers q) {
    std::vector<Collider*> out;
    PhysicsSystem* s = PhysicsSystem::Get();
    // An overlap has no direction, so a zero vector, which is finite, fills that argument.
    if (s && Usable("OverlapSphere", center, Vec3{}, radius))
        s->OverlapSphere(center, radius, LayerMask::FromInt(layerMask), q, out);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = PhysicsSystem::Get();
    // With no system, no pair counts as ignored.
    return s && s->GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::Get();
    return s ? s->gravity() : Vec3{};
}

void Physics::SetGravity(Vec3 g) {
    if (!g.IsFinite()) {
        // Gravity is checked before the system is looked up, so a bad value is logged even when no
        // world is running.
        Log::WarnOnce("Physics.SetGravity", "Physics.SetGravity: non-finite gravity refused");
        return;
    }
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->SyncTransforms();
}

}  // namespace cv
