#pragma once
// The base of every collider. A collider is a shape in the physics world for
// as long as it is enabled on an active object. It belongs to the nearest
// enabled Rigidbody on its object or above; with none it is static.
//
// Sizes scale with the object (lossy scale, mirroring ignored). Fields may be
// changed at any time; the physics world picks the change up before its next
// step or query. A non-finite size or centre is refused (logged once per
// collider) and the last good shape stays.

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/bullet_world.h"

namespace cv {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
    CV_COMPONENT(Collider)
  public:
    // Touches without pushing: reported through OnTrigger*, skipped by ray casts.
    bool isTrigger = false;
    // Offset of the shape from the object's origin, in local units.
    Vec3 center;
    // Navigation builds its mesh from walkable colliders.
    bool walkable = false;
    float friction = 0.6f;    // 0.. ; pairs use the average
    float bounciness = 0.0f;  // 0..1; pairs use the larger

    // World axis-aligned box of the shape.
    Bounds bounds() const;
    // The rigid body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space triangles of the shape, appended; indices refer to `verts`
    // as a whole. The outward normal of (a, b, c) is cross(b - a, c - a).
    void AppendWorldTriangles(std::vector<Vec3>& verts, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // The shape at world scale `scale` (already made positive). False when a
    // field is unusable (non-finite or out of range).
    virtual bool BuildGeometry(Vec3 scale, phys::Geometry& out) const = 0;
    // Which field was bad, for the log ("size", "radius", ...).
    virtual const char* GeometryFieldNames() const = 0;

  private:
    friend class PhysicsSystem;
    phys::Pose WorldPose() const;
    // Geometry for the current transform; the last good one when fields are bad.
    bool CurrentGeometry(phys::Geometry& out) const;

    // Kept by PhysicsSystem while registered.
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
    phys::Handle shape_;
    Rigidbody* body_ = nullptr;
    uint64_t version_ = 0;     // transform version last synced
    uint64_t chain_ = 0;       // hash of the parent chain, to notice re-parenting
    uint64_t body_epoch_ = 0;  // rigid bodies' epoch when body_ was found
    int layer_ = 0;
    bool trigger_ = false;
    float friction_ = 0.6f, bounciness_ = 0.0f;
    Vec3 scale_{1, 1, 1};
    phys::Geometry geometry_;  // last good geometry handed to Bullet
    bool has_geometry_ = false;
    bool warned_ = false;  // about bad fields, once
};

}  // namespace cv
