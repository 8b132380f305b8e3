/*
 * Answers shape queries for a collider and enters it in the world's PhysicsSystem while enabled.
 * Bounds and triangles are rebuilt from the fields and transform on every call, so they don't wait
 * for a physics sync. Both use CurrentGeometry, which falls back to the last good geometry.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace cv {

CV_REGISTER(Collider, r) {
    r.Field("isTrigger", &Collider::isTrigger);
    r.Field("center", &Collider::center);
    r.Field("walkable", &Collider::walkable);
    r.Field("friction", &Collider::friction);
    r.Field("bounciness", &Collider::bounciness);
}

namespace {
Vec3 AbsScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

phys::Pose Collider::WorldPose() const {
    const Transform* t = transform();
    return {t->TransformPoint(center), t->rotation()};
}

bool Collider::CurrentGeometry(phys::Geometry& out) const {
    if (BuildGeometry(AbsScale(transform()->lossyScale()), out) && out.IsValid()) return true;
    if (!has_geometry_) return false;
    // A rejected build may have left partial values in out, so the whole struct is overwritten.
    out = geometry_;
    return true;
}

Bounds Collider::bounds() const {
    phys::Geometry g;
    phys::Pose p = WorldPose();
    if (!CurrentGeometry(g) || !p.IsFinite()) return Bounds(transform()->position(), {});
    return phys::ShapeBounds(g, p);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once registered, the body kept by PhysicsSystem is the answer, even when null. Otherwise the
    // walk starts at the collider's own object and skips disabled bodies.
    if (system_) return body_;
    // Not in a physics world: the body it would belong to.
    for (Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* r : t->gameObject()->GetComponents<Rigidbody>())
            if (r->enabled()) return r;
    return nullptr;
}

void Collider::AppendWorldTriangles(std::vector<Vec3>& verts, std::vector<int>& indices) const {
    phys::Geometry g;
    phys::Pose p = WorldPose();
    if (!CurrentGeometry(g) || !p.IsFinite()) return;
    phys::AppendShapeTriangles(g, p, verts, indices);
}

void Collider::OnEnable() {
    // In a world with no PhysicsSystem the collider stays unregistered, and its queries still work
    // from the fields.
    if (PhysicsSystem* s = gameObject()->world()->GetSystem<PhysicsSystem>()) s->Add(this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(this);
}

void Collider::OnDestroy() {
    if (system_) system_->Remove(this);
}

}  // namespace cv
